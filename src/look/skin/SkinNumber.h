#pragma once
// Numbers in skin settings files, read the forgiving way the files have
// always been read: the number at the start of the text, "&H" hexadecimal
// and "&O" octal included, anything after it ignored, 0 when there is none.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qm::look {

// The number at the start of the text. Blanks, tabs and line feeds anywhere
// are ignored. nullopt when the number is too large to be held (the caller
// then keeps what it had).
std::optional<double> readSkinNumber(std::string_view text);

// The same, brought to the nearest whole number (halves to the even
// neighbour); nullopt beyond the 32-bit signed range.
std::optional<std::int32_t> readWholeSkinNumber(std::string_view text);

}  // namespace qm::look
