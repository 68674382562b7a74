#include "look/skin/WindowSize.h"

namespace qm::look {

std::optional<TwipsSize> sizeOfSizeName(std::string_view sizeName) {
    if (sizeName == kSize850x510) return TwipsSize{12750, 7650};
    // The small windows are 4505 twips high, not 4500.
    if (sizeName == kSize500x300) return TwipsSize{7500, 4505};
    return std::nullopt;
}

}  // namespace qm::look
