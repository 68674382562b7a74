#pragma once
// The second phase of a placement in levels: the order of the cards along
// each level. Every link that passes a level between its ends keeps a place
// of its own there, so that each edge joins two neighbouring levels. A
// first order puts each card near the cards it links to; then sweeps down
// and up sort each level by where its neighbours lie, and neighbour swaps
// take out the crossings they find.

#include "draw/layout/LevelAssignment.h"
#include "draw/layout/LayoutWatch.h"

#include <cstddef>
#include <vector>

namespace qm::draw {

// The levels with a node of their own wherever a link passes a level
// between its ends, so that every edge joins two neighbouring levels.
struct Layered {
    // Nodes are numbered level by level in their first order, so that the
    // work on a level and its neighbours stays within a small stretch of
    // memory; the graph's own nodes are among them.
    std::vector<int> graphNode;  // every node's node of the graph, -1 for a passing place
    std::vector<int> nodeOf;     // every node of the graph's node here
    std::vector<int> level;      // every node's level
    std::vector<int> upFrom, up;      // every node's neighbours on the level above: up[upFrom[v] .. upFrom[v + 1])
    std::vector<int> downFrom, down;  // and on the level below
    std::vector<std::vector<int>> order;  // every level's nodes along it
    std::vector<int> pos;                 // every node's place in its level's order

    bool isReal(int v) const { return graphNode[v] >= 0; }
    struct Range {
        const int *first, *last;
        const int* begin() const { return first; }
        const int* end() const { return last; }
        std::size_t size() const { return static_cast<std::size_t>(last - first); }
        bool empty() const { return first == last; }
    };
    Range above(int v) const { return {up.data() + upFrom[v], up.data() + upFrom[v + 1]}; }
    Range below(int v) const { return {down.data() + downFrom[v], down.data() + downFrom[v + 1]}; }
    void number(int l) {
        for (std::size_t i = 0; i < order[l].size(); ++i) pos[order[l][i]] = static_cast<int>(i);
    }
};

// The levels of `levels` (every node's, by `edges`) with their passing
// places, in a first order that keeps what hangs from one node together.
Layered layered(int n, const std::vector<LevelEdge>& edges, const std::vector<int>& levels);

// Sorts the levels' orders so that few edges cross, starting from each card
// near the cards it links to and each long link straight (two such starts,
// the fewer crossings kept), and at the end moves long links back toward
// straight where that adds no crossing;
// `links` is the graph's link count, which bounds the work with the depth
// of the page.
void orderLevels(Layered& g, std::size_t links, const LayoutWatch& watch);

}  // namespace qm::draw
