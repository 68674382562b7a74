#pragma once
// Colours as the skin settings keep them (red + 256 x green + 65536 x blue)
// and the 16-colour palette that the pressed button caption is chosen from.

#include <cstdint>

namespace qm::look {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// A colour value with its top bit set (a negative number) names a system
// colour by the index in its low byte: window background, window text,
// button face and so on.
bool isSystemColour(std::int32_t colour);

// The colour a value shows: the low three bytes, or for a system colour
// that colour of the classic desktop scheme (black for an index without one).
Rgb rgbOfColourValue(std::int32_t colour);
std::int32_t colourValueOf(const Rgb& rgb);

// Palette colour 0 to 15; callers check the range first.
bool isPaletteIndex(std::int32_t index);
Rgb paletteColour(int index);

// The caption colour of a pressed picture button: the palette colour of
// the pressed index, or the released colour when the index is outside the
// palette (the skin file that gives it is edited by hand).
Rgb pressedCaptionColour(std::int32_t buttonDownForeColor, std::int32_t buttonForeColor);

}  // namespace qm::look
