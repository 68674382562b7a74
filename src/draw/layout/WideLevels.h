#pragma once
// Levels no wider than a bound: a broad network placed in levels makes a
// few very long ones. Given a first placement, the links' least lengths are
// set so that a second placement puts the cards of a long level on several
// levels in turn, each filled up to the bound, keeping the flow's order
// from level to level.

#include "draw/layout/LayoutGraph.h"
#include "draw/model/PageGeometry.h"

#include <functional>
#include <vector>

namespace qm::draw {

// Widest level of a placement, in inches along the levels.
double widestLevel(const LayoutGraph& graph, const std::vector<Point>& centres, bool acrossIsX);

// Sets each link's `minlen` so that no level holds more than `mostWidth`
// inches of cards (a single card wider than that gets a level of its own).
// `centres` is the placement the levels are read from; no card goes above
// its level there. Of a level too full, the cards that move down are those
// whose move lengthens the fewest links (few owners above, members well
// below), so that the members of a card keep to the level under it.
void boundLevelWidth(LayoutGraph& graph, const std::vector<Point>& centres, bool acrossIsX, double mostWidth);

// A placement's page: how many times longer along its levels than across
// them, and its area.
struct PageExtent {
    double ratio = 0, area = 0;
};

// The search for a page too long along its levels: placed again under
// bounds on its levels' width stepping down from about the one that would
// bring `first`'s ratio within 4:1 (`widest` is its widest level).
// `place(bound)` places the page again and tells its extent; `keep()` is
// called when that placement is the best so far. How wide a page comes out
// follows the bound only roughly (the lines that pass a level widen it
// too), so several placements within the ratio are tried, and the smallest
// kept; while none is within, the one nearest the ratio. At most `tries`
// placements; none when `first` is within the ratio.
void searchLevelBound(PageExtent first, double widest, int tries, const std::function<PageExtent(double)>& place,
                      const std::function<void()>& keep);

}  // namespace qm::draw
