#include "draw/layout/LevelPlacement.h"

#include "draw/layout/LevelAssignment.h"
#include "draw/layout/LevelOrder.h"
#include "draw/layout/LevelPositions.h"

#include <algorithm>

namespace qm::draw {

namespace {

constexpr double kLevelGap = 0.75;  // between levels at the medium spacing, inches

}  // namespace

std::vector<Point> placeInLevels(const LayoutGraph& graph, bool acrossIsX, double spacing, const LayoutWatch& watch,
                                 PassingPlaces* passing) {
    const int n = static_cast<int>(graph.sizes.size());
    if (n == 0) return {};
    const std::vector<LevelEdge> edges = downwardEdges(graph);
    Layered g = layered(n, edges, levelsOf(n, edges));
    orderLevels(g, edges.size(), watch);

    std::vector<double> along(n), across(n);
    for (int v = 0; v < n; ++v) {
        along[v] = acrossIsX ? graph.sizes[v].height : graph.sizes[v].width;
        across[v] = acrossIsX ? graph.sizes[v].width : graph.sizes[v].height;
    }
    const std::vector<double> p = placesAlong(g, along, spacing, watch);
    if (passing) *passing = passingPlacesOf(g, p);
    // Each level as deep as its deepest card, a level's gap apart.
    std::vector<double> half(g.order.size(), 0), q(g.order.size(), 0);
    for (int v = 0; v < n; ++v) {
        const int l = g.level[g.nodeOf[v]];
        half[l] = std::max(half[l], across[v] / 2);
    }
    for (std::size_t l = 1; l < q.size(); ++l) q[l] = q[l - 1] + half[l - 1] + kLevelGap * spacing + half[l];

    std::vector<Point> centres(n);
    for (int v = 0; v < n; ++v) {
        const int node = g.nodeOf[v];
        const double depth = q[g.level[node]];
        centres[v] = acrossIsX ? Point{depth, -p[node]} : Point{p[node], -depth};
    }
    return centres;
}

}  // namespace qm::draw
