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

// The graph's links as edges that all run downwards. The nodes are put in
// an order that few links run back against (nodes with no links out go to
// its end, nodes with no links in to its front, and otherwise the node with
// the most links out over links in goes next), and the links that run back
// are turned; only links on cycles are, since the groups of cards on
// cycles (`group`, from cycleGroups) go in the order of the links between
// them. Where cycles abound, a walk along the links would order the nodes
// as deep as the walk goes, and every link it keeps would stretch over the
// levels that depth makes.
std::vector<LevelEdge> downwardEdges(const LayoutGraph& graph, const std::vector<int>& group);

// Each of the `n` nodes' level, the first 0, such that the edges' spans
// add up to as little as their `minlen` allow (shortenLevelSpans). The
// edges must not make a cycle.
std::vector<int> levelsOf(int n, const std::vector<LevelEdge>& edges);

// The graph's links as edges that run down, link by link, and each node's level.
struct Levelled {
    std::vector<LevelEdge> edges;
    std::vector<int> level;
};

// Levels for a graph: its links turned to run down (downwardEdges) and the
// levels that make them shortest (levelsOf). Then, a few rounds over, the
// cards on cycles whose links would be much shorter at the median level of
// the cards they link go there, their links on cycles turned to run down
// from whichever end is higher, and the levels made shortest again: in a
// dense network, links on cycles that run back that way make far fewer
// levels than any order of the cards that most links run down. Unless
// most cards lie on cycles, a set on no cycle always runs down from its
// owner: a hub whose members reach all down the page stands above them,
// and the width bound (boundLevelWidth) keeps its members off one endless
// level. Where most do, any link may turn, the rounds are more, and of the
// levellings they pass the one whose widest level is narrowest is kept:
// its cards (`along` the levels, 1 each where not given) and the links
// passing it.
Levelled levelsFor(const LayoutGraph& graph, const std::vector<double>& along = {});

}  // namespace qm::draw
