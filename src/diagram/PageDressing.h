#pragma once
// Dressing a drawn page: the chosen background and a title block on a
// locked layer, the layout style of the layout list, and one character size
// for every shape.

#include "diagram/DrawingContext.h"

#include <string>

namespace qm::draw {

class Page;

// The background master named by the visiobackground setting and the title
// block "Title block deco" on the layer "Background Design", then the layout
// style. A missing stencil or master ends it at that step (DrawError for a
// missing master); what was done stays.
void FormatPageBackgroundAndTitle(const DrawingContext& ctx, Page& page, const std::string& title);

// "=6 pt." in the cell Char.Size of every shape of the page.
void FontChange(Page& page);

}  // namespace qm::draw
