#pragma once
// The size names of the skinned windows (their Tag2) and what each means:
// the window's fixed size and the place every skinned window opens at.

#include <optional>
#include <string_view>

namespace qm::look {

inline constexpr std::string_view kSize850x510 = "850x510";
inline constexpr std::string_view kSize500x300 = "500x300";

struct TwipsSize {
    int width = 0;
    int height = 0;
};

// The size of a size name; nullopt for any other text.
std::optional<TwipsSize> sizeOfSizeName(std::string_view sizeName);

// Left and top, in twips from the main window's inner corner, after load.
inline constexpr int kSkinnedWindowLeft = 500;
inline constexpr int kSkinnedWindowTop = 500;

}  // namespace qm::look
