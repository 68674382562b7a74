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
// below), so that the members of a card keep to the level under it. An
// owner whose members would not fit on the level under it goes down itself,
// where that lengthens fewer links than its members going further down: of
// several hubs owned by one card, each stands a level lower than the last,
// its members all on the level just under it.
void boundLevelWidth(LayoutGraph& graph, const std::vector<Point>& centres, bool acrossIsX, double mostWidth);

// A placement's page: how many times longer along its levels than across
// them, its area, and the median length of its routes.
struct PageExtent {
    double ratio = 0, area = 0;
    double route = 0;
};

// The search for levels of a width that makes the sets short: the page
// placed again under bounds on its levels' width, stepping down from about
// the one that would bring `first`'s ratio within 4:1 (`widest` is its
// widest level), or from just under the widest level when `first` is
// within. `place(bound)` places the page again and tells its extent;
// `keep()` is called when that placement is the best so far. Of the
// placements within the ratio, the best has the least median route times
// area: a hub's members over a few levels under it rather than one level
// the page wide; while none is within, the one nearest the ratio. How
// wide a page comes out follows the bound only roughly (the lines that
// pass a level widen it too), so every bound is tried, at most `tries`
// placements (`triesWithin` when `first` is within the ratio), until the
// page comes out longer across its levels than along them.
void searchLevelBound(PageExtent first, double widest, int tries, int triesWithin,
                      const std::function<PageExtent(double)>& place, const std::function<void()>& keep);

}  // namespace qm::draw
