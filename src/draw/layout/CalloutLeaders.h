#pragma once
// Where the leaders of a page's callouts run, for the names of sets to keep
// off: a callout beside its card reaches it by a leader across the narrow
// gap between them, and a name that reaches into that gap is struck through.

#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

class Page;

struct Leader {
    Point from, to;  // at the callout, at its shape
};

// The leaders of the callouts glued to a shape, as the page draws them: once
// its connectors are routed, since a leader turns to its shape's middle
// where lines meet the side that faces it.
std::vector<Leader> leadersAsDrawn(Page& page);

// The same before any connector is routed, for routings that keep every line
// off the side of a shape that faces its callouts.
std::vector<Leader> leadersBesideShapes(Page& page);

// Turns each glued callout's bracket to the side its leader leaves from:
// the right for a callout left of its shape, else the left.
void turnBracketsToLeaders(Page& page);

}  // namespace qm::draw
