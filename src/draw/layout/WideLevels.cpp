#include "draw/layout/WideLevels.h"

#include <algorithm>
#include <numeric>

namespace qm::draw {

namespace {

constexpr double kSameLevel = 0.05;  // centres closer than this on the level axis share a level
constexpr double kCardGap = 0.5;     // counted beside every card: the placement's gap and a passage
constexpr double kMostRatio = 4;     // along the levels to across them
// The first bound aims a little within the ratio (or a step below the
// widest level), and each next one is this much tighter. How long the sets
// come out follows the bound only roughly, so the steps are coarse enough
// to try bounds down to a page about as long across its levels as along.
constexpr double kAimedRatio = 3.9, kBoundStep = 0.9;
// A page longer across its levels than this along them stops the search:
// tighter bounds only deepen it.
constexpr double kLeastRatio = 0.75;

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
    // The links as the placement drew them: from the upper end to the lower,
    // with the least levels between.
    struct End {
        int node, gap;
    };
    std::vector<std::vector<End>> above(n), below(n);
    for (const auto& link : graph.links) {
        const int a = levels.of[link.from], b = levels.of[link.to];
        const int gap = std::max(link.minlen, 1);
        if (a < b) {
            above[link.to].push_back({link.from, gap});
            below[link.from].push_back({link.to, gap});
        } else if (b < a) {
            above[link.from].push_back({link.to, gap});
            below[link.to].push_back({link.from, gap});
        }
    }
    // Levels filled from the top. A node is ready for a level once its upper
    // ends are placed, and never goes above its own level. When a level is
    // full, those that move down are the ones whose move lengthens the
    // fewest links: a card with few owners above and members far below
    // rather than the members of a card just placed. Moving nodes by their
    // place along the level instead moved one side of the page down, and
    // stretched every link between the two sides.
    std::vector<int> waiting(n), least(levels.of), level(n, 0);
    for (std::size_t i = 0; i < n; ++i) waiting[i] = static_cast<int>(above[i].size());
    std::vector<std::vector<int>> ready(static_cast<std::size_t>(levels.count));
    auto readyAt = [&](int i, int l) {
        if (l >= static_cast<int>(ready.size())) ready.resize(static_cast<std::size_t>(l) + 1);
        ready[l].push_back(i);
    };
    for (int i : levels.byFlow)
        if (waiting[i] == 0) readyAt(i, least[i]);
    std::vector<int> lengthened(n);
    std::vector<double> demand;  // each level's cards ready for it so far, in inches
    auto demandAt = [&](std::size_t l) -> double& {
        if (l >= demand.size()) demand.resize(l + 1, 0);
        return demand[l];
    };
    for (std::size_t l = 0; l < ready.size(); ++l)
        for (int i : ready[l]) demandAt(l) += along(graph, i, acrossIsX);
    for (std::size_t l = 0; l < ready.size(); ++l) {
        std::vector<int> here = std::move(ready[l]);
        // A move down lengthens every link up by a level, and shortens those
        // down to members that lie further below than they must; the others
        // would have to move down too.
        for (int i : here) {
            lengthened[i] = static_cast<int>(above[i].size());
            for (auto [lower, gap] : below[i])
                if (least[lower] > static_cast<int>(l) + gap) --lengthened[i];
        }
        std::stable_sort(here.begin(), here.end(), [&](int a, int b) { return lengthened[a] > lengthened[b]; });
        double used = 0;
        for (int i : here) {
            const double width = along(graph, i, acrossIsX);
            auto sendDown = [&] {
                readyAt(i, static_cast<int>(l) + 1);
                demandAt(l + 1) += width;
            };
            if (used > 0 && used + width > mostWidth) {
                sendDown();
                continue;
            }
            // Its members that would be ready for the level below, and how
            // many of them the level below could not take: each sent further
            // down lengthens a link, where the card itself going down a level
            // lengthens its own links up and takes its members along, whose
            // other links may have to follow (counted as one link more: a
            // card with no owner goes down only for two members or more).
            double joining = 0, joiningCards = 0;
            for (auto [lower, gap] : below[i])
                if (waiting[lower] == 1 && std::max(least[lower], static_cast<int>(l) + gap) == static_cast<int>(l) + 1) {
                    joining += along(graph, lower, acrossIsX);
                    ++joiningCards;
                }
            const double room = mostWidth - demandAt(l + 1);
            if (joiningCards > 0 && joining > room) {
                const double left = (joining - std::max(room, 0.0)) - std::max(joining - mostWidth, 0.0);
                if (left / (joining / joiningCards) > lengthened[i] + 1) {
                    sendDown();
                    continue;
                }
            }
            used += width;
            level[i] = static_cast<int>(l);
            for (auto [lower, gap] : below[i]) {
                least[lower] = std::max(least[lower], level[i] + gap);
                if (--waiting[lower] == 0) {
                    readyAt(lower, least[lower]);
                    demandAt(static_cast<std::size_t>(least[lower])) += along(graph, lower, acrossIsX);
                }
            }
        }
    }
    for (auto& link : graph.links) {
        const int a = levels.of[link.from], b = levels.of[link.to];
        if (a < b) link.minlen = std::max(1, level[link.to] - level[link.from]);
        else if (b < a) link.minlen = std::max(1, level[link.from] - level[link.to]);
    }
}

void searchLevelBound(PageExtent first, double widest, int tries, int triesWithin,
                      const std::function<PageExtent(double)>& place, const std::function<void()>& keep) {
    auto within = [](const PageExtent& e) { return e.ratio <= kMostRatio; };
    auto better = [&](const PageExtent& a, const PageExtent& b) {
        if (within(a) != within(b)) return within(a);
        return within(a) ? a.route * a.area < b.route * b.area : a.ratio < b.ratio;
    };
    PageExtent kept = first;
    double bound = widest * (within(first) ? kBoundStep : kAimedRatio / first.ratio);
    for (int attempt = 0, most = within(first) ? triesWithin : tries; attempt < most; ++attempt, bound *= kBoundStep) {
        const PageExtent extent = place(bound);
        if (better(extent, kept)) {
            kept = extent;
            keep();
        }
        if (extent.ratio < kLeastRatio) break;
    }
}

}  // namespace qm::draw
