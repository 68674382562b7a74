#pragma once
// Measures a shape's text as TEXTWIDTH and TEXTHEIGHT see it: one line per
// paragraph for the width, lines wrapped at blanks for the height.

#include "draw/model/ShapeText.h"
#include "draw/model/TextMeasurer.h"

#include <vector>

namespace qm::draw {

// rowFonts holds the font of each character row of the text.
// Widest paragraph, in points.
double widestParagraphPoints(const ShapeText& text, const std::vector<FontSpec>& rowFonts,
                             const TextMeasurer& measurer);
// Height of the text wrapped to the given width, in points.
double wrappedHeightPoints(const ShapeText& text, const std::vector<FontSpec>& rowFonts, const TextMeasurer& measurer,
                           double availablePoints);

}  // namespace qm::draw
