#include "draw/layout/LevelPositions.h"

#include <algorithm>
#include <cstddef>

namespace qm::draw {

namespace {

constexpr int kCoordinateRounds = 9;   // rounds of pulling each level towards its neighbours
// Gaps at the medium spacing, inches: between cards along a level; between
// the places where long links pass a level, which go through in bundles;
// and between such a place and a card. Lines passing close beside a card
// would cross the labels at its edge, so they keep well away from it.
constexpr double kCardGap = 0.4, kBundleGap = 0.25, kBesideCard = 1.0;

}  // namespace

// Places along the levels: each level in turn is pulled towards the places
// of the nodes it is joined to (on the level above, below, or both), as
// near as its order and gaps allow. A long link's passing places pull hard,
// so that it runs straight.
std::vector<double> placesAlong(const Layered& g, const std::vector<double>& along, double spacing,
                                const LayoutWatch& watch, const std::vector<int>& lines) {
    const std::size_t total = g.level.size();
    std::vector<double> x(total, 0);
    auto size = [&](int v) {
        if (g.isReal(v)) return along[g.graphNode[v]];
        return lines.empty() ? 0.0 : (lines[v] - 1) * kLinePitch;
    };
    auto gap = [&](int a, int b) {
        if (g.isReal(a) && g.isReal(b)) return (size(a) + size(b)) / 2 + kCardGap * spacing;
        if (g.isReal(a) || g.isReal(b)) return (size(a) + size(b)) / 2 + kBesideCard * spacing;
        // The routes need that room at least to keep their lines apart, at any spacing.
        return (size(a) + size(b)) / 2 + kBundleGap * std::max(spacing, 1.0);
    };
    auto weight = [&](int a, int b) { return g.isReal(a) ? (g.isReal(b) ? 1.0 : 2.0) : (g.isReal(b) ? 2.0 : 8.0); };
    for (const auto& level : g.order) {
        double at = 0;
        for (std::size_t i = 0; i < level.size(); ++i) {
            if (i > 0) at += gap(level[i - 1], level[i]);
            x[level[i]] = at;
        }
        for (int v : level) x[v] -= at / 2;
    }
    // The least squares of the distances to the wanted places that keep the
    // order and the gaps: pooling neighbours that would come too close.
    struct Pool {
        double weight, sum;  // of the shifted wanted places
        std::size_t first;
        double mean() const { return sum / weight; }
    };
    // Each node's distance from the first of its level when all are packed
    // tight; the order stays as it is from round to round.
    std::vector<double> offsetOf(total, 0);
    for (const auto& level : g.order)
        for (std::size_t i = 1; i < level.size(); ++i) offsetOf[level[i]] = offsetOf[level[i - 1]] + gap(level[i - 1], level[i]);
    std::vector<Pool> pools;
    auto place = [&](const std::vector<int>& level, bool above, bool below) {
        pools.clear();
        auto offset = [&](std::size_t i) { return offsetOf[level[i]]; };
        for (std::size_t i = 0; i < level.size(); ++i) {
            const int v = level[i];
            double w = 0, s = 0;
            for (bool side : {true, false}) {
                if (side ? !above : !below) continue;
                for (int n : side ? g.above(v) : g.below(v)) {
                    const double k = weight(v, n);
                    w += k;
                    s += k * x[n];
                }
            }
            if (w == 0) {  // nothing to follow: stay, unless pushed
                w = 1e-3;
                s = w * x[v];
            }
            Pool pool{w, s - w * offset(i), i};
            while (!pools.empty() && pools.back().mean() >= pool.mean()) {
                pool.weight += pools.back().weight;
                pool.sum += pools.back().sum;
                pool.first = pools.back().first;
                pools.pop_back();
            }
            pools.push_back(pool);
        }
        for (std::size_t p = 0; p < pools.size(); ++p) {
            const std::size_t end = p + 1 < pools.size() ? pools[p + 1].first : level.size();
            for (std::size_t i = pools[p].first; i < end; ++i) x[level[i]] = pools[p].mean() + offset(i);
        }
    };
    const int count = static_cast<int>(g.order.size());
    for (int round = 0; round < kCoordinateRounds; ++round) {
        watch.checkStop();
        switch (round % 3) {
        case 0:
            for (int l = 1; l < count; ++l) place(g.order[l], true, false);
            break;
        case 1:
            for (int l = count - 2; l >= 0; --l) place(g.order[l], false, true);
            break;
        default:
            for (int l = 0; l < count; ++l) place(g.order[l], true, true);
        }
    }
    return x;
}

std::vector<int> linesThrough(const Layered& g, const LayoutGraph& graph) {
    std::map<std::pair<int, int>, int> linesOf;  // by the link's ends, the lower numbered first
    for (const auto& link : graph.links) linesOf[std::minmax(link.from, link.to)] += link.lines;
    std::vector<int> lines(g.level.size(), 1);
    for (int v = 0; v < static_cast<int>(g.level.size()); ++v) {
        if (!g.isReal(v)) continue;
        for (int next : g.below(v)) {
            int end = next;
            while (!g.isReal(end) && g.below(end).size() == 1) end = *g.below(end).begin();
            if (!g.isReal(end)) continue;
            const auto found = linesOf.find(std::minmax(g.graphNode[v], g.graphNode[end]));
            if (found == linesOf.end()) continue;
            for (int place = next; place != end; place = *g.below(place).begin()) lines[place] = found->second;
        }
    }
    return lines;
}

PassingPlaces passingPlacesOf(const Layered& g, const std::vector<double>& x) {
    PassingPlaces places;
    std::vector<double> chain;
    for (int v = 0; v < static_cast<int>(g.level.size()); ++v) {
        if (!g.isReal(v)) continue;
        for (int next : g.below(v)) {
            chain.clear();
            // A passing place has one neighbour above and one below.
            while (!g.isReal(next) && g.below(next).size() == 1) {
                chain.push_back(x[next]);
                next = *g.below(next).begin();
            }
            if (!chain.empty() && g.isReal(next)) places.try_emplace({g.graphNode[v], g.graphNode[next]}, chain);
        }
    }
    return places;
}

}  // namespace qm::draw
