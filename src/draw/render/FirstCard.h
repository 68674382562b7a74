#pragma once
// Where a drawing is opened in a view: on its cards (the record shapes), not
// on the title block or the empty corners of a large page. A card is a
// filled shape carrying text of more than one line, so the title block
// (one line), set labels and index notes (no fill) are no cards.

#include "draw/render/RenderedDrawing.h"

#include <optional>

namespace qm::draw {

// Top left and size in page inches, y running down.
struct PageRect {
    double x = 0, y = 0, width = 0, height = 0;
};

// The card nearest the page's top-left corner; none on a page without cards.
std::optional<PageRect> firstCard(const RenderedPage& page);

}  // namespace qm::draw
