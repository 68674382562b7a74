#pragma once
// The program's own skins as a table: each skin's scheme colours, the
// colours its pictures are painted in, and the places of its window chrome.
// The painter and the settings file are both made from this table, so the
// pictures and the positions always agree.

#include "look/chrome/ChromeArt.h"
#include "look/skin/WindowSize.h"

#include <QColor>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::skins {

struct SkinDesign {
    std::string name;
    // The scheme colours in the order of the settings file's keys.
    std::array<std::int32_t, 7> colours;

    look::Shade band;  // the title band
    look::Shade body;  // the window body and its border
    // The cache pictures; their caption ground is the recess behind the
    // close and minimise pictures, their button ground the body.
    look::ChromeColours chrome;
    QColor motif;      // the faint pattern on the body

    // Chrome, in pixels.
    int bandHeight;
    int captionLeft;
    int rightMargin;  // from the window's right edge to the close picture
    int pictureGap;   // between minimise and close
};

// Where the chrome of a window of that size lies, in pixels from the
// window's corner; written to the settings file in twips.
struct ChromePlace {
    int captionLeft, captionTop;
    int closeLeft, closeTop;
    int minimizeLeft, minimizeTop;
};
ChromePlace chromePlace(const SkinDesign& design, look::TwipsSize windowSize);

const std::vector<SkinDesign>& ownSkins();

// The colour half way down a shade.
QColor middle(const look::Shade& shade);

}  // namespace qm::skins
