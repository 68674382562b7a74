// The order along the levels, read from the layered graph itself.

#include "draw/layout/LevelOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace qm::draw;

namespace {

double rankOf(const Layered& g, int v) {
    return (g.pos[v] + 0.5) / static_cast<double>(g.order[static_cast<std::size_t>(g.level[v])].size());
}

}  // namespace

TEST(LevelOrderTest, ALongLinkIsNotLedAsideWhereGoingStraightCostsNoCrossing) {
    // Small pages where the order with the fewest crossings has a long link
    // stand well beside both its ends on a level it passes, while another
    // order with no more crossings keeps it between them: on a real page
    // such a link runs far out and back.
    struct Case {
        std::vector<int> level;
        std::vector<LevelEdge> edges;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 0, 2, 2, 2, 3},
         {{1, 2}, {0, 1}, {1, 8}, {4, 8}, {1, 3}, {0, 3}, {0, 8}, {4, 5}, {1, 7}}},
        {{0, 1, 2, 3, 4, 2, 2, 2, 0, 0},
         {{6, 3}, {8, 4}, {8, 6}, {1, 7}, {0, 7}, {9, 7}, {0, 3}, {9, 6}, {8, 3}, {3, 4}, {5, 4}}},
        {{0, 1, 2, 3, 3, 0, 0, 1, 1, 2, 0, 1},
         {{6, 9}, {10, 3}, {0, 4}, {6, 3}, {10, 8}, {11, 9}, {8, 4}, {6, 2}, {10, 11}}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        Layered g = layered(static_cast<int>(cases[c].level.size()), cases[c].edges, cases[c].level);
        orderLevels(g, cases[c].edges.size(), {});
        for (int v = 0; v < static_cast<int>(g.level.size()); ++v) {
            if (!g.isReal(v)) continue;
            for (int next : g.below(v)) {
                std::vector<int> through;
                for (; !g.isReal(next); next = *g.below(next).begin()) through.push_back(next);
                const double lo = std::min(rankOf(g, v), rankOf(g, next)), hi = std::max(rankOf(g, v), rankOf(g, next));
                for (int w : through)
                    EXPECT_TRUE(rankOf(g, w) > lo - 0.2 && rankOf(g, w) < hi + 0.2)
                        << g.graphNode[v] << " to " << g.graphNode[next] << " on level " << g.level[w] << " at " << rankOf(g, w)
                        << ", its ends at " << lo << " and " << hi;
            }
        }
    }
}
