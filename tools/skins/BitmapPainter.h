#pragma once
// Paints the settings window's pictures under Bitmaps: the colour palette,
// the solid-colour square and the strip of the 18 drawing backgrounds with
// room for a choice mark in each one's corner.

#include <QImage>

namespace qm::skins {

QImage paintColorPicker();
QImage paintColorSquare();
QImage paintBackgroundStrip();

// Where background i is shown on the strip, in pixels; its choice mark lies
// in the top left corner.
QRect backgroundTile(int index);

}  // namespace qm::skins
