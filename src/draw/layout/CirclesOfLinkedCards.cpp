#include "draw/layout/LayoutGraph.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

namespace qm::draw {

namespace {

// A circle of more cards would stand so wide that the lines across it grow
// long; fewer leave most lines running between circles.
constexpr std::size_t kOnOneCircle = 12;
constexpr int kOrderSweeps = 8;     // rounds of putting each circle in order by its cards' neighbours
constexpr double kOwnPull = 0.5;    // a card's own angle weighs half as much as one neighbour's
constexpr double kGap = 0.25;       // inches between neighbours on a circle at medium spacing

using Adjacency = std::vector<std::vector<int>>;

// Groups of closely linked cards. Each grows from the card with the most
// links of those in no group yet, taking next the neighbour with the most
// links into the group (of those the one with the fewest elsewhere), until
// it holds a circle's worth, or is half full and no neighbour has more than
// one link into it.
std::vector<std::vector<int>> linkedGroups(const Adjacency& adjacent, std::vector<int>& groupOf) {
    const std::size_t count = adjacent.size();
    std::vector<int> seeds(count);
    std::iota(seeds.begin(), seeds.end(), 0);
    std::stable_sort(seeds.begin(), seeds.end(), [&](int a, int b) { return adjacent[a].size() > adjacent[b].size(); });
    groupOf.assign(count, -1);
    std::vector<int> into(count, 0);  // links into the growing group
    std::vector<std::vector<int>> groups;
    for (int seed : seeds) {
        if (groupOf[seed] >= 0) continue;
        const int g = static_cast<int>(groups.size());
        std::vector<int> group, candidates;
        auto take = [&](int n) {
            groupOf[n] = g;
            group.push_back(n);
            for (int m : adjacent[n])
                if (groupOf[m] < 0 && into[m]++ == 0) candidates.push_back(m);
        };
        take(seed);
        while (group.size() < kOnOneCircle && !candidates.empty()) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < candidates.size(); ++i) {
                const int c = candidates[i], b = candidates[best];
                if (into[c] > into[b] || (into[c] == into[b] && adjacent[c].size() < adjacent[b].size())) best = i;
            }
            // A half-full circle takes no card joined to it by one line only.
            if (into[candidates[best]] < 2 && group.size() >= kOnOneCircle / 2) break;
            const int n = candidates[best];
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
            into[n] = 0;
            take(n);
        }
        for (int c : candidates) into[c] = 0;
        groups.push_back(std::move(group));
    }
    // Cards left alone, all of whose neighbours stood in full groups, share
    // circles with the others that hang off the same group: the members of a
    // large owner stand round circles of their own instead of one by one.
    std::vector<std::vector<int>> joined;
    std::vector<std::vector<int>> alone(groups.size());
    for (auto& group : groups) {
        if (group.size() > 1 || adjacent[group[0]].empty()) {
            joined.push_back(std::move(group));
            continue;
        }
        std::vector<int> links(groups.size(), 0);
        int most = groupOf[adjacent[group[0]][0]];
        for (int m : adjacent[group[0]])
            if (++links[groupOf[m]] > links[most]) most = groupOf[m];
        alone[most].push_back(group[0]);
    }
    for (const auto& hanging : alone)
        for (std::size_t i = 0; i < hanging.size(); i += kOnOneCircle)
            joined.emplace_back(hanging.begin() + static_cast<std::ptrdiff_t>(i),
                                hanging.begin() + static_cast<std::ptrdiff_t>(std::min(hanging.size(), i + kOnOneCircle)));
    for (std::size_t g = 0; g < joined.size(); ++g)
        for (int n : joined[g]) groupOf[n] = static_cast<int>(g);
    return joined;
}

// Each card of a group in the order of a walk over the group's own links, so
// that linked cards start side by side.
void walkOrder(std::vector<int>& group, const Adjacency& adjacent, const std::vector<int>& groupOf) {
    std::vector<int> order, stack{group[0]};
    const int g = groupOf[group[0]];
    std::vector<int> seen;
    auto wasSeen = [&](int n) { return std::find(seen.begin(), seen.end(), n) != seen.end(); };
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        if (wasSeen(n)) continue;
        seen.push_back(n);
        order.push_back(n);
        for (auto it = adjacent[n].rbegin(); it != adjacent[n].rend(); ++it)
            if (groupOf[*it] == g && !wasSeen(*it)) stack.push_back(*it);
    }
    for (int n : group)
        if (!wasSeen(n)) order.push_back(n);
    group = std::move(order);
}

// The arc each card takes on its circle: the diagonal of its box grown by
// the gap. Two cards whose circles of that diameter do not meet keep the
// gap between them across or up, at whatever angle they stand.
double arcOf(const LayoutGraph& graph, int n, double gap) {
    return std::hypot(graph.sizes[n].width + gap, graph.sizes[n].height + gap);
}

// The radius of a circle round which the group's cards, each on an arc of
// its own, clear each other whichever order they take: the arcs' length,
// widened since the chord between the two largest neighbours is shorter
// than their arcs.
double radiusFor(const std::vector<int>& group, const LayoutGraph& graph, double gap) {
    if (group.size() < 2) return 0;
    std::vector<double> arcs;
    double around = 0;
    for (int n : group) {
        arcs.push_back(arcOf(graph, n, gap));
        around += arcs.back();
    }
    std::partial_sort(arcs.begin(), arcs.begin() + 2, arcs.end(), std::greater<>());
    const double radius = around / (2 * std::numbers::pi);
    // Two neighbours' centres are their half arcs apart along the circle.
    const double half = std::min((arcs[0] + arcs[1]) / (4 * radius), std::numbers::pi / 2);
    return std::max(radius * half / std::sin(half), (arcs[0] + arcs[1]) / 4);
}

// The angle of each card of the group round its circle in the group's
// order, each in the middle of its arc, the first arc starting at no turn.
void spreadRound(const std::vector<int>& group, const LayoutGraph& graph, double gap, std::vector<double>& angle) {
    double around = 0;
    for (int n : group) around += arcOf(graph, n, gap);
    double along = 0;
    for (int n : group) {
        const double arc = arcOf(graph, n, gap);
        angle[n] = 2 * std::numbers::pi * (along + arc / 2) / around;
        along += arc;
    }
}

}  // namespace

std::vector<Point> placeOnCirclesOfLinkedCards(const LayoutGraph& graph, double spacing, double leastGap) {
    const std::size_t count = graph.sizes.size();
    Adjacency adjacent(count);
    for (const auto& l : graph.links) {
        adjacent[l.from].push_back(l.to);
        adjacent[l.to].push_back(l.from);
    }
    for (auto& a : adjacent) std::sort(a.begin(), a.end());
    std::vector<int> groupOf;
    std::vector<std::vector<int>> groups = linkedGroups(adjacent, groupOf);
    const double gap = std::max(kGap * spacing + kGap, leastGap);

    // Each group is one node of a graph of circles, as wide as its circle and
    // joined to the others by every line between them; those circles go on
    // rings, with room between them for the lines that pass.
    LayoutGraph circles;
    std::vector<double> radius;
    for (auto& group : groups) {
        walkOrder(group, adjacent, groupOf);
        radius.push_back(radiusFor(group, graph, gap));
        double widest = 0;
        for (int n : group) widest = std::max(widest, arcOf(graph, n, gap));
        const double side = (2 * radius.back() + widest) / std::numbers::sqrt2;
        circles.sizes.push_back({side, side});
    }
    for (const auto& l : graph.links)
        if (groupOf[l.from] != groupOf[l.to]) circles.links.push_back({groupOf[l.from], groupOf[l.to]});
    const std::vector<Point> middles = placeOnRadialRings(circles, leastGap);

    // Each circle is put in order by the cards' neighbours, on the circle and
    // beyond it, so that a line leaves its circle on the side it goes to.
    std::vector<double> angle(count, 0);
    for (const auto& group : groups) spreadRound(group, graph, gap, angle);
    auto where = [&](int n) {
        const double r = radius[groupOf[n]];
        const Point m = middles[groupOf[n]];
        return Point{m.x + r * std::cos(angle[n]), m.y + r * std::sin(angle[n])};
    };
    for (int sweep = 0; sweep < kOrderSweeps; ++sweep) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            std::vector<int>& group = groups[g];
            if (group.size() < 3) continue;
            const Point m = middles[g];
            std::vector<std::pair<double, int>> keyed;
            for (int n : group) {
                double sx = kOwnPull * std::cos(angle[n]), sy = kOwnPull * std::sin(angle[n]);
                for (int k : adjacent[n]) {
                    const Point p = where(k);
                    const double dx = p.x - m.x, dy = p.y - m.y, d = std::hypot(dx, dy);
                    if (d > 1e-9) sx += dx / d, sy += dy / d;
                }
                keyed.push_back({std::atan2(sy, sx), n});
            }
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < keyed.size(); ++i) group[i] = keyed[i].second;
            // Their arcs in that order, turned to stand nearest the angles wanted.
            spreadRound(group, graph, gap, angle);
            double sx = 0, sy = 0;
            for (const auto& [wanted, n] : keyed) {
                sx += std::cos(wanted - angle[n]);
                sy += std::sin(wanted - angle[n]);
            }
            const double turn = std::atan2(sy, sx);
            for (int n : group) angle[n] += turn;
        }
    }
    std::vector<Point> centres(count);
    for (std::size_t n = 0; n < count; ++n) centres[n] = where(static_cast<int>(n));
    return centres;
}

}  // namespace qm::draw
