// A radial placement by Graphviz gives the same centres for the same graph
// however many placements the process made before it, and boxes that would
// overlap on their rings are moved apart.

#include "draw/layout/LayoutGraph.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qm::draw;

namespace {

// A hub with a ring of six wide cards, each owning two more: some cards
// on the outer ring overlap and others do not, which is where a removal
// that moves only the overlapping cards first and one that moves all of
// them part ways.
LayoutGraph crowdedRings() {
    LayoutGraph graph;
    graph.sizes.assign(19, {2.0, 1.0});
    for (int i = 1; i <= 6; ++i) {
        graph.links.push_back({0, i});
        graph.links.push_back({i, 6 + 2 * i - 1});
        graph.links.push_back({i, 6 + 2 * i});
    }
    return graph;
}

bool overlap(const LayoutGraph& graph, const std::vector<Point>& centres, std::size_t a, std::size_t b) {
    return std::abs(centres[a].x - centres[b].x) < (graph.sizes[a].width + graph.sizes[b].width) / 2 &&
           std::abs(centres[a].y - centres[b].y) < (graph.sizes[a].height + graph.sizes[b].height) / 2;
}

// The first radial placement of a process is the one that would differ from
// the later ones; ctest runs each suite in a process of its own, so this
// test's first placement is its process's first.
TEST(GraphvizPlacementTest, TheFirstRadialPlacementOfAProcessIsLikeEveryLaterOne) {
    const LayoutGraph graph = crowdedRings();
    const std::vector<Point> first = placeWithGraphviz(graph, Placement::Radial, 1.0);
    const std::vector<Point> second = placeWithGraphviz(graph, Placement::Radial, 1.0);
    ASSERT_EQ(first.size(), graph.sizes.size());
    ASSERT_EQ(second.size(), graph.sizes.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
    }
    for (std::size_t a = 0; a < first.size(); ++a)
        for (std::size_t b = a + 1; b < first.size(); ++b)
            EXPECT_FALSE(overlap(graph, first, a, b)) << "boxes " << a << " and " << b;
}

}  // namespace
