#pragma once
// The first phase of a placement in levels: which level each card goes on.
// Links that would close a cycle are turned, then the levels are chosen so
// that the links are short (each level a link passes costs a place in that
// level and the line's length).

#include "draw/layout/LayoutGraph.h"

#include <vector>

namespace qm::draw {

// A link as it runs in the levels: from its upper end down to its lower one,
// at least `minlen` levels.
struct LevelEdge {
    int upper = 0, lower = 0, minlen = 1;
};

// The graph's links as edges that all run downwards. A depth-first walk,
// from the nodes no link enters and then from the others, in their order,
// turns the links that would close a cycle.
std::vector<LevelEdge> downwardEdges(const LayoutGraph& graph);

// Each of the `n` nodes' level, the first 0: each node on the first level
// below all its upper ends; then a node with more links below it than above
// moves down as far as those links let it, which shortens the links in all.
// The edges must not make a cycle.
std::vector<int> levelsOf(int n, const std::vector<LevelEdge>& edges);

}  // namespace qm::draw
