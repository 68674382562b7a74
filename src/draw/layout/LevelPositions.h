#pragma once
// The third phase of a placement in levels: where each card and passing
// place lies along its level, in the order the second phase chose.

#include "draw/layout/LevelOrder.h"
#include "draw/layout/LayoutWatch.h"

#include <vector>

namespace qm::draw {

// Places along the levels for every node of `g` (its cards' sizes along the
// levels are `along`, by the graph's node): each card near the middle of
// the cards it is linked to, long links straight, cards and passing places
// kept their gaps apart at the given `spacing`.
std::vector<double> placesAlong(const Layered& g, const std::vector<double>& along, double spacing,
                                const LayoutWatch& watch);

}  // namespace qm::draw
