#pragma once
// The 18 drawing backgrounds the settings window offers, by index, and
// where each one's choice mark lies on the background strip picture
// (twips from the strip's corner; the strip picture under Bitmaps is drawn
// to match).

#include <array>
#include <string_view>

namespace qm::look {

inline constexpr std::array<std::string_view, 18> kVisioBackgroundNames{
    "Background steel",   "Background high-tech", "Background stripes",    "Background web",
    "Background rain",    "Background leaf",      "Background orbit",      "Background horizon",
    "Background world",   "Background compass",   "Background clouds",     "Background city",
    "Background mountains", "Background none",    "Background geometric",  "Background cosmic",
    "Background expedition", "Background tranquil"};

inline constexpr std::string_view kVisioBackgroundStripFile = "VisioBackround.Jpg";
inline constexpr std::string_view kColorPickerFile = "ColorPicker.Jpg";
inline constexpr std::string_view kColorSquareFile = "ColorSquare.Jpg";

// Picture sizes in pixels: the strip as designed (7515 x 1605 twips), the
// palette (3015 x 3015) and the solid-colour square (2115 x 1605).
struct BitmapSize {
    int width, height;
};
inline constexpr BitmapSize kVisioBackgroundStripSize{501, 107};
inline constexpr BitmapSize kColorPickerSize{201, 201};
inline constexpr BitmapSize kColorSquareSize{141, 107};

// The marks: 210 x 210 twips, two rows of nine.
inline constexpr int kBackgroundMarkTwips = 210;
inline constexpr std::array<int, 9> kBackgroundMarkLefts{720, 1440, 2280, 3120, 3840, 4560, 5400, 6120, 6960};
inline constexpr std::array<int, 2> kBackgroundMarkTops{240, 1080};

struct MarkPlace {
    int left, top;
};
constexpr MarkPlace backgroundMarkPlace(int index) {
    return {kBackgroundMarkLefts.at(static_cast<std::size_t>(index % 9)),
            kBackgroundMarkTops.at(static_cast<std::size_t>(index / 9))};
}

}  // namespace qm::look
