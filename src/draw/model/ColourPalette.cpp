/*
 * Maps a colour index to a fixed table of kPaletteSize values held as 0xRRGGBB.
 */
#include "draw/model/ColourPalette.h"

namespace qm::draw {

std::uint32_t paletteColour(int index) {
    static constexpr std::uint32_t kColours[kPaletteSize] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0xE6E6E6,
        0xCDCDCD, 0xB3B3B3, 0x9A9A9A, 0x808080, 0x666666, 0x4D4D4D, 0x333333, 0x1A1A1A,
    };
    // Negative or too-large indexes give 0 instead of reading past the table.
    return index >= 0 && index < kPaletteSize ? kColours[index] : 0;
}

}  // namespace qm::draw
