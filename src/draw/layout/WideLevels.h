#pragma once
// Levels no wider than a bound: a broad network placed in levels makes a
// few very long ones. Given a first placement, the links' least lengths are
// set so that a second placement puts the cards of a long level on several
// levels in turn, each filled up to the bound, keeping the flow's order.

#include "draw/layout/LayoutGraph.h"
#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

// Widest level of a placement, in inches along the levels.
double widestLevel(const LayoutGraph& graph, const std::vector<Point>& centres, bool acrossIsX);

// Sets each link's `minlen` so that no level holds more than `mostWidth`
// inches of cards (a single card wider than that gets a level of its own).
// `centres` is the placement the levels are read from.
void boundLevelWidth(LayoutGraph& graph, const std::vector<Point>& centres, bool acrossIsX, double mostWidth);

}  // namespace qm::draw
