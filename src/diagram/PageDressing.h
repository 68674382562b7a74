#pragma once
// Dressing a drawn page: the chosen background and a title block on a
// locked layer, one character size for every shape, and the arrangement by
// the layout style of the layout list.

#include "diagram/DrawingContext.h"

#include <string>

namespace qm::draw {

class Page;

// The background master named by the visiobackground setting and the title
// block "Title block deco" on the locked layer "Background Design". A
// background or title block whose stencil or master is missing is left out
// and logged; the rest still happens.
void FormatPageBackgroundAndTitle(const DrawingContext& ctx, Page& page, const std::string& title);

// The layout style of the layout list, then the page fitted to the drawing
// and the drawing centred. Comes last, so that the layout knows every
// shape, label and callout at its final size. The layout runs on a thread
// of its own that owns the page meanwhile; this thread waits, telling
// ctx.layoutProgress and yielding. A stop asked for leaves the page half
// arranged.
void ArrangePage(const DrawingContext& ctx, Page& page);

// "=6 pt." in the cell Char.Size of every shape of the page.
void FontChange(Page& page);

}  // namespace qm::draw
