/*
 * Tests each byte on its own, so bytes of 0x80 and above, as in multibyte UTF-8 letters, pass.
 */
#include "schedule/ScheduleName.h"

#include <algorithm>

namespace qm {

bool isPlainScheduleName(std::string_view name) {
    const auto refused = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
    };
    return !name.empty() && name != "." && name != ".." && std::none_of(name.begin(), name.end(), refused);
}

}  // namespace qm
