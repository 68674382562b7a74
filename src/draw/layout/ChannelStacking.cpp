#include "draw/layout/ChannelStacking.h"

#include "draw/layout/LevelCoordinates.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <queue>

namespace qm::draw::levelled {

namespace {

// The room kept along the level between things that lie side by side: lines
// on one depth a track apart, as on one track; a line no nearer a label
// than reads as passing it; labels a row's gap apart, as in one row.
constexpr double kLineFromLabel = 0.15;
double roomBetween(bool aIsLabel, bool bIsLabel) {
    return aIsLabel != bIsLabel ? kLineFromLabel : aIsLabel ? kRowGap : kTrack;
}
constexpr double kNone = -std::numeric_limits<double>::infinity();
constexpr double kFits = 1e-9;  // a room that holds a label just, in spite of rounding

// The most of the values raised over any stretch of a range of cells: a
// tree over the cells, in room the caller keeps.
class MostOver {
public:
    // The room for a tree over `cells` cells.
    static std::size_t roomFor(std::size_t cells) { return 2 * leavesFor(cells); }
    MostOver(std::size_t cells, double* whole, double* part) : size_(leavesFor(cells)), whole_(whole), part_(part) { clear(); }
    void clear() {
        std::fill(whole_, whole_ + 2 * size_, kNone);
        std::fill(part_, part_ + 2 * size_, kNone);
    }
    double most(std::size_t first, std::size_t end) const { return most(1, 0, size_, first, end); }
    void raise(std::size_t first, std::size_t end, double value) { raise(1, 0, size_, first, end, value); }

private:
    static std::size_t leavesFor(std::size_t cells) { return std::bit_ceil(std::max<std::size_t>(cells, 1)); }
    double most(std::size_t node, std::size_t lo, std::size_t hi, std::size_t first, std::size_t end) const {
        if (end <= lo || hi <= first) return kNone;
        if (first <= lo && hi <= end) return part_[node];
        const std::size_t mid = (lo + hi) / 2;
        return std::max({whole_[node], most(2 * node, lo, mid, first, end), most(2 * node + 1, mid, hi, first, end)});
    }
    void raise(std::size_t node, std::size_t lo, std::size_t hi, std::size_t first, std::size_t end, double value) {
        if (end <= lo || hi <= first) return;
        part_[node] = std::max(part_[node], value);
        if (first <= lo && hi <= end) {
            whole_[node] = std::max(whole_[node], value);
            return;
        }
        const std::size_t mid = (lo + hi) / 2;
        raise(2 * node, lo, mid, first, end, value);
        raise(2 * node + 1, mid, hi, first, end, value);
    }
    std::size_t size_;
    double* whole_;  // raised over the node's whole range
    double* part_;   // raised anywhere in it
};

// Whether two things lie near enough along the level to keep apart across it.
bool meet(const Stacked& a, const Stacked& b) {
    const double room = roomBetween(a.label, b.label);
    return a.lo - room < b.hi && b.lo - room < a.hi;
}

// How deep an item lies across the channel.
double depthOf(const Stacked& s, double labelDepth) {
    return !s.label ? 0.0 : s.depth > 0 ? s.depth : labelDepth;
}

// The highest top for item `i` at or below `floor`, clear of the things
// placed before it that it meets (`placed`, with their tops).
double firstRoom(const std::vector<Stacked>& items, const std::vector<double>& tops, const std::vector<std::size_t>& placed,
                 std::size_t i, double labelDepth, double floor) {
    const Stacked& s = items[i];
    std::vector<std::pair<double, double>> taken;  // tops the item cannot take: [from, to)
    for (std::size_t j : placed) {
        if (!meet(items[j], s)) continue;
        const double apart = (items[j].label && s.label ? 0 : kTrack) + (items[j].label || s.label ? kRowGap : 0);
        taken.push_back({tops[j] - apart - depthOf(s, labelDepth), tops[j] + depthOf(items[j], labelDepth) + apart});
    }
    std::sort(taken.begin(), taken.end());
    double top = floor;
    for (auto [from, to] : taken) {
        if (top <= from + kFits) break;
        top = std::max(top, to);
    }
    return top;
}

// The stacking of `items` in the order given (see stackAcross).
Stacking stackInOrder(const std::vector<Stacked>& items, double labelDepth, std::size_t settledFrom,
                      const std::vector<std::pair<std::size_t, std::size_t>>& kept, const std::vector<Overhang>& overhangs,
                      StackingRoom* room, double deepAtLeast) {
    // Cells between the ends of the items and of the room they keep.
    std::vector<double> ends;
    ends.reserve(2 * items.size() + 2 * overhangs.size());
    for (const Stacked& s : items) {
        ends.push_back(s.lo);
        ends.push_back(s.hi);
    }
    for (const Overhang& o : overhangs) {
        ends.push_back(o.lo - kClear);
        ends.push_back(o.hi + kClear);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    auto cell = [&](double p) { return static_cast<std::size_t>(std::lower_bound(ends.begin(), ends.end(), p) - ends.begin()); };
    // An item's own cells.
    auto cellsOf = [&](const Stacked& s) { return std::pair{cell(s.lo), cell(s.hi)}; };
    // An overhang's cells with the room a line keeps from a shape either side.
    auto cellsAround = [&](const Overhang& o) { return std::pair{cell(o.lo - kClear), cell(o.hi + kClear)}; };
    auto bottomOf = [&](const Stacked& s, double top) { return top + depthOf(s, labelDepth); };
    // The room between two things, one above the other.
    auto gap = [](bool oneIsLabel, bool oneIsLine) { return (oneIsLine ? kTrack : 0) + (oneIsLabel ? kRowGap : 0); };

    Stacking stacking;
    stacking.tops.resize(items.size());
    // Three trees, for lines, labels and overhangs, in room kept by the caller where it can.
    StackingRoom own;
    std::vector<double>& cells = (room ? *room : own).cells;
    const std::size_t tree = MostOver::roomFor(ends.size());
    if (cells.size() < 6 * tree) cells.resize(6 * tree);
    auto treeAt = [&](std::size_t i) { return MostOver(ends.size(), &cells[2 * i * tree], &cells[(2 * i + 1) * tree]); };
    MostOver lines = treeAt(0), labels = treeAt(1);  // the lowest bottoms so far
    MostOver hanging = treeAt(2);                    // the bottoms of the overhangs from the upper level
    stacking.depth = kClear + kTrack + kClear;
    for (const Overhang& o : overhangs) {
        if (o.fromLower) continue;
        const auto [first, end] = cellsAround(o);
        hanging.raise(first, end, o.depth);
        stacking.depth = std::max(stacking.depth, o.depth + kClear);
    }
    // The things each item keeps below, and the items placed so far.
    std::vector<std::vector<std::size_t>> keptAbove(items.size());
    for (auto [above, below] : kept) keptAbove[below].push_back(above);
    std::vector<std::size_t> placed;
    placed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Stacked& s = items[i];
        const auto [first, end] = cellsOf(s);
        double floor = std::max(kClear + (s.label ? 0 : kTrack), hanging.most(first, end) + kClear);
        for (std::size_t j : keptAbove[i])
            if (meet(items[j], s))
                floor = std::max(floor, bottomOf(items[j], stacking.tops[j]) + gap(items[j].label || s.label, !items[j].label || !s.label));
        const double top = firstRoom(items, stacking.tops, placed, i, labelDepth, floor);
        stacking.tops[i] = top;
        placed.push_back(i);
        (s.label ? labels : lines).raise(first, end, bottomOf(s, top));
        stacking.depth = std::max(stacking.depth, bottomOf(s, top) + (s.label ? 0 : kTrack) + kClear);
    }
    // An overhang from the lower level below everything it meets along the level.
    for (const Overhang& o : overhangs) {
        if (!o.fromLower) continue;
        const auto [first, end] = cellsAround(o);
        const double over = std::max({0.0, lines.most(first, end), labels.most(first, end), hanging.most(first, end)});
        stacking.depth = std::max(stacking.depth, over + kClear + o.depth);
    }
    // The things that settle, the lowest first, down to the lower edge of
    // the channel as deep as it is, or to the things they must lie above
    // and the overhangs from below. On the way they pass below the things
    // they may lie either way round with, into the lowest room left between
    // those placed for good: a line into a member there then turns near its
    // card, not above every long line that passes the card and stays high.
    const double needed = stacking.depth;
    stacking.depth = std::max(needed, deepAtLeast);
    std::vector<std::vector<std::size_t>> keptBelow(items.size());
    for (auto [above, below] : kept) keptBelow[above].push_back(below);
    std::vector<std::size_t> fromTop(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) fromTop[i] = i;
    std::stable_sort(fromTop.begin(), fromTop.end(), [&](std::size_t a, std::size_t b) { return stacking.tops[a] < stacking.tops[b]; });
    std::vector<std::size_t> done;  // placed for good, from the lowest up
    done.reserve(items.size());
    std::vector<std::pair<double, double>> taken;
    for (std::size_t at = items.size(); at-- > 0;) {
        const std::size_t i = fromTop[at];
        const Stacked& s = items[i];
        if (s.settles || (s.label && i >= settledFrom)) {
            const double deep = depthOf(s, labelDepth);
            double lowest = stacking.depth - kClear - (s.label ? deep : kTrack);
            for (std::size_t j : keptBelow[i])
                if (meet(items[j], s)) lowest = std::min(lowest, stacking.tops[j] - gap(items[j].label || s.label, !items[j].label || !s.label) - deep);
            // Tops the item cannot take: [from, to), as for the first room.
            taken.clear();
            for (std::size_t j : done) {
                if (!meet(items[j], s)) continue;
                const double apart = gap(items[j].label || s.label, !items[j].label || !s.label);
                taken.push_back({stacking.tops[j] - apart - deep, stacking.tops[j] + depthOf(items[j], labelDepth) + apart});
            }
            for (const Overhang& o : overhangs)
                if (o.fromLower && s.lo - kClear < o.hi + kClear && o.lo - kClear < s.hi + kClear)
                    taken.push_back({stacking.depth - o.depth - gap(true, !s.label) - deep, stacking.depth});
            std::sort(taken.begin(), taken.end(), [](auto& a, auto& b) { return a.second > b.second; });
            double top = lowest;
            for (auto [from, to] : taken) {
                if (top >= to - kFits) break;
                if (top > from + kFits) top = from;
            }
            stacking.tops[i] = std::max(stacking.tops[i], top);
        }
        done.push_back(i);
    }
    stacking.depth = needed;
    return stacking;
}

// The stacking of `items`, whose order keeps every pair of `kept` (see stackAcross).
Stacking stackKept(const std::vector<Stacked>& items, double labelDepth, std::size_t settledFrom,
                   const std::vector<std::pair<std::size_t, std::size_t>>& kept, const std::vector<Overhang>& overhangs,
                   StackingRoom* room, double deepAtLeast) {
    Stacking inOrder = stackInOrder(items, labelDepth, settledFrom, kept, overhangs, room, deepAtLeast);
    // Each label at its owner's end also goes just before the first thing
    // it must lie above, after the lines it need not: where it came first it
    // took the room nearest the upper edge, and a long line that came after
    // it had to pass below it. A name at its arrowhead keeps its place.
    const std::size_t n = items.size();
    std::vector<std::pair<std::size_t, bool>> place(n);  // (before which item, not a label moved there)
    for (std::size_t i = 0; i < n; ++i) place[i] = {i, true};
    bool moves = false;
    for (auto [above, below] : kept) {
        if (!items[above].atOwner || above >= settledFrom || !meet(items[above], items[below])) continue;
        const std::size_t until = place[above].second ? settledFrom : place[above].first;
        if (below < until) place[above] = {below, false};
    }
    for (std::size_t i = 0; i < n && i < settledFrom; ++i) {
        if (!items[i].atOwner) continue;
        if (place[i].second) place[i] = {settledFrom, false};
        moves = moves || place[i].first > i + 1;
    }
    if (!moves) return inOrder;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return place[a] < place[b]; });
    std::vector<std::size_t> at(n);  // by item: its place in the new order
    for (std::size_t i = 0; i < n; ++i) at[order[i]] = i;
    std::vector<Stacked> moved;
    moved.reserve(n);
    for (std::size_t i : order) moved.push_back(items[i]);
    std::vector<std::pair<std::size_t, std::size_t>> keptMoved;
    keptMoved.reserve(kept.size());
    for (auto [above, below] : kept) keptMoved.push_back({at[above], at[below]});
    const Stacking late = stackInOrder(moved, labelDepth, settledFrom, keptMoved, overhangs, room, deepAtLeast);
    if (late.depth >= inOrder.depth) return inOrder;
    Stacking stacking;
    stacking.depth = late.depth;
    stacking.tops.resize(n);
    for (std::size_t i = 0; i < n; ++i) stacking.tops[i] = late.tops[at[i]];
    return stacking;
}

}  // namespace

Stacking stackAcross(const std::vector<Stacked>& items, double labelDepth, std::size_t settledFrom,
                     const std::vector<std::pair<std::size_t, std::size_t>>& kept, const std::vector<Overhang>& overhangs,
                     StackingRoom* room, double deepAtLeast) {
    if (std::none_of(kept.begin(), kept.end(), [](auto pair) { return pair.first > pair.second; }))
        return stackKept(items, labelDepth, settledFrom, kept, overhangs, room, deepAtLeast);
    // The order nearest theirs that keeps every pair, the settled items last.
    const std::size_t n = items.size();
    std::vector<std::vector<std::size_t>> after(n);
    std::vector<int> waits(n, 0);
    for (auto [above, below] : kept) {
        after[above].push_back(below);
        ++waits[below];
    }
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t i = 0; i < n; ++i)
        if (waits[i] == 0) ready.push(i);
    std::vector<std::size_t> order;
    order.reserve(n);
    while (!ready.empty()) {
        order.push_back(ready.top());
        ready.pop();
        for (std::size_t b : after[order.back()])
            if (--waits[b] == 0) ready.push(b);
    }
    const bool settledLast = order.size() == n && std::all_of(order.begin() + static_cast<std::ptrdiff_t>(std::min(n, settledFrom)), order.end(),
                                                              [&](std::size_t i) { return i >= settledFrom; });
    if (!settledLast) {
        // The pairs go round in a circle: each keeps the items' order instead.
        std::vector<std::pair<std::size_t, std::size_t>> inOrder;
        inOrder.reserve(kept.size());
        for (auto [above, below] : kept) inOrder.push_back(std::minmax(above, below));
        return stackKept(items, labelDepth, settledFrom, inOrder, overhangs, room, deepAtLeast);
    }
    std::vector<std::size_t> at(n);  // by item: its place in the order
    std::vector<Stacked> ordered;
    ordered.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        at[order[i]] = i;
        ordered.push_back(items[order[i]]);
    }
    std::vector<std::pair<std::size_t, std::size_t>> keptThere;
    keptThere.reserve(kept.size());
    for (auto [above, below] : kept) keptThere.push_back({at[above], at[below]});
    const Stacking there = stackKept(ordered, labelDepth, settledFrom, keptThere, overhangs, room, deepAtLeast);
    Stacking stacking;
    stacking.depth = there.depth;
    stacking.tops.resize(n);
    for (std::size_t i = 0; i < n; ++i) stacking.tops[i] = there.tops[at[i]];
    return stacking;
}

}  // namespace qm::draw::levelled
