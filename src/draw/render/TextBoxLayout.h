#pragma once
// Lays out a text box's paragraphs line by line: words wrap at the box's
// inner width, line breaks start new lines, tabs go to the next stop, each
// line is aligned as its paragraph says, and the block sits at the top,
// middle or bottom of the box.

#include "draw/render/RenderedDrawing.h"
#include "draw/model/TextMeasurer.h"

namespace qm::draw {

// Fills box.lines (replacing what was there).
void layoutTextBox(TextBox& box, const TextMeasurer& measurer);

// Lays out every text box of the drawing.
void layoutText(RenderedDrawing& drawing, const TextMeasurer& measurer);

}  // namespace qm::draw
