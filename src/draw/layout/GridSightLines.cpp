#include "draw/layout/GridRouting.h"

#include <numbers>

namespace qm::draw::grid {

namespace {

constexpr double kSightGrow = 0.03;   // a cut corner keeps at least this far from any shape
constexpr std::size_t kStopsLooked = 32;  // cells that stopped sight lines before, the latest, that a line is tried on first
constexpr double kTouching = 0.01;    // lines along one another for less than this only touch

// The sectors that hold every line nearly parallel to the direction (ux,
// uy): less than `spread` (radians) from it either way.
std::uint16_t sectorsAlike(double ux, double uy, double spread) {
    constexpr double kWidth = std::numbers::pi / kSectors;
    double angle = std::atan2(uy, ux);
    if (angle < 0) angle += std::numbers::pi;
    const int first = static_cast<int>(std::floor((angle - spread) / kWidth)), last = static_cast<int>(std::floor((angle + spread) / kWidth));
    unsigned bits = 0;
    for (int s = first; s <= last; ++s) bits |= 1u << ((s + kSectors) % kSectors);
    return static_cast<std::uint16_t>(bits);
}

}  // namespace

// Whether nothing but free room lies on the straight line between two cell
// centres, the cells of a path `sight` tells of.
bool Router::clearSight(int from, int to, PathSight& sight) const {
    const Point a = centreOf(from), b = centreOf(to);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (cell_ / 4))));
    const int di = to % nx_ - from % nx_, dj = to / nx_ - from / nx_;
    // A line along one of the eight directions must not run along a taken stretch.
    const bool aligned = di == 0 || dj == 0 || std::abs(di) == std::abs(dj);
    if (aligned) {
        const int n = std::max(std::abs(di), std::abs(dj));
        const int d = directionBetween(from, from + (dj / std::max(1, n)) * nx_ + di / std::max(1, n));
        int cell = from;
        for (int k = 0; k < n; ++k) {
            if (edgeTaken(cell, d)) return false;
            cell += kDy[d] * nx_ + kDx[d];
        }
    }
    const std::uint16_t alike = length > 0 && (!aligned || directions_ == 8) ? sectorsAlike(ux, uy, alikeSpread_) : 0;
    const std::uint32_t alikeWide = widesOf(alike);
    const SampledLine line(a, b, steps, grid());
    // Most lines that stop, stop on a cell that stopped one of the last few before (mostly
    // from the same corner): its few points are looked at first.
    const int fromI = from % nx_, toI = to % nx_, fromJ = from / nx_, toJ = to / nx_;
    const int left = std::min(fromI, toI), right = std::max(fromI, toI), bottom = std::min(fromJ, toJ), top = std::max(fromJ, toJ);
    const std::size_t looked = std::min(sight.stops.size(), kStopsLooked);
    for (auto it = sight.stops.rbegin(); it != sight.stops.rbegin() + static_cast<std::ptrdiff_t>(looked); ++it) {
        const SightStop& stop = *it;
        const int i = stop.cell % nx_, j = stop.cell / nx_;
        if (i < left || i > right || j < bottom || j > top) continue;
        if (!stop.atEnds && (stop.cell == from || stop.cell == to)) continue;
        if (line.passes(i, j)) return false;
    }
    auto stopAt = [&](int cell, bool atEnds) {
        sight.stops.push_back({cell, atEnds});
        return false;
    };
    // Points a quarter cell apart, taken cell by cell: what lies in a cell is looked at once,
    // and only the points in a cell beside a shape are looked at one by one. The other
    // routes' lines through a cell are looked at as the walk passes it: a line that runs
    // along one stops there rather than at the end of a walk that was in vain.
    for (CellRun run = line.firstRun();; run = line.nextRun(run)) {
        const int i = run.column, j = run.row;
        if (i < 0 || j < 0 || i >= nx_ || j >= ny_) return false;
        const int cell = cellAt(i, j);
        const std::uint16_t meets = meets_[meetsAt(i, j)];
        if (meets & kBlockedMeet) return stopAt(cell, true);
        const bool end = cell == from || cell == to;
        // Nor through a cell where another route turns: the line would run along its rounded corner.
        if ((meets & kCornerMeet) && !end) return stopAt(cell, false);
        // Nor through another route's arrowhead.
        if ((meets & kArrowMeet) && !end) return stopAt(cell, false);
        // Nor along a side of the path's own shapes, past their ports: the line would run along the card it meets.
        if ((meets & kPortMeet) && !end)
            if (const int owner = portOwnerOf(cell); owner == sight.from || owner == sight.to) return stopAt(cell, false);
        // Nor through a label the cells went round; the cells it passes anyway may be cut.
        if ((meets & kLabelledMeet) && !end && !std::binary_search(sight.labelled.begin(), sight.labelled.end(), cell))
            return stopAt(cell, false);
        // The shapes of the blocked cells beside it, which no point in the cell may come near.
        std::array<int, 4> beside;
        int besides = 0;
        for (int k = 0; k < (meets & kBesideBlockedMeet ? 4 : 0); ++k) {
            const int ci = i + kDx[k], cj = j + kDy[k];
            if (ci < 0 || cj < 0 || ci >= nx_ || cj >= ny_) return stopAt(cell, true);
            if (!(meets_[meetsAt(ci, cj)] & kBlockedMeet)) continue;
            const int owner = blockerOf(cellAt(ci, cj));
            if (owner == -2) return stopAt(cell, true);
            beside[besides++] = owner;
        }
        for (int k = 0; k < besides; ++k) {
            const Box& box = boxes_[beside[k]];
            for (int q = run.first; q < run.end; ++q) {
                const Point p = line.at(q);
                if (p.x > box.left - kSightGrow && p.x < box.right + kSightGrow && p.y > box.bottom - kSightGrow &&
                    p.y < box.top + kSightGrow)
                    return false;
            }
        }
        if (alike && onTakenLine(meetsAt(i, j), alike, alikeWide, a, length, ux, uy)) return false;
        if (run.end > steps) break;
    }
    return true;
}

// Whether a line of another route through the cell runs along the line
// from a, `length` long in the direction (ux, uy) (nearly parallel and
// close): a rounded corner there would be drawn along it.
// `at` is the cell's place in the tiles, `alike` the sectors of lines
// near enough parallel to the line (sectorsAlike), `wide` the wide ones
// that hold them, as the bits of slantsAt_ (widesOf).
bool Router::onTakenLine(int at, std::uint16_t alike, std::uint32_t wide, Point a, double length, double ux, double uy) const {
    if (slantsAt_.empty() || !(slantsAt_[at] & wide)) return false;
    for (std::uint32_t k = slantsAt_[at] & kPassNumber; k != 0; k = pass(k).next) {
        const SlantPass& p = pass(k);
        if (!((alike >> p.sector) & 1)) continue;
        const auto [c, d, vl, alive] = slants_[p.id];
        if (!alive) continue;
        if (vl < 1e-9 || std::abs(ux * (d.y - c.y) - uy * (d.x - c.x)) / vl > kNearlyParallel) continue;
        auto off = [&](Point p) { return (p.x - a.x) * uy - (p.y - a.y) * ux; };
        auto along = [&](Point p) { return (p.x - a.x) * ux + (p.y - a.y) * uy; };
        const double ac = along(c), ad = along(d);
        const double lo = std::max(0.0, std::min(ac, ad)), hi = std::min(length, std::max(ac, ad));
        if (hi - lo <= kTouching || std::abs(ad - ac) < 1e-9) continue;
        // How far the other line keeps from this one where both run side by side; 0 where they cross.
        auto offAt = [&](double x) {
            const double f = (x - ac) / (ad - ac);
            return off({c.x + f * (d.x - c.x), c.y + f * (d.y - c.y)});
        };
        const double o1 = offAt(lo), o2 = offAt(hi);
        const double nearest = o1 * o2 <= 0 ? 0 : std::min(std::abs(o1), std::abs(o2));
        if (nearest < kLinesApart) return true;
    }
    return false;
}

// The cells where a straight route bends: from each, the furthest cell of
// the path it can see.
std::vector<int> Router::cutCorners(const std::vector<int>& cells, int from, int to) const {
    std::vector<int> kept{0};
    // Cells under labels that the path passes anyway: a line cut across them loses nothing.
    PathSight sight;
    sight.from = from;
    sight.to = to;
    for (int c : cells)
        if (cells_[c].labelled) sight.labelled.push_back(c);
    std::sort(sight.labelled.begin(), sight.labelled.end());
    auto sees = [&](std::size_t a, std::size_t b) { return clearSight(cells[a], cells[b], sight); };
    std::size_t at = 0;
    while (at + 1 < cells.size()) {
        std::size_t lo = at + 1, hi = cells.size() - 1;
        // Two routes turning in one cell would draw their rounded corners over each other.
        // A corner rounded where another route passes would run along that route's line.
        auto canTurnAt = [&](std::size_t k) { return k + 1 == cells.size() || (!cells_[cells[k]].corner && !cells_[cells[k]].crossed); };
        if (!sees(at, hi)) {
            // The furthest seen, looking in halves: good enough, and always a clear line.
            while (lo < hi) {
                const std::size_t mid = (lo + hi + 1) / 2;
                if (canTurnAt(mid) && sees(at, mid)) lo = mid;
                else hi = mid - 1;
            }
        } else {
            lo = hi;
        }
        at = lo;
        kept.push_back(static_cast<int>(at));
    }
    return kept;
}

}  // namespace qm::draw::grid
