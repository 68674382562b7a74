#pragma once
// The engine's own placement in levels, for the hierarchies (top to bottom,
// left to right): owners on a level above their members, as few crossings
// as a bounded number of sweeps finds, and each card near the middle of the
// cards it is linked to; a graph of several connected parts has each part
// placed alone, then packed into the room the others leave (LevelParts).
// Its work grows about linearly with the cards, the links and the levels
// the links pass, so a dictionary of thousands of records is placed in
// well under a second.

#include "draw/layout/LayoutGraph.h"
#include "draw/layout/LayoutWatch.h"
#include "draw/layout/LevelPositions.h"
#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

// Centres (inches, y upwards) for the graph's nodes. The first level is at
// the top, or at the left when `acrossIsX`; each link runs at least its
// `minlen` levels from its upper end to its lower one, and links that would
// close a cycle run upwards. Nodes of one level share their centre across
// the levels. `spacing` scales the gaps (1 for the medium depth). The same
// graph always gives the same centres.
// Checks the watch for a stop now and then. Where the long links pass the
// levels goes to `passing` when it is given.
std::vector<Point> placeInLevels(const LayoutGraph& graph, bool acrossIsX, double spacing, const LayoutWatch& watch = {},
                                 PassingPlaces* passing = nullptr);

}  // namespace qm::draw
