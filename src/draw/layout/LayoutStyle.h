#pragma once
// The layout styles of the layout lists: a style index (the list position)
// becomes values of the page's layout cells, then the page is laid out,
// fitted and centred.

#include "draw/layout/LayoutWatch.h"

#include <cstdint>
#include <functional>

namespace qm::draw {

class Page;

// Writes the style's layout cells and lays the page out. Every failing step
// is passed over. `yield` runs once between the second and the third cell of
// every style but 0. The watch hears how far the layout is and may stop it.
void applyLayoutStyle(Page& page, std::int16_t style, const std::function<void()>& yield = {},
                      const LayoutWatch& watch = {});

// The two halves of applyLayoutStyle, for a layout that runs on another
// thread than the one that owns the page: the style's cells, then the
// layout, fit and centre. Only a stop (LayoutStopped) leaves the second.
void setLayoutStyleCells(Page& page, std::int16_t style, const std::function<void()>& yield = {});
void layOutFitAndCentre(Page& page, const LayoutWatch& watch = {});

// Sets the layout cell (section 1, row 24, `cell`) of the page sheet, in
// inches; a failure leaves the cell as it was.
void setPageLayoutCell(Page& page, std::int16_t cell, std::int16_t value);

}  // namespace qm::draw
