#include "draw/layout/GridRouting.h"

#include <bit>
#include <numbers>

namespace qm::draw::grid {

namespace {

constexpr double kNearBorder = 1e-9;  // inches from a cell's border within which rounding could err

// Which of the four ways the line runs nearest: a route stepping from cell
// to cell that way through cells the line passes would run along it.
int wayOf(double dx, double dy) {
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += std::numbers::pi;
    const int eighth = static_cast<int>(std::lround(angle / (std::numbers::pi / 4))) % 4;  // 0 across, 1 rising, 2 up, 3 falling
    constexpr int kWay[4] = {0, 2, 1, 3};
    return kWay[eighth];
}

// Which of the sectors a line's direction (either way along it) lies in.
int sectorOf(double dx, double dy) {
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += std::numbers::pi;
    return std::min(kSectors - 1, static_cast<int>(angle / (std::numbers::pi / kSectors)));
}

}  // namespace

void Router::release(Taken& t) {
    for (std::size_t k = 1; k < t.corners.size(); ++k) markLine(t, t.corners[k - 1], t.corners[k], -1);
    for (int c : t.corners) turn(c, -1);
    if (t.corners.size() == 1) cross(t.corners.front(), -1);
    for (int id : t.slants) slants_[id].alive = false;
    if (t.source >= 0) --ports_[t.source].used, endAt(t.source, -1, false);
    if (t.target >= 0) --ports_[t.target].used, endAt(t.target, -1, true);
}

// One route more or fewer runs along the stretch from `cell` in direction d.
void Router::markStretch(int cell, int d, int delta) {
    auto [c, bit] = edgeOf(cell, d);
    cells_[c].edges[bit] += delta;
    counted(c, 1u << (kStretchMeets + bit), cells_[c].edges[bit]);
    changed(c, bit);
}

// One straight line more or fewer runs through the cell the way given (of four).
void Router::markAlong(int cell, int way, int delta) {
    Cell& c = cells_[cell];
    const int count = recount(alongOf(c, way), kMostAlong, countKey(cell, 2 + way), delta);
    c.along = static_cast<std::uint16_t>((c.along & ~(kMostAlong << (4 * way))) | count << (4 * way));
    counted(cell, 1u << (kAlongMeets + way), count);
    changed(cell, way);
}

// A stretch or line of cell `cell` came or went, by its way (across, up,
// then the two slants, as the bits of its stretches). The room between
// blocks counts only lines across and up. Told once the whole line is
// marked (stepsChanged): a line changes its cells' stretches and lines
// one after the other, and the steps between them would be worked out
// again for each.
void Router::changed(int cell, int way) {
    if (way <= 1) changedCells_[way].push_back(cell);
}

// Tells the corridor and the free steps what the cells changed since
// last time now hold: every step that reads a changed cell's stretch or
// line that way, once. Those are the steps from it, from the cell before
// it (into it), and from the cell after it back over it.
void Router::stepsChanged() {
    for (int way = 0; way < 2; ++way) {
        std::vector<int>& cells = changedCells_[way];
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        const int before = way == 0 ? 1 : nx_;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const int cell = cells[k];
            const int i = cell % nx_, j = cell / nx_;
            corridor_.forget(i, j);
            // The step into the cell is the step from the one before, if that changed too.
            const bool beforeChanged = way == 0 ? k > 0 && cells[k - 1] == cell - 1
                                                : std::binary_search(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(k), cell - before);
            if (way == 0) {
                if (!beforeChanged) stepChanged(i - 1, j, 0);
                stepChanged(i, j, 0);
                stepChanged(i + 1, j, 2);
            } else {
                if (!beforeChanged) stepChanged(i, j - 1, 1);
                stepChanged(i, j, 1);
                stepChanged(i, j + 1, 3);
            }
        }
        cells.clear();
    }
}

// Whether a line can leave cell (i, j) in direction d (east, north, west,
// south) on a stretch of its own: the next cell on the grid, neither
// blocked, the stretch free, no line running that way through the next.
bool Router::freeStep(int i, int j, int d) const {
    const int ni = i + kDx[d], nj = j + kDy[d];
    if (ni < 0 || nj < 0 || ni >= nx_ || nj >= ny_) return false;
    const std::uint16_t from = meets_[meetsAt(i, j)], to = meets_[meetsAt(ni, nj)];
    return !((from | to) & kBlockedMeet) && !runsAlong(from, to, d);
}

// Tells the kept free steps what the step from cell (i, j) in direction d is now.
void Router::stepChanged(int i, int j, int d) {
    if (i >= 0 && j >= 0 && i < nx_ && j < ny_) freeSteps_.set(i, j, d, freeStep(i, j, d));
}

// Takes (delta 1) or gives back (-1) the stretches and cells the line
// between two cell centres of route t runs along and through; a line
// taken that is slanted, or any of a straight route, joins the lines
// that later sight lines keep off.
void Router::markLine(Taken& t, int from, int to, int delta) {
    markCells(t, from, to, delta);
    stepsChanged();
}

void Router::markCells(Taken& t, int from, int to, int delta) {
    const int di = to % nx_ - from % nx_, dj = to / nx_ - from / nx_;
    const int n = std::max(std::abs(di), std::abs(dj));
    if (n == 0) return;
    const bool aligned = di == 0 || dj == 0 || std::abs(di) == std::abs(dj);
    if (aligned) {
        const int d = directionBetween(from, from + (dj / n) * nx_ + di / n);
        int cell = from;
        for (int k = 0; k < n; ++k) {
            markStretch(cell, d, delta);
            cross(cell, delta);
            cell += kDy[d] * nx_ + kDx[d];
        }
        cross(cell, delta);
        // Right-angle routes meet only at right angles or on one line, which the stretches tell.
        if (directions_ == 4) return;
    }
    const Point a = centreOf(from), b = centreOf(to);
    const int id = static_cast<int>(slants_.size());
    if (delta > 0) {
        if (slantsAt_.empty()) slantsAt_ = ZeroedArray<std::uint32_t>(meets_.size());
        slants_.push_back({a, b, std::hypot(b.x - a.x, b.y - a.y), true});
        t.slants.push_back(id);
    }
    const int steps = 4 * n;
    const int way = wayOf(b.x - a.x, b.y - a.y);
    const int sector = sectorOf(b.x - a.x, b.y - a.y);
    // The cells its points a quarter cell apart pass, and the neighbours a point passes
    // less than the least room away from: a line there runs alike too.
    const SampledLine line(a, b, steps, grid());
    LineWindow& window = window_;
    window.cover(std::min(from % nx_, to % nx_) - 1, std::min(from / nx_, to / nx_) - 1, std::abs(di) + 3, std::abs(dj) + 3);
    std::vector<int>& passed = passed_;
    std::vector<int>& near = near_;
    passed.clear();
    near.clear();
    const double nearSide = kLinesApart + kNearBorder;
    for (CellRun run = line.firstRun();; run = line.nextRun(run)) {
        const int i = run.column, j = run.row;
        const int cell = cellAt(i, j);
        passed.push_back(cell);
        window.pass(i, j);
        if (!aligned) cross(cell, delta);
        if (delta > 0) addSlantAt(meetsAt(i, j), id, sector);
        markAlong(cell, way, delta);
        // The neighbours on the grid, a bit each (by row from below, then by column), still
        // to look at: one passed or found near already is let go when first looked at.
        constexpr unsigned kColumn[3] = {0111, 0222, 0444}, kRow[3] = {0007, 0070, 0700};
        unsigned open = 0757;
        if (i == 0) open &= ~kColumn[0];
        if (i == nx_ - 1) open &= ~kColumn[2];
        if (j == 0) open &= ~kRow[0];
        if (j == ny_ - 1) open &= ~kRow[2];
        const double left = x0_ + i * cell_, bottom = y0_ + j * cell_;
        for (int k = run.first; k < run.end && open; ++k) {
            const Point p = line.at(k);
            // Only the sides the point lies near, with room for rounding: the test below decides.
            const double inX = p.x - left, inY = p.y - bottom;
            const unsigned columns = (inX < nearSide ? kColumn[0] : 0) | kColumn[1] | (cell_ - inX < nearSide ? kColumn[2] : 0);
            const unsigned rows = (inY < nearSide ? kRow[0] : 0) | kRow[1] | (cell_ - inY < nearSide ? kRow[2] : 0);
            for (unsigned look = open & columns & rows; look; look &= look - 1) {
                const int slot = std::countr_zero(look);
                const int ni = i + slot % 3 - 1, nj = j + slot / 3 - 1;
                if (window.seen(ni, nj)) {
                    open &= ~(1u << slot);
                    continue;
                }
                const double otherLeft = x0_ + ni * cell_, otherBottom = y0_ + nj * cell_;
                const double dx = std::max({0.0, otherLeft - p.x, p.x - otherLeft - cell_});
                const double dy = std::max({0.0, otherBottom - p.y, p.y - otherBottom - cell_});
                if (dx * dx + dy * dy < kLinesApart * kLinesApart) {
                    near.push_back(cellAt(ni, nj));
                    window.nearBy(ni, nj);
                    open &= ~(1u << slot);
                }
            }
        }
        if (run.end > steps) break;
    }
    // A search stepping through a cell whose centre lies that near the line would run along it as well.
    const double length2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    for (int cell : near) {
        const int i = cell % nx_, j = cell / nx_;
        // Passed after it was found near: it has its marks.
        if (window.passed(i, j)) continue;
        if (delta > 0) addSlantAt(meetsAt(i, j), id, sector);
        const Point c{x0_ + (i + 0.5) * cell_, y0_ + (j + 0.5) * cell_};
        const double f = std::clamp(((c.x - a.x) * (b.x - a.x) + (c.y - a.y) * (b.y - a.y)) / length2, 0.0, 1.0);
        if (within(a.x + (b.x - a.x) * f - c.x, a.y + (b.y - a.y) * f - c.y, kLinesApart)) markAlong(cell, way, delta);
    }
    for (int cell : passed) window.clear(cell % nx_, cell / nx_);
    for (int cell : near) window.clear(cell % nx_, cell / nx_);
}

// Whether hypot(dx, dy) < reach, without the root where the squares tell it beyond doubt.
bool Router::within(double dx, double dy, double reach) {
    constexpr double kDoubt = 1e-9;
    const double squared = dx * dx + dy * dy, most = reach * reach;
    if (squared > most * (1 + kDoubt)) return false;
    if (squared < most * (1 - kDoubt)) return true;
    return std::hypot(dx, dy) < reach;
}

void Router::addSlantAt(int at, int id, int sector) {
    if (passes_ == kPassNumber) throw std::length_error("too many lines for the grid");
    if ((passes_ >> kPassChunkBits) == passChunks_.size())
        passChunks_.push_back(std::make_unique_for_overwrite<SlantPass[]>(std::size_t{1} << kPassChunkBits));
    std::uint32_t& head = slantsAt_[at];
    passChunks_[passes_ >> kPassChunkBits][passes_ & kPassInChunk] = {
        static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(sector), head & kPassNumber};
    head = (head & ~kPassNumber) | wideOf(sector) | ++passes_;
}

// One route more (`delta` 1) or fewer (-1) passes the cell.
void Router::cross(int cell, int delta) {
    Cell& c = cells_[cell];
    c.crossed = static_cast<std::uint8_t>(recount(c.crossed, kMostCrossed, countKey(cell, 0), delta));
    counted(cell, kCrossedMeet, c.crossed);
}

// One route more or fewer turns in the cell.
void Router::turn(int cell, int delta) {
    Cell& c = cells_[cell];
    c.corner = static_cast<std::uint8_t>(recount(c.corner, kMostCrossed, countKey(cell, 1), delta));
    counted(cell, kCornerMeet, c.corner);
}

// What a field holding `kept` (`most` at most) holds once the count
// changes by delta; the count itself is in overflow_ while it is `most` or more.
int Router::recount(int kept, int most, std::uint64_t key, int delta) {
    if (kept < most) {
        const int count = kept + delta;
        if (count < most) return count;
        overflow_[key] = count;
        return most;
    }
    const auto it = overflow_.find(key);
    const int count = it->second + delta;
    if (count >= most) {
        it->second = count;
        return most;
    }
    overflow_.erase(it);
    return count;
}

}  // namespace qm::draw::grid
