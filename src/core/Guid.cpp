/*
 * Makes GUID text: random bytes reordered into the classic structure's memory order, each byte
 * written as two upper-case hex digits.
 */
#include "core/Guid.h"

#include <uuid/uuid.h>

namespace qm {

std::string GuidText(const std::array<std::uint8_t, 16>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(32);
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::string CreateGUID() {
    uuid_t id;
    uuid_generate_random(id);  // big-endian fields, as printed
    static constexpr std::array<int, 16> kMemoryOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::array<std::uint8_t, 16> bytes{};
    // Example: generated bytes 00 11 22 33 44 55 66 77 come out as 33221100 5544 7766, followed by
    // the remaining eight bytes unchanged.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = id[kMemoryOrder[i]];
    return GuidText(bytes);
}

}  // namespace qm
