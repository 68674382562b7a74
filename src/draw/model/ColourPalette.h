#pragma once
// The document colour table that colour indexes refer to (0 black, 1 white,
// 2 red, 3 green, 4 blue, ... 13 teal, ...), as RGB 0xRRGGBB.

#include <cstdint>

namespace qm::draw {

inline constexpr int kPaletteSize = 24;

// The colour of an index; indexes outside the table give black.
std::uint32_t paletteColour(int index);

}  // namespace qm::draw
