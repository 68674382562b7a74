#pragma once
// Room round a card for the ends of its connectors on the routing grid: the
// router gives each connector a port of its own beside the card's edge, the
// ports a cell apart. A card joined by more connectors than its sides hold
// would make some share their end and first stretch with another.

#include "draw/layout/LayoutGraph.h"

#include <vector>

namespace qm::draw {

// The fewest ports the grid gives a box of this size on `sides` of its sides
// (four, or three where callouts stand beside it), however the cells lie.
int gridPortsBeside(double width, double height, double cell, int sides);

// Widens each node whose connector ends (`ends`, by node) outnumber its
// ports, by whole cells, until a few ports are left to spare; `sides` gives
// the sides of each node that have ports. True when any node grew.
bool widenForGridPorts(std::vector<LayoutGraph::Size>& sizes, const std::vector<int>& ends, const std::vector<int>& sides,
                       double cell);

}  // namespace qm::draw
