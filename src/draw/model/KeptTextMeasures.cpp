#include "draw/model/KeptTextMeasures.h"

#include "draw/model/TextMetrics.h"

namespace qm::draw {

namespace {
// A shape's text is wrapped to few widths (its own, and the widths it is
// given while it is placed); a bound keeps a shape resized many times small.
constexpr std::size_t kMostHeights = 8;
}  // namespace

void KeptTextMeasures::keepFor(const ShapeText& text, const std::vector<FontSpec>& rowFonts,
                               const TextMeasurer& measurer) {
    if (measurer_ == &measurer && text_ == text.text() && rowOf_ == text.charRowOf() && rowFonts_ == rowFonts) return;
    measurer_ = &measurer;
    text_ = text.text();
    rowOf_ = text.charRowOf();
    rowFonts_ = rowFonts;
    widest_.reset();
    heights_.clear();
}

double KeptTextMeasures::widestPoints(const ShapeText& text, const std::vector<FontSpec>& rowFonts,
                                      const TextMeasurer& measurer) {
    keepFor(text, rowFonts, measurer);
    if (!widest_) widest_ = widestParagraphPoints(text, rowFonts, measurer);
    return *widest_;
}

double KeptTextMeasures::wrappedPoints(const ShapeText& text, const std::vector<FontSpec>& rowFonts,
                                       const TextMeasurer& measurer, double availablePoints) {
    keepFor(text, rowFonts, measurer);
    for (auto [available, height] : heights_)
        if (available == availablePoints) return height;
    const double height = wrappedHeightPoints(text, rowFonts, measurer, availablePoints);
    if (heights_.size() == kMostHeights) heights_.erase(heights_.begin());
    heights_.emplace_back(availablePoints, height);
    return height;
}

}  // namespace qm::draw
