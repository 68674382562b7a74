/*
 * Places a graph's nodes in levels one connected part at a time. placePart runs level assignment,
 * ordering and placement along the levels for one part, and records the part's rows. packParts
 * then fits those rows together. placeInLevels moves each part's levels and places by its packed
 * position, shifts the passing places to match, and spaces the levels across so each is as deep as
 * its deepest card. The result is in inches with y upwards.
 */
#include "draw/layout/LevelPlacement.h"

#include "draw/layout/LevelAssignment.h"
#include "draw/layout/LevelOrder.h"
#include "draw/layout/LevelParts.h"
#include "draw/layout/LevelPositions.h"

#include <algorithm>

namespace qm::draw {

namespace {

constexpr double kLevelGap = 0.75;  // between levels at the medium spacing, inches
constexpr double kPartGap = 1.0;    // between connected parts along a level at the medium spacing, inches

// A connected part placed in levels of its own: every node's level and
// place along it, and the part's rows (see packParts).
struct PlacedPart {
    // level and p are indexed by the part's own node numbers; the loop below translates from g's
    // numbering through g.nodeOf.
    std::vector<int> level;
    std::vector<double> p;
    std::vector<Reach> rows;
    PassingPlaces passing;  // by the part's nodes
};

PlacedPart placePart(const LayoutGraph& graph, const std::vector<double>& along, double spacing, const LayoutWatch& watch) {
    const int n = static_cast<int>(graph.sizes.size());
    const Levelled levelled = levelsFor(graph, along);
    Layered g = layered(n, levelled.edges, levelled.level);
    orderLevels(g, levelled.edges.size(), watch);
    const std::vector<int> lines = linesThrough(g, graph);
    const std::vector<double> p = placesAlong(g, along, spacing, watch, lines);

    PlacedPart part;
    part.passing = passingPlacesOf(g, p);
    part.level.resize(n);
    part.p.resize(n);
    for (int v = 0; v < n; ++v) {
        part.level[v] = g.level[g.nodeOf[v]];
        part.p[v] = p[g.nodeOf[v]];
    }
    // Each level's cards and passing places, and each channel between the
    // ends of the levels on either side of it.
    const std::size_t levels = g.order.size();
    // Rows alternate between levels at even indices and channels at odd ones. For example, 3
    // levels give level rows 0, 2, 4 and channel rows 1, 3.
    part.rows.assign(levels == 0 ? 0 : 2 * levels - 1, {});
    // Widens r to take in [lo, hi], or starts it there when it is still empty.
    auto cover = [](Reach& r, double lo, double hi) { r = r.empty() ? Reach{lo, hi} : Reach{std::min(r.lo, lo), std::max(r.hi, hi)}; };
    for (std::size_t v = 0; v < g.level.size(); ++v) {
        // A card reaches half its size along the level. A passing place reaches half the width of
        // its lines side by side: 3 lines give (3 - 1) * 0.1 / 2 = 0.1.
        const double half = g.isReal(static_cast<int>(v)) ? along[g.graphNode[v]] / 2 : (lines[v] - 1) * kLinePitch / 2;
        cover(part.rows[2 * static_cast<std::size_t>(g.level[v])], p[v] - half, p[v] + half);
    }
    // A channel spans both level rows beside it; an empty level row leaves the channel as it is.
    for (std::size_t l = 0; l + 1 < levels; ++l)
        for (std::size_t side : {2 * l, 2 * l + 2})
            if (!part.rows[side].empty()) cover(part.rows[2 * l + 1], part.rows[side].lo, part.rows[side].hi);
    return part;
}

}  // namespace

std::vector<Point> placeInLevels(const LayoutGraph& graph, bool acrossIsX, double spacing, const LayoutWatch& watch,
                                 PassingPlaces* passing) {
    const int n = static_cast<int>(graph.sizes.size());
    // Returning here also keeps max_element below from running on an empty range.
    if (n == 0) return {};
    std::vector<double> along(n), across(n);
    for (int v = 0; v < n; ++v) {
        along[v] = acrossIsX ? graph.sizes[v].height : graph.sizes[v].width;
        across[v] = acrossIsX ? graph.sizes[v].width : graph.sizes[v].height;
    }

    // Each connected part in levels of its own, then the parts packed together.
    const std::vector<std::vector<int>> parts = connectedParts(graph);
    std::vector<int> level(n), partOf(n), indexInPart(n);
    std::vector<double> p(n);
    std::vector<PlacedPart> placed;
    for (std::size_t k = 0; k < parts.size(); ++k)
        for (std::size_t i = 0; i < parts[k].size(); ++i) {
            partOf[parts[k][i]] = static_cast<int>(k);
            indexInPart[parts[k][i]] = static_cast<int>(i);
        }
    // Each part gets its own small graph with nodes renumbered by indexInPart, so placePart sees
    // indices 0 to size - 1.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        LayoutGraph part;
        std::vector<double> partAlong;
        for (int v : parts[k]) {
            part.sizes.push_back(graph.sizes[v]);
            partAlong.push_back(along[v]);
        }
        for (const auto& link : graph.links)
            if (partOf[link.from] == static_cast<int>(k)) part.links.push_back({indexInPart[link.from], indexInPart[link.to], link.minlen, link.lines});
        placed.push_back(placePart(part, partAlong, spacing, watch));
    }
    std::vector<std::vector<Reach>> rows;
    for (const PlacedPart& part : placed) rows.push_back(part.rows);
    const std::vector<PartPlace> places = packParts(rows, kPartGap * spacing);
    for (std::size_t k = 0; k < parts.size(); ++k)
        for (std::size_t i = 0; i < parts[k].size(); ++i) {
            level[parts[k][i]] = places[k].level + placed[k].level[i];
            p[parts[k][i]] = places[k].shift + placed[k].p[i];
        }
    if (passing) {
        passing->clear();
        for (std::size_t k = 0; k < parts.size(); ++k)
            for (auto [ends, through] : placed[k].passing) {
                for (double& at : through) at += places[k].shift;
                passing->try_emplace({parts[k][ends.first], parts[k][ends.second]}, std::move(through));
            }
    }

    // Each level as deep as its deepest card, a level's gap apart.
    const int count = *std::max_element(level.begin(), level.end()) + 1;
    std::vector<double> half(count, 0), q(count, 0);
    for (int v = 0; v < n; ++v) half[level[v]] = std::max(half[level[v]], across[v] / 2);
    // Centres are half depths plus a gap apart. With halves 0.5 and 0.3 at spacing 1, q[1] = 0 +
    // 0.5 + 0.75 + 0.3 = 1.55.
    for (int l = 1; l < count; ++l) q[l] = q[l - 1] + half[l - 1] + kLevelGap * spacing + half[l];

    std::vector<Point> centres(n);
    // Levels go downwards (negative y) or rightwards. When acrossIsX, p is negated so places along
    // a level run top to bottom.
    for (int v = 0; v < n; ++v) centres[v] = acrossIsX ? Point{q[level[v]], -p[v]} : Point{p[v], -q[level[v]]};
    return centres;
}

}  // namespace qm::draw
