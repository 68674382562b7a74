#pragma once
// The skin choice and the scheme colours the whole program shares. The
// application state owns one; the skin operations and the windows are
// handed it.

#include <cstdint>
#include <string>

namespace qm {

struct SkinState {
    bool UseSkins = false;
    std::string SkinScheme;

    // Colours as red + 256 x green + 65536 x blue.
    std::int32_t LabelForeColor = 0;
    std::int32_t TitleColor = 0;
    std::int32_t ButtonForeColor = 0;
    std::int32_t TextBoxBackColor = 0;
    std::int32_t TextBoxForeColor = 0;
    std::int32_t ListBoxBackColor = 0;
    // An index into the 16-colour palette, not a colour.
    std::int32_t ButtonDownForeColor = 0;

    // Requests for the re-skin timer: skin or colour every open window again.
    bool SkinChanged = false;
    bool ColorsChanged = false;
};

}  // namespace qm
