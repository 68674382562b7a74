#pragma once
// A phase of the placement in levels for graphs of several connected parts:
// each part is placed in levels of its own, then the parts are packed into
// the room the others leave. A schema's small parts (a few records linked
// to each other alone) would otherwise stand beside the large one at its
// top and widen the page, while the large part's lower levels leave room
// beside them.

#include "draw/layout/LayoutGraph.h"

#include <vector>

namespace qm::draw {

// The connected parts of the graph: each a list of its nodes in rising
// order, the part with the most nodes first (of parts as large, the one
// with the lowest node first).
std::vector<std::vector<int>> connectedParts(const LayoutGraph& graph);

// What a part covers along one row of its own: from `lo` to `hi` along the
// levels; a row with nothing in it has lo > hi. A part's rows go down its
// levels and the channels between them: row 2l is level l (its cards and
// the lines passing it), row 2l + 1 the channel below it (the lines that
// run along it there, between the two levels' ends).
struct Reach {
    double lo = 1, hi = 0;
    bool empty() const { return lo > hi; }
};

// Where a part goes: its first level's place among the page's levels and
// how far it moves along them.
struct PartPlace {
    int level = 0;
    double shift = 0;
};

// Places for the parts (each given by its rows, the first part first): the
// first stays where it is; each next one goes to the levels, and to the
// side of what is placed there (before it along the levels or after it),
// where the page, its width times its levels, grows least; kept `gap`
// clear of everything in its rows and in the rows next to them.
std::vector<PartPlace> packParts(const std::vector<std::vector<Reach>>& parts, double gap);

}  // namespace qm::draw
