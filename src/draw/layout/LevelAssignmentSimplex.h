#pragma once
// Levels whose links are as short as can be in all: the network simplex
// method on the links' spans. A spanning tree of links at their least
// length (tight) fixes the levels; a tree link whose lengthening would
// shorten the links across its cut in all leaves the tree for the
// shortest-slack link back across that cut, until no tree link would.

#include "draw/layout/LevelAssignment.h"

#include <vector>

namespace qm::draw {

// Moves the `level`s of the `n` nodes so that the links' spans add up to
// as little as the links' `minlen` allow, then moves each node with as many
// links above it as below (its moves cost nothing) to the level with the
// fewest nodes within its links' reach. `level` must keep every edge at
// least its `minlen` long and comes back so, with the first level 0. At most
// `mostExchanges` exchanges of tree links: where they run out the levels
// are no worse than they were, only not yet the shortest.
void shortenLevelSpans(int n, const std::vector<LevelEdge>& edges, std::vector<int>& level, long mostExchanges);

}  // namespace qm::draw
