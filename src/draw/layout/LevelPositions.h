#pragma once
// The third phase of a placement in levels: where each card and passing
// place lies along its level, in the order the second phase chose.

#include "draw/layout/LevelOrder.h"
#include "draw/layout/LayoutWatch.h"

#include <map>
#include <utility>
#include <vector>

namespace qm::draw {

constexpr double kLinePitch = 0.1;  // between lines side by side in one passing place, inches: the router's track

// Places along the levels for every node of `g` (its cards' sizes along the
// levels are `along`, by the graph's node): each card near the middle of
// the cards it is linked to, long links straight, cards and passing places
// kept their gaps apart at the given `spacing`. A passing place is as wide
// as its `lines` (by node of `g`; one each when not given) side by side, a
// track apart.
std::vector<double> placesAlong(const Layered& g, const std::vector<double>& along, double spacing,
                                const LayoutWatch& watch, const std::vector<int>& lines = {});

// How many lines pass at each passing place of `g`: those of the link of
// `graph` it belongs to; 1 for the cards.
std::vector<int> linesThrough(const Layered& g, const LayoutGraph& graph);

// Where the long links pass the levels between their ends, by their ends'
// nodes of the graph (upper, lower): the middle of the place along each
// level passed, from the upper end down. The lines of a link that stands
// for several pass side by side, `kLinePitch` apart, about that middle.
using PassingPlaces = std::map<std::pair<int, int>, std::vector<double>>;

// The passing places of `g` at the places `x` (by node of `g`).
PassingPlaces passingPlacesOf(const Layered& g, const std::vector<double>& x);

}  // namespace qm::draw
