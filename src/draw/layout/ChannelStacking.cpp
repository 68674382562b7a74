#include "draw/layout/ChannelStacking.h"

#include "draw/layout/LevelCoordinates.h"

#include <algorithm>
#include <bit>
#include <limits>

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

// The highest top for label `i` below the things it meets before its
// `roomFrom` and `floor`, clear of those it meets from there on.
double topInRoom(const std::vector<Stacked>& items, const std::vector<double>& tops, std::size_t i, double labelDepth,
                 double floor) {
    const Stacked& s = items[i];
    std::vector<std::pair<double, double>> taken;  // tops the label cannot take: [from, to)
    floor = std::max(floor, kClear);
    for (std::size_t j = 0; j < i; ++j) {
        if (!meet(items[j], s)) continue;
        const double bottom = tops[j] + depthOf(items[j], labelDepth);
        const double apart = items[j].label ? kRowGap : kTrack + kRowGap;
        if (j < s.roomFrom) floor = std::max(floor, bottom + apart);
        else taken.push_back({tops[j] - apart - depthOf(s, labelDepth), bottom + apart});
    }
    std::sort(taken.begin(), taken.end());
    double top = floor;
    for (auto [from, to] : taken) {
        if (top <= from + kFits) break;
        top = std::max(top, to);
    }
    return top;
}

}  // namespace

namespace {

// The stacking of `items` in the order given (see stackAcross).
Stacking stackInOrder(const std::vector<Stacked>& items, double labelDepth, std::size_t settledFrom,
                      const std::vector<Overhang>& overhangs, StackingRoom* room) {
    // Cells between the ends of the items and of the room they keep.
    std::vector<double> ends;
    ends.reserve(6 * items.size());
    for (const Stacked& s : items) {
        for (bool label : {false, true}) {
            ends.push_back(s.lo - roomBetween(s.label, label));
            ends.push_back(s.hi + roomBetween(s.label, label));
        }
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
    // An item's own cells, and those within the room it keeps from things of a kind.
    auto cellsOf = [&](const Stacked& s) { return std::pair{cell(s.lo), cell(s.hi)}; };
    auto near = [&](const Stacked& s, bool label) {
        return std::pair{cell(s.lo - roomBetween(s.label, label)), cell(s.hi + roomBetween(s.label, label))};
    };
    // An overhang's cells with the room a line keeps from a shape either side.
    auto cellsAround = [&](const Overhang& o) { return std::pair{cell(o.lo - kClear), cell(o.hi + kClear)}; };
    auto bottomOf = [&](const Stacked& s, double top) { return top + depthOf(s, labelDepth); };
    // The room between two things, one above the other.
    auto gap = [](bool oneIsLabel, bool oneIsLine) { return (oneIsLine ? kTrack : 0) + (oneIsLabel ? kRowGap : 0); };

    Stacking stacking;
    stacking.tops.resize(items.size());
    stacking.inRoom.assign(items.size(), false);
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
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Stacked& s = items[i];
        const auto [first, end] = cellsOf(s);
        const auto [nearLine, endLine] = near(s, false);
        const auto [nearLabel, endLabel] = near(s, true);
        double top = kClear + (s.label ? 0 : kTrack);
        top = std::max(top, lines.most(nearLine, endLine) + gap(s.label, true));
        top = std::max(top, labels.most(nearLabel, endLabel) + gap(true, !s.label));
        top = std::max(top, hanging.most(first, end) + kClear);
        if (s.label && s.roomFrom < i) {
            const double inRoom = topInRoom(items, stacking.tops, i, labelDepth, hanging.most(first, end) + kClear);
            stacking.inRoom[i] = inRoom < top;
            top = std::min(top, inRoom);
        }
        stacking.tops[i] = top;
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
    // The things that settle, the last first, down to the lower edge or to
    // the things after them that they meet, and the overhangs from below.
    // The trees of lines and labels are done with and hold from here on the
    // highest tops below, negated.
    MostOver& labelsBelow = labels;
    MostOver& linesBelow = lines;
    labelsBelow.clear();
    linesBelow.clear();
    for (const Overhang& o : overhangs) {
        if (!o.fromLower) continue;
        const auto [first, end] = cellsAround(o);
        labelsBelow.raise(first, end, o.depth - stacking.depth);
    }
    for (std::size_t i = items.size(); i-- > 0;) {
        const Stacked& s = items[i];
        const auto [first, end] = cellsOf(s);
        if ((s.settles || (s.label && i >= settledFrom)) && !stacking.inRoom[i]) {
            const auto [nearLine, endLine] = near(s, false);
            const auto [nearLabel, endLabel] = near(s, true);
            const double deep = depthOf(s, labelDepth);
            double top = stacking.depth - kClear - (s.label ? deep : kTrack);
            top = std::min(top, -labelsBelow.most(nearLabel, endLabel) - gap(true, !s.label) - deep);
            top = std::min(top, -linesBelow.most(nearLine, endLine) - gap(s.label, true) - deep);
            stacking.tops[i] = std::max(stacking.tops[i], top);
        }
        (s.label ? labelsBelow : linesBelow).raise(first, end, -stacking.tops[i]);
    }
    return stacking;
}

}  // namespace

Stacking stackAcross(const std::vector<Stacked>& items, double labelDepth, std::size_t settledFrom,
                     const std::vector<Overhang>& overhangs, StackingRoom* room) {
    Stacking inOrder = stackInOrder(items, labelDepth, settledFrom, overhangs, room);
    // Each label that lets lines pass moves to just before the item it lets pass no more.
    const std::size_t n = items.size();
    std::vector<std::pair<std::size_t, bool>> place(n);  // (before which item, a label moved there)
    bool moves = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t until = std::min({items[i].passedUntil, n, settledFrom});  // never among the settled ones
        const bool passed = items[i].label && until > i + 1;
        place[i] = {passed ? until : i, !passed};
        moves = moves || passed;
    }
    if (!moves) return inOrder;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return place[a] < place[b]; });
    std::vector<std::size_t> at(n);  // by item: its place in the new order
    for (std::size_t i = 0; i < n; ++i) at[order[i]] = i;
    // The first place of the items from each one on: the items before an
    // item's room, and the settling ones, stay those they were.
    std::vector<std::size_t> firstFrom(n + 1, n);
    for (std::size_t i = n; i-- > 0;) firstFrom[i] = std::min(firstFrom[i + 1], at[i]);
    std::vector<Stacked> moved;
    moved.reserve(n);
    for (std::size_t i : order) {
        moved.push_back(items[i]);
        if (moved.back().roomFrom < n) moved.back().roomFrom = firstFrom[moved.back().roomFrom];
    }
    const Stacking passing = stackInOrder(moved, labelDepth, settledFrom < n ? firstFrom[settledFrom] : settledFrom, overhangs, room);
    if (passing.depth >= inOrder.depth) return inOrder;
    Stacking stacking;
    stacking.depth = passing.depth;
    stacking.tops.resize(n);
    stacking.inRoom.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        stacking.tops[i] = passing.tops[at[i]];
        stacking.inRoom[i] = passing.inRoom[at[i]];
    }
    return stacking;
}

std::vector<int> firstBandsFree(const std::vector<BandedLabel>& labels, std::vector<Descent> descents, double margin) {
    std::sort(descents.begin(), descents.end(), [](const Descent& a, const Descent& b) { return a.at < b.at; });
    std::vector<int> bands;
    bands.reserve(labels.size());
    for (const BandedLabel& label : labels) {
        int band = label.belowOwn && label.ownTrack >= 0 ? label.ownTrack + 1 : 0;
        auto it = std::lower_bound(descents.begin(), descents.end(), label.lo - margin,
                                   [](const Descent& d, double p) { return d.at < p; });
        for (; it != descents.end() && it->at < label.hi + margin; ++it)
            if (it->link != label.link && it->track < label.band) band = std::max(band, it->track + 1);
        bands.push_back(std::min(band, label.band));
    }
    return bands;
}

}  // namespace qm::draw::levelled
