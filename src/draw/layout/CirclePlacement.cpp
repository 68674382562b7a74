#include "draw/layout/LayoutGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::draw {

namespace {

constexpr double kGap = 0.25;          // inches between neighbouring boxes
constexpr std::size_t kOneCircle = 24;  // larger parts go on rings round each other

using Adjacency = std::vector<std::vector<int>>;

// Nodes of each connected part in depth-first order, so that linked nodes
// tend to sit next to each other on the circle.
std::vector<std::vector<int>> partsInWalkOrder(const Adjacency& adjacent) {
    std::vector<std::vector<int>> parts;
    std::vector<bool> seen(adjacent.size(), false);
    for (std::size_t start = 0; start < adjacent.size(); ++start) {
        if (seen[start]) continue;
        std::vector<int> order, stack{static_cast<int>(start)};
        while (!stack.empty()) {
            int n = stack.back();
            stack.pop_back();
            if (seen[n]) continue;
            seen[n] = true;
            order.push_back(n);
            for (auto it = adjacent[n].rbegin(); it != adjacent[n].rend(); ++it)
                if (!seen[*it]) stack.push_back(*it);
        }
        parts.push_back(std::move(order));
    }
    return parts;
}

double diameterOf(const LayoutGraph& graph, int n) { return std::hypot(graph.sizes[n].width, graph.sizes[n].height); }

Box boxAround(const std::vector<int>& part, const LayoutGraph& graph, const std::vector<Point>& centres) {
    Box box = Box::around(centres[part[0]], graph.sizes[part[0]].width, graph.sizes[part[0]].height);
    for (int n : part) box.include(Box::around(centres[n], graph.sizes[n].width, graph.sizes[n].height));
    return box;
}

// The turns between neighbours on a ring of this radius, each the least that
// keeps the two clear of each other (the last back to the first); none when
// some two do not fit side by side at all.
std::vector<double> turnsRound(const std::vector<int>& ring, const LayoutGraph& graph, double gap, double radius) {
    std::vector<double> turns;
    if (ring.size() < 2) return {2 * std::numbers::pi};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const double chord = (diameterOf(graph, ring[i]) + diameterOf(graph, ring[(i + 1) % ring.size()])) / 2 + gap;
        if (chord > 2 * radius) return {};
        turns.push_back(2 * std::asin(chord / (2 * radius)));
    }
    return turns;
}

// A large part on rings round its first node, each ring just clear of the one
// inside by its own widest box and holding as many boxes as fit round it: one
// circle of hundreds of boxes would be many feet across.
Box placeOnRings(const std::vector<int>& part, const LayoutGraph& graph, double gap, std::vector<Point>& centres) {
    centres[part[0]] = {0, 0};
    double inner = 0, innerHalf = diameterOf(graph, part[0]) / 2;  // the ring inside: radius, half its widest box
    std::size_t next = 1;
    while (next < part.size()) {
        // Boxes join the ring, in walk order, while they fit round it.
        std::vector<int> ring{part[next]};
        double widest = diameterOf(graph, part[next]);
        double radius = inner + innerHalf + gap + widest / 2;
        std::vector<double> turns = turnsRound(ring, graph, gap, radius);
        for (std::size_t n = next + 1; n < part.size(); ++n) {
            ring.push_back(part[n]);
            const double wider = std::max(widest, diameterOf(graph, part[n]));
            const double r = inner + innerHalf + gap + wider / 2;
            std::vector<double> t = turnsRound(ring, graph, gap, r);
            double total = 0;
            for (double turn : t) total += turn;
            if (t.empty() || total > 2 * std::numbers::pi) {
                ring.pop_back();
                break;
            }
            widest = wider;
            radius = r;
            turns = std::move(t);
        }
        // Room left over is shared out evenly between neighbours.
        double spare = 2 * std::numbers::pi;
        for (double turn : turns) spare -= turn;
        double angle = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            centres[ring[i]] = {radius * std::sin(angle), radius * std::cos(angle)};
            angle += turns[i] + spare / static_cast<double>(ring.size());
        }
        next += ring.size();
        inner = radius;
        innerHalf = widest / 2;
    }
    return boxAround(part, graph, centres);
}

// Places one part on a circle around (0, 0); returns the part's box.
Box placePart(const std::vector<int>& part, const LayoutGraph& graph, double gap, std::vector<Point>& centres) {
    auto diameter = [&](int n) { return diameterOf(graph, n); };
    if (part.size() == 1) {
        centres[part[0]] = {0, 0};
        return Box::around({0, 0}, graph.sizes[part[0]].width, graph.sizes[part[0]].height);
    }
    if (part.size() > kOneCircle) return placeOnRings(part, graph, gap, centres);
    // Each node takes an arc as long as its diameter plus the gap.
    double circumference = 0;
    for (int n : part) circumference += diameter(n) + gap;
    std::vector<double> angles;
    double along = 0;
    for (int n : part) {
        along += diameter(n) / 2;
        angles.push_back(2 * std::numbers::pi * along / circumference);
        along += diameter(n) / 2 + gap;
    }
    // Chords are shorter than arcs: widen the circle until neighbours clear each other.
    double radius = circumference / (2 * std::numbers::pi), widen = 1;
    for (std::size_t i = 0; i < part.size(); ++i) {
        std::size_t j = (i + 1) % part.size();
        double turn = std::fmod(angles[j] - angles[i] + 2 * std::numbers::pi, 2 * std::numbers::pi);
        double chord = 2 * radius * std::sin(turn / 2);
        double needed = (diameter(part[i]) + diameter(part[j])) / 2 + gap;
        if (chord > 0) widen = std::max(widen, needed / chord);
    }
    radius *= widen;
    // Clockwise from the top, as a reader goes round.
    for (std::size_t i = 0; i < part.size(); ++i) centres[part[i]] = {radius * std::sin(angles[i]), radius * std::cos(angles[i])};
    return boxAround(part, graph, centres);
}

}  // namespace

std::vector<Point> placeOnCircles(const LayoutGraph& graph, double spacing, double leastGap) {
    std::vector<Point> centres(graph.sizes.size());
    Adjacency adjacent(graph.sizes.size());
    for (const auto& l : graph.links) {
        adjacent[l.from].push_back(l.to);
        adjacent[l.to].push_back(l.from);
    }
    for (auto& a : adjacent) std::sort(a.begin(), a.end());
    double gap = std::max(kGap * spacing + kGap, leastGap);

    // Parts go in rows, left to right, a row about as wide as the whole is tall.
    std::vector<std::vector<int>> parts = partsInWalkOrder(adjacent);
    std::vector<Box> boxes;
    double area = 0;
    for (const auto& part : parts) {
        boxes.push_back(placePart(part, graph, gap, centres));
        area += (boxes.back().width() + gap) * (boxes.back().height() + gap);
    }
    double rowWidth = std::sqrt(area);
    double x = 0, y = 0, rowHeight = 0;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const Box& b = boxes[p];
        if (x > 0 && x + b.width() > rowWidth) {
            x = 0;
            y -= rowHeight + gap;
            rowHeight = 0;
        }
        double dx = x - b.left, dy = y - b.top;
        for (int n : parts[p]) {
            centres[n].x += dx;
            centres[n].y += dy;
        }
        x += b.width() + gap;
        rowHeight = std::max(rowHeight, b.height());
    }
    return centres;
}

}  // namespace qm::draw
