#include "draw/layout/LayoutGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace qm::draw {

namespace {

constexpr double kGap = 0.25;          // inches between neighbouring boxes
// A part's circles placed with only the gap between neighbours leave the
// lines between its closest cards so little room that the router's searches
// flood the grid round them: spread out by a tenth more, they find their way
// in far fewer steps.
constexpr double kCircleRoom = 1.1;
constexpr std::size_t kOneCircle = 24;  // larger parts go on rings round each other

using Adjacency = std::vector<std::vector<int>>;

// Cards on rings round a middle one. The room between neighbours on a ring
// and between one ring and the next grows with the lines that must pass
// there: a line takes about a cell's width and the room its neighbours keep,
// and its label needs a stretch of its line beside which nothing else runs.
constexpr double kLinePitch = 0.2;     // inches across a gap that one line passing through it takes
constexpr double kLabelLength = 1.2;   // a four-line label's length beside its line
constexpr double kLabelArea = 1.0;     // square inches round a label that its line and it keep to themselves
constexpr double kRoundShare = 0.12;   // a line running round a ring gap goes about this share of the way round
constexpr double kChordSlack = 1.1;    // a ring this much longer than its arcs, since chords are shorter than arcs
constexpr int kOrderSweeps = 24;       // rounds of putting rings in order by their neighbours: on dense parts lines cross less for some 20
constexpr double kOwnPull = 0.5;       // a node's own angle weighs half as much as one neighbour's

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

// Room beyond the least gap that lines need on rings: `outward[k]` between
// ring k and the ring outside it (ring 0 is the middle node), `between[k]`
// between neighbours on ring k. Rings past the end get none.
struct RingRoom {
    std::vector<double> outward, between;
    static double at(const std::vector<double>& room, std::size_t k) { return k < room.size() ? room[k] : 0; }
};

// A large part on rings round its first node, each ring just clear of the one
// inside by its own widest box and holding as many boxes as fit round it: one
// circle of hundreds of boxes would be many feet across. `ringOf` hears each
// node's ring.
Box placeOnRings(const std::vector<int>& part, const LayoutGraph& graph, double gap, const RingRoom& room,
                 std::vector<Point>& centres, std::vector<int>& ringOf) {
    centres[part[0]] = {0, 0};
    ringOf[part[0]] = 0;
    double inner = 0, innerHalf = diameterOf(graph, part[0]) / 2;  // the ring inside: radius, half its widest box
    std::size_t next = 1;
    for (std::size_t k = 1; next < part.size(); ++k) {
        const double apart = gap + RingRoom::at(room.between, k), out = gap + RingRoom::at(room.outward, k - 1);
        // Boxes join the ring, in walk order, while they fit round it.
        std::vector<int> ring{part[next]};
        double widest = diameterOf(graph, part[next]);
        double radius = inner + innerHalf + out + widest / 2;
        std::vector<double> turns = turnsRound(ring, graph, apart, radius);
        for (std::size_t n = next + 1; n < part.size(); ++n) {
            ring.push_back(part[n]);
            const double wider = std::max(widest, diameterOf(graph, part[n]));
            const double r = inner + innerHalf + out + wider / 2;
            std::vector<double> t = turnsRound(ring, graph, apart, r);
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
            ringOf[ring[i]] = static_cast<int>(k);
            angle += turns[i] + spare / static_cast<double>(ring.size());
        }
        next += ring.size();
        inner = radius;
        innerHalf = widest / 2;
    }
    return boxAround(part, graph, centres);
}

// The room the part's lines need on the rings they were placed on: a line
// between two rings runs round the gaps it crosses for part of the way, one
// between two nodes of a ring round the gaps beside it; one that passes a
// ring goes between two of its nodes.
RingRoom roomForLines(const std::vector<int>& part, const LayoutGraph& graph, const std::vector<int>& ringOf) {
    int rings = 0;
    for (int n : part) rings = std::max(rings, ringOf[n] + 1);
    std::vector<double> round(rings, 0), through(rings, 0), count(rings, 0);
    for (int n : part) count[ringOf[n]] += 1;
    for (const auto& l : graph.links) {
        if (ringOf[l.from] < 0 || ringOf[l.to] < 0) continue;
        const int lo = std::min(ringOf[l.from], ringOf[l.to]), hi = std::max(ringOf[l.from], ringOf[l.to]);
        if (lo == hi) {
            round[lo] += 0.5;
            if (lo > 0) round[lo - 1] += 0.5;
        }
        for (int k = lo; k < hi; ++k) round[k] += 1.0 / (hi - lo);
        for (int k = lo + 1; k < hi; ++k) through[k] += 1;
    }
    RingRoom room;
    for (int k = 0; k < rings; ++k) {
        // Every gap has room for a label beside its line, and for the line.
        room.outward.push_back(kLinePitch * kRoundShare * round[k] + kLabelLength + kLinePitch);
        room.between.push_back(kLinePitch * through[k] / std::max(count[k], 1.0));
    }
    return room;
}

// Places one part on a circle around (0, 0); returns the part's box.
Box placePart(const std::vector<int>& part, const LayoutGraph& graph, double gap, std::vector<Point>& centres) {
    auto diameter = [&](int n) { return diameterOf(graph, n); };
    if (part.size() == 1) {
        centres[part[0]] = {0, 0};
        return Box::around({0, 0}, graph.sizes[part[0]].width, graph.sizes[part[0]].height);
    }
    if (part.size() > kOneCircle) {
        // Placed once to learn which ring each node takes, then again with room for the lines that meet there.
        std::vector<int> ringOf(graph.sizes.size(), -1);
        placeOnRings(part, graph, gap, {}, centres, ringOf);
        const RingRoom room = roomForLines(part, graph, ringOf);
        return placeOnRings(part, graph, gap, room, centres, ringOf);
    }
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



// Every node's distance in links from `from` within its part (-1 for others),
// and the nodes in the order reached.
void walkFrom(int from, const Adjacency& adjacent, std::vector<int>& distance, std::vector<int>& order) {
    for (int n : order) distance[n] = -1;
    order.assign(1, from);
    distance[from] = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        for (int m : adjacent[order[i]])
            if (distance[m] < 0) {
                distance[m] = distance[order[i]] + 1;
                order.push_back(m);
            }
}

// The node of the part from which the farthest other is nearest (the fewest
// rings); of those the one with the most links, then the first.
int centreOf(const std::vector<int>& part, const Adjacency& adjacent, std::vector<int>& distance) {
    int best = part[0], fewest = std::numeric_limits<int>::max();
    std::vector<int> order;
    for (int n : part) {
        walkFrom(n, adjacent, distance, order);
        const int farthest = distance[order.back()];
        if (farthest < fewest || (farthest == fewest && adjacent[n].size() > adjacent[best].size())) {
            best = n;
            fewest = farthest;
        }
    }
    for (int n : order) distance[n] = -1;
    return best;
}

// Puts the nodes of each ring round a centre (ring 0, which is not moved)
// in order by the mean angle of their neighbours on every ring, ring by ring
// out and back in a few times. Most links of a dense part close cycles, to a
// node of the same ring or the next; in the order of a walk alone those run
// across the page, and the routes with them. Returns the angle each node was
// put in order for: its ring spread evenly round and turned to fit them best.
std::vector<double> orderByNeighbours(std::vector<std::vector<int>>& onRing, const Adjacency& adjacent) {
    std::vector<double> wanted(adjacent.size(), 0);
    const int centre = onRing[0][0];
    auto evenly = [](std::size_t i, std::size_t count) {
        return 2 * std::numbers::pi * (static_cast<double>(i) + 0.5) / static_cast<double>(count);
    };
    for (std::size_t k = 1; k < onRing.size(); ++k)
        for (std::size_t i = 0; i < onRing[k].size(); ++i) wanted[onRing[k][i]] = evenly(i, onRing[k].size());
    auto order = [&](std::vector<int>& nodes) {
        std::vector<std::pair<double, int>> keyed;
        for (int n : nodes) {
            // Its own angle counts too: two nodes that only follow each other would otherwise swap places.
            double sx = kOwnPull * std::cos(wanted[n]), sy = kOwnPull * std::sin(wanted[n]);
            for (int m : adjacent[n])
                if (m != centre) sx += std::cos(wanted[m]), sy += std::sin(wanted[m]);
            keyed.push_back({std::hypot(sx, sy) < 1e-9 ? wanted[n] : std::atan2(sy, sx), n});
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        double sx = 0, sy = 0;
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            nodes[i] = keyed[i].second;
            sx += std::cos(keyed[i].first - evenly(i, keyed.size()));
            sy += std::sin(keyed[i].first - evenly(i, keyed.size()));
        }
        const double turn = std::atan2(sy, sx);
        for (std::size_t i = 0; i < nodes.size(); ++i) wanted[nodes[i]] = evenly(i, nodes.size()) + turn;
    };
    const int rings = static_cast<int>(onRing.size());
    for (int sweep = 0; sweep < kOrderSweeps; ++sweep) {
        for (int k = 1; k < rings; ++k) order(onRing[k]);
        for (int k = rings - 1; k >= 1; --k) order(onRing[k]);
    }
    return wanted;
}

// One part on rings round its centre, a ring for each number of links from
// it. Each ring's nodes start in the order of a walk down the tree of
// first-found links, so that a node's followers sit together, and are then
// put in order by all their neighbours; each ring is turned so that its nodes
// stand about at the angles that order aimed at.
Box placeRoundCentre(const std::vector<int>& part, const LayoutGraph& graph, const Adjacency& adjacent, double leastGap,
                     double spacing, std::vector<Point>& centres) {
    std::vector<int> ring(graph.sizes.size(), -1), order;
    const int centre = centreOf(part, adjacent, ring);
    walkFrom(centre, adjacent, ring, order);
    // The tree of first-found links, and each ring's nodes in the order of a walk down it.
    std::vector<int> parent(graph.sizes.size(), -1);
    std::vector<std::vector<int>> followers(graph.sizes.size());
    for (int n : order)
        for (int m : adjacent[n])
            if (ring[m] == ring[n] + 1 && parent[m] < 0 && m != centre) {
                parent[m] = n;
                followers[n].push_back(m);
            }
    const int rings = ring[order.back()] + 1;
    std::vector<std::vector<int>> onRing(rings);
    std::vector<int> stack{centre};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        onRing[ring[n]].push_back(n);
        for (auto it = followers[n].rbegin(); it != followers[n].rend(); ++it) stack.push_back(*it);
    }
    const std::vector<double> wanted = orderByNeighbours(onRing, adjacent);
    // The lines each ring and each gap must let pass: through a ring between
    // its nodes, round a gap (the gap outside ring k is gap k), and the labels
    // that sit in a gap.
    std::vector<double> through(rings, 0), round(rings, 0), labels(rings, 0);
    for (const auto& l : graph.links) {
        if (ring[l.from] < 0) continue;
        const int lo = std::min(ring[l.from], ring[l.to]), hi = std::max(ring[l.from], ring[l.to]);
        for (int k = lo + 1; k < hi; ++k) through[k] += 1;
        const bool inTree = parent[l.from] == l.to || parent[l.to] == l.from;
        if (lo == hi) {
            round[lo] += 0.5;
            if (lo > 0) round[lo - 1] += 0.5;
            labels[lo] += 1;
        } else {
            if (!inTree) {
                round[lo] += 0.5;
                round[hi - 1] += 0.5;
            }
            labels[lo] += 1;
        }
    }
    std::vector<double> radius(rings, 0), widest(rings, 0);
    std::vector<int> place(graph.sizes.size(), -1);  // a node's place on its ring
    for (int k = 0; k < rings; ++k)
        for (std::size_t i = 0; i < onRing[k].size(); ++i) {
            widest[k] = std::max(widest[k], diameterOf(graph, onRing[k][i]));
            place[onRing[k][i]] = static_cast<int>(i);
        }
    centres[centre] = {0, 0};
    for (int k = 1; k < rings; ++k) {
        const std::vector<int>& nodes = onRing[k];
        double outward = leastGap * spacing + kLinePitch * kRoundShare * round[k - 1];
        if (labels[k - 1] > 0)
            outward += std::max(kLabelLength, labels[k - 1] * kLabelArea / (2 * std::numbers::pi * std::max(radius[k - 1], 1.0)));
        // A ring longer than the circle where it would start takes a band of a
        // few rings, its nodes on them in turn, so that the page does not grow
        // round a ring of empty room. Each ring of the band shares its circle
        // out by the room its own nodes need, and the room between two of its
        // nodes by the lines that pass it: those that pass the whole ring, and
        // those of the band's other rings that go in, out or across past it.
        auto betweenOn = [&](int bands) {
            std::vector<double> passing(bands, through[k]), count(bands, 0);
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                const int s = static_cast<int>(i % bands);
                count[s] += 1;
                for (int m : adjacent[nodes[i]]) {
                    int lo = s + 1, hi = bands;  // outward past the rings of the band outside it
                    if (ring[m] < k) hi = s, lo = 0;
                    if (ring[m] == k) {
                        const int t = static_cast<int>(static_cast<std::size_t>(place[m]) % bands);
                        if (place[m] <= static_cast<int>(i)) continue;  // once per line
                        lo = std::min(s, t) + 1, hi = std::max(s, t);
                    }
                    for (int r = lo; r < hi; ++r) passing[r] += 1;
                }
            }
            std::vector<double> between(bands);
            for (int r = 0; r < bands; ++r) between[r] = leastGap + kLinePitch * passing[r] / std::max(count[r], 1.0);
            return between;
        };
        auto longestRing = [&](const std::vector<double>& between) {
            const std::size_t bands = between.size();
            std::vector<double> arcs(bands, 0);
            for (std::size_t i = 0; i < nodes.size(); ++i) arcs[i % bands] += diameterOf(graph, nodes[i]) + between[i % bands];
            return *std::max_element(arcs.begin(), arcs.end());
        };
        const double first = radius[k - 1] + widest[k - 1] / 2 + outward + widest[k] / 2;
        // Nodes of neighbouring rings of the band may stand at one angle.
        const double step = widest[k] + leastGap + kLabelLength;
        auto innerOf = [&](const std::vector<double>& between) {
            return std::max(first, kChordSlack * longestRing(between) / (2 * std::numbers::pi));
        };
        std::vector<double> between = betweenOn(1);
        double inner = innerOf(between);
        for (int b = 2; b <= static_cast<int>(nodes.size()); ++b) {
            std::vector<double> wider = betweenOn(b);
            const double in = innerOf(wider);
            if (in + (b - 1) * step >= inner + static_cast<double>(between.size() - 1) * step) break;
            between = std::move(wider);
            inner = in;
        }
        const std::size_t bands = between.size();
        if (nodes.size() > 1) inner = std::max(inner, (widest[k] + *std::max_element(between.begin(), between.end())) / 2);
        radius[k] = inner + static_cast<double>(bands - 1) * step;
        // Evenly by each node's share of its ring, then turned towards the nodes they follow.
        std::vector<double> along(bands, 0), total(bands, 0), own;
        for (std::size_t i = 0; i < nodes.size(); ++i) total[i % bands] += diameterOf(graph, nodes[i]) + between[i % bands];
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const double arc = diameterOf(graph, nodes[i]) + between[i % bands];
            own.push_back(2 * std::numbers::pi * (along[i % bands] + arc / 2) / total[i % bands]);
            along[i % bands] += arc;
        }
        double sx = 0, sy = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            sx += std::cos(wanted[nodes[i]] - own[i]);
            sy += std::sin(wanted[nodes[i]] - own[i]);
        }
        const double turn = sx == 0 && sy == 0 ? 0 : std::atan2(sy, sx);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const double angle = own[i] + turn;
            const double r = inner + static_cast<double>(i % bands) * step;
            centres[nodes[i]] = {r * std::sin(angle), r * std::cos(angle)};
        }
    }
    return boxAround(part, graph, centres);
}

// The parts side by side in rows, left to right, a row about as wide as the
// whole is tall; each part was placed round (0, 0) with the given box.
void packInRows(const std::vector<std::vector<int>>& parts, const std::vector<Box>& boxes, double gap,
                std::vector<Point>& centres) {
    double area = 0;
    for (const Box& b : boxes) area += (b.width() + gap) * (b.height() + gap);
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
}

Adjacency adjacencyOf(const LayoutGraph& graph) {
    Adjacency adjacent(graph.sizes.size());
    for (const auto& l : graph.links) {
        adjacent[l.from].push_back(l.to);
        adjacent[l.to].push_back(l.from);
    }
    for (auto& a : adjacent) std::sort(a.begin(), a.end());
    return adjacent;
}

}  // namespace

std::vector<Point> placeOnCircles(const LayoutGraph& graph, double spacing, double leastGap) {
    std::vector<Point> centres(graph.sizes.size());
    const Adjacency adjacent = adjacencyOf(graph);
    double gap = std::max(kGap * spacing + kGap, leastGap);
    std::vector<std::vector<int>> parts = partsInWalkOrder(adjacent);
    std::vector<Box> boxes;
    for (const auto& part : parts) {
        placePart(part, graph, gap, centres);
        for (int n : part) centres[n] = {centres[n].x * kCircleRoom, centres[n].y * kCircleRoom};
        boxes.push_back(boxAround(part, graph, centres));
    }
    packInRows(parts, boxes, gap, centres);
    return centres;
}

std::vector<Point> placeOnRadialRings(const LayoutGraph& graph, double leastGap, double spacing) {
    std::vector<Point> centres(graph.sizes.size());
    const Adjacency adjacent = adjacencyOf(graph);
    std::vector<std::vector<int>> parts = partsInWalkOrder(adjacent);
    std::vector<Box> boxes;
    for (const auto& part : parts) boxes.push_back(placeRoundCentre(part, graph, adjacent, leastGap, spacing, centres));
    packInRows(parts, boxes, leastGap, centres);
    return centres;
}

}  // namespace qm::draw
