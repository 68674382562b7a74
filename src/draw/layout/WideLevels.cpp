#include "draw/layout/WideLevels.h"

#include <algorithm>
#include <numeric>

namespace qm::draw {

namespace {

constexpr double kSameLevel = 0.05;  // centres closer than this on the level axis share a level
constexpr double kCardGap = 0.5;     // counted beside every card: the placement's gap and a passage
constexpr double kMostRatio = 4;     // along the levels to across them
// The first bound aims a little within the ratio, and each next one is this
// much tighter: tighter steps overshoot, and a page much narrower than the
// ratio asks is deeper and its lines longer.
constexpr double kAimedRatio = 3.9, kBoundStep = 0.95;
constexpr int kEnoughWithin = 3;  // placements within the ratio to choose from

struct Levels {
    std::vector<int> of;         // level of each node, in the flow's order
    std::vector<int> byFlow;     // nodes by level, then along the level
    int count = 0;
};

Levels levelsOf(const std::vector<Point>& centres, bool acrossIsX) {
    // Level axis: y downwards for levels top to bottom, x for left to right.
    auto q = [&](int i) { return acrossIsX ? centres[i].x : -centres[i].y; };
    auto p = [&](int i) { return acrossIsX ? -centres[i].y : centres[i].x; };
    Levels levels;
    levels.of.assign(centres.size(), 0);
    levels.byFlow.resize(centres.size());
    std::iota(levels.byFlow.begin(), levels.byFlow.end(), 0);
    std::sort(levels.byFlow.begin(), levels.byFlow.end(), [&](int a, int b) { return q(a) < q(b); });
    double current = 0;
    for (std::size_t k = 0; k < levels.byFlow.size(); ++k) {
        const int i = levels.byFlow[k];
        if (k == 0 || q(i) - current > kSameLevel) {
            ++levels.count;
            current = q(i);
        }
        levels.of[i] = levels.count - 1;
    }
    std::stable_sort(levels.byFlow.begin(), levels.byFlow.end(), [&](int a, int b) {
        return levels.of[a] != levels.of[b] ? levels.of[a] < levels.of[b] : p(a) < p(b);
    });
    return levels;
}

double along(const LayoutGraph& graph, int i, bool acrossIsX) {
    return (acrossIsX ? graph.sizes[i].height : graph.sizes[i].width) + kCardGap;
}

}  // namespace

double widestLevel(const LayoutGraph& graph, const std::vector<Point>& centres, bool acrossIsX) {
    const Levels levels = levelsOf(centres, acrossIsX);
    std::vector<double> width(levels.count, 0);
    for (std::size_t i = 0; i < centres.size(); ++i) width[levels.of[i]] += along(graph, static_cast<int>(i), acrossIsX);
    return width.empty() ? 0 : *std::max_element(width.begin(), width.end());
}

void boundLevelWidth(LayoutGraph& graph, const std::vector<Point>& centres, bool acrossIsX, double mostWidth) {
    const Levels levels = levelsOf(centres, acrossIsX);
    const std::size_t n = centres.size();
    // The links as the placement drew them: from the upper end to the lower.
    std::vector<std::vector<std::pair<int, int>>> above(n);  // node: (node above, least levels between)
    for (const auto& link : graph.links) {
        const int a = levels.of[link.from], b = levels.of[link.to];
        if (a < b) above[link.to].push_back({link.from, link.minlen});
        else if (b < a) above[link.from].push_back({link.to, link.minlen});
    }
    // Each node on the first level at or below its own and below its upper
    // ends that still has room.
    std::vector<int> level(n, 0);
    std::vector<double> used;
    for (int i : levels.byFlow) {
        int least = levels.of[i];
        for (auto [up, gap] : above[i]) least = std::max(least, level[up] + std::max(gap, 1));
        const double width = along(graph, i, acrossIsX);
        int l = least;
        while (l < static_cast<int>(used.size()) && used[l] > 0 && used[l] + width > mostWidth) ++l;
        if (l >= static_cast<int>(used.size())) used.resize(l + 1, 0);
        used[l] += width;
        level[i] = l;
    }
    for (auto& link : graph.links) {
        const int a = levels.of[link.from], b = levels.of[link.to];
        if (a < b) link.minlen = std::max(1, level[link.to] - level[link.from]);
        else if (b < a) link.minlen = std::max(1, level[link.from] - level[link.to]);
    }
}

void searchLevelBound(PageExtent first, double widest, int tries, const std::function<PageExtent(double)>& place,
                      const std::function<void()>& keep) {
    PageExtent kept = first;
    double bound = widest * kAimedRatio / first.ratio;
    for (int attempt = 0, within = 0; attempt < tries && within < kEnoughWithin && (kept.ratio > kMostRatio || within > 0);
         ++attempt, bound *= kBoundStep) {
        const PageExtent extent = place(bound);
        if (extent.ratio <= kMostRatio) ++within;
        const bool better = extent.ratio <= kMostRatio ? kept.ratio > kMostRatio || extent.area < kept.area
                                                       : kept.ratio > kMostRatio && extent.ratio < kept.ratio;
        if (!better) continue;
        kept = extent;
        keep();
    }
}

}  // namespace qm::draw
