#pragma once
// Which shapes of a page the layout arranges and the page fits around, and
// the room the title block keeps at the top of the page.

#include "draw/model/PageGeometry.h"

namespace qm::draw {

class Page;
class Shape;

// The shape's box on the page; a 1-D shape's box spans its two ends.
Box boxOf(Shape& shape);
// The pin follows the page (background, title block): such shapes keep their place.
bool isPageAnchored(Shape& shape);
// A 2-D shape that the layout may move: not page-anchored, not on a locked
// layer, and its pin is not guarded.
bool takesPartInLayout(Page& page, Shape& shape);
// Everything on the page except page-anchored shapes: shapes, connector paths and labels.
// False when there is nothing.
bool contentBox(Page& page, Box& box);
// Height of the band at the top of the page that page-anchored shapes of
// their own size (the title block) occupy; 0 when there are none.
double titleBandHeight(Page& page);
// Right edge of those shapes, so the page can be kept wide enough for them; 0 when none.
double titleBandRight(Page& page);
// Puts the shape's middle at `centre`. The pin is worked out from the
// shape's size alone, not from where it stood: a layout then gives the same
// numbers wherever the shapes were dropped before it.
void placeCentreAt(Shape& shape, Point centre);
// Moves everything the page fits around by (dx, dy): pins, free connector
// ends and connector bends; glued ends follow their shapes.
void moveContent(Page& page, double dx, double dy);

}  // namespace qm::draw
