#include "look/skin/Colour.h"

#include <array>

namespace qm::look {

namespace {

// The classic desktop scheme, by system colour index.
constexpr std::array<Rgb, 31> kSystemColours{{
    {212, 208, 200},  //  0 scroll bar
    {58, 110, 165},   //  1 desktop
    {10, 36, 106},    //  2 active title
    {128, 128, 128},  //  3 inactive title
    {212, 208, 200},  //  4 menu
    {255, 255, 255},  //  5 window background
    {0, 0, 0},        //  6 window frame
    {0, 0, 0},        //  7 menu text
    {0, 0, 0},        //  8 window text
    {255, 255, 255},  //  9 title text
    {212, 208, 200},  // 10 active border
    {212, 208, 200},  // 11 inactive border
    {128, 128, 128},  // 12 application workspace
    {10, 36, 106},    // 13 highlight
    {255, 255, 255},  // 14 highlighted text
    {212, 208, 200},  // 15 button face
    {128, 128, 128},  // 16 button shadow
    {128, 128, 128},  // 17 grey text
    {0, 0, 0},        // 18 button text
    {212, 208, 200},  // 19 inactive title text
    {255, 255, 255},  // 20 button highlight
    {64, 64, 64},     // 21 dark shadow
    {212, 208, 200},  // 22 light
    {0, 0, 0},        // 23 tooltip text
    {255, 255, 225},  // 24 tooltip background
    {181, 181, 181},  // 25
    {0, 0, 128},      // 26 hot-tracked item
    {166, 202, 240},  // 27 active title gradient
    {192, 192, 192},  // 28 inactive title gradient
    {10, 36, 106},    // 29 menu highlight
    {212, 208, 200},  // 30 menu bar
}};

}  // namespace

bool isSystemColour(std::int32_t colour) { return colour < 0; }

Rgb rgbOfColourValue(std::int32_t colour) {
    const auto bits = static_cast<std::uint32_t>(colour);
    if (isSystemColour(colour)) {
        const std::size_t index = bits & 0xFF;
        return index < kSystemColours.size() ? kSystemColours[index] : Rgb{};
    }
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
