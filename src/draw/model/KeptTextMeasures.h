#pragma once
// The measures of a shape's text, kept for as long as its characters, their
// runs and the fonts those runs resolve to stay the same. A card's Width and
// Height are read again after every move of the card, and the text they
// measure is the same text each time.

#include "draw/model/ShapeText.h"
#include "draw/model/TextMeasurer.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::draw {

class KeptTextMeasures {
public:
    // As widestParagraphPoints and wrappedHeightPoints measure them, in points;
    // rowFonts holds the font of each character row of the text.
    double widestPoints(const ShapeText& text, const std::vector<FontSpec>& rowFonts, const TextMeasurer& measurer);
    double wrappedPoints(const ShapeText& text, const std::vector<FontSpec>& rowFonts, const TextMeasurer& measurer,
                         double availablePoints);

private:
    // Forgets what was kept unless it was measured from this text in these fonts.
    void keepFor(const ShapeText& text, const std::vector<FontSpec>& rowFonts, const TextMeasurer& measurer);

    const TextMeasurer* measurer_ = nullptr;
    std::u32string text_;
    std::vector<int> rowOf_;
    std::vector<FontSpec> rowFonts_;
    std::optional<double> widest_;
    std::vector<std::pair<double, double>> heights_;  // available width, wrapped height
};

}  // namespace qm::draw
