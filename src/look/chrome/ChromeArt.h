#pragma once
// Draws the twelve chrome pictures of the picture cache in a set of
// colours: the program's built-in pictures and the skins' pictures are the
// same drawings in different colours.

#include "look/controls/ButtonLook.h"

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace qm::look {

// A shaded plate: gradient from top to bottom inside an edge.
struct Shade {
    QColor top, bottom, edge;
};

struct ChromeColours {
    Shade button, buttonDown;    // picture buttons
    Shade close, closeDown;      // close pictures
    Shade caption, captionDown;  // minimise and restore pictures
    QColor glyph;                // marks on the caption pictures
    QColor boxEdge, boxFill;     // check and radio boxes
    QColor tick, dot;            // the check's tick, the radio's dot
    // What shows around the rounded corners: transparent, or for pictures
    // kept in files without transparency the colour of the ground they lie on.
    QColor buttonGround, captionGround;
};

// Buttons 95 x 23, close 18 x 13, minimise 18 x 12, check and radio 15 x 15,
// restore 16 x 12 pixels.
QImage paintChromePicture(const ChromeColours& colours, CacheElement element);

// The round-cornered recess a skin paints behind a window's caption
// pictures: the pictures' bounds with a margin all round.
QRectF captionRecess(const QRect& pictures);
void paintCaptionRecess(QPainter& painter, const QRectF& recess, const QColor& ground);

}  // namespace qm::look
