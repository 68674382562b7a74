#include "look/skin/Colour.h"

#include <array>

namespace qm::look {

Rgb rgbOfColourValue(std::int32_t colour) {
    const auto bits = static_cast<std::uint32_t>(colour);
    return {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF)};
}

std::int32_t colourValueOf(const Rgb& rgb) { return rgb.red + 256 * rgb.green + 65536 * rgb.blue; }

bool isPaletteIndex(std::int32_t index) { return index >= 0 && index <= 15; }

Rgb paletteColour(int index) {
    static constexpr std::array<Rgb, 16> kPalette{{
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
        {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    }};
    return kPalette.at(static_cast<std::size_t>(index));
}

Rgb pressedCaptionColour(std::int32_t buttonDownForeColor, std::int32_t buttonForeColor) {
    if (isPaletteIndex(buttonDownForeColor)) return paletteColour(buttonDownForeColor);
    return rgbOfColourValue(buttonForeColor);
}

}  // namespace qm::look
