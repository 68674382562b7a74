#include "draw/layout/GridRouting.h"

#include <cstring>
#include <limits>

namespace qm::draw::grid {

namespace {

constexpr std::size_t kStatesKept = std::size_t{512} << 10;  // bytes of search states kept between renewals: what the system must hold
constexpr long kStepsBetweenStopChecks = 16384;  // a few milliseconds of searching
constexpr std::uint8_t kNoDirection = 255;
constexpr long kStepsBeforeAskingForAWay = 8192;  // most searches find their way in fewer

}  // namespace

std::optional<Router::Found> Router::search(const GridLink& link, const std::vector<int>& sources,
                                            const std::vector<int>& targets, const Manner& m, bool& exhausted) {
    const double taken = m.taken, label = m.label, haste = m.haste;
    const long budget = m.budget;
    nextSearch();
    const Box& target = boxes_[link.to];
    goals_.clear();
    // Every way ends at one of the target's ports: the least that taking one costs is part of every way's cost.
    double leastFinish = std::numeric_limits<double>::max();
    for (int p : targets) {
        goals_[ports_[p].cell].push_back(p);
        portCells_[-3 - cells_[ports_[p].cell].owner()].goal = search_;
        leastFinish = std::min(leastFinish, ports_[p].used > 0 ? taken : 0.0);
    }
    const Reach reach = reachOf(target);
    // On large pages, where routes keep off labels only lightly, a way that
    // ends where its label finds no spot of its own costs more: the lines
    // there are already drawn.
    const bool roomForLabel = lightly_ && link.labelWidth > 0 && link.labelHeight > 0;
    OpenStates& open = open_;
    open.clear();
    arrivals_.clear();
    // In a corridor that turns back round something, what is left to go is
    // told by the corridor better than by the straight distance. Its count
    // goes across and up also for a search that steps on the slant: a little
    // over a slanting way's length, it hurries such a search along, and the
    // cut corners of a straight route make any staircase between two of its
    // bends the same line.
    const bool alongCorridor = within_;
    auto push = [&](int i, int j, int state, double exact, std::uint8_t previous) __attribute__((always_inline)) {
        // Costs are kept as floats: the entry carries the same rounded value, so stale ones are told apart exactly.
        const float g = static_cast<float>(exact);
        State& at = states_[state];
        if (at.stamp == search_ && at.cost <= g) return;
        if (at.stamp != search_) at.closed = false;
        at.stamp = search_;
        at.cost = g;
        at.previous = previous;
        double estimate = reach.estimate(i, j, directions_);
        if (alongCorridor) estimate = std::max(estimate, static_cast<double>(corridor_.stepsToEnd(i, j)));
        open.push({g + haste * estimate + leastFinish, g, state});
    };
    for (int p : sources) {
        const int i = ports_[p].cell % nx_, j = ports_[p].cell / nx_;
        if (within_ && !corridor_.inside(i, j)) continue;
        const int outward = kOpposite[ports_[p].inward];
        push(i, j, stateOf(i, j, outward), (ports_[p].used > 0 ? taken : 0) + otherSide(leaveBy_, p), kNoDirection);
    }
    long steps = 0;
    while (!open.empty()) {
        if (++steps > budget) {
            exhausted = true;
            return std::nullopt;
        }
        if (watch_ && steps % kStepsBetweenStopChecks == 0) watch_->checkStop();
        // Within a corridor a search that runs long asks whether it can find anything at all.
        if (steps == kStepsBeforeAskingForAWay && within_ && label == kOffLabels && !wayExists(sources, true)) return std::nullopt;
        const Entry e = open.pop();
        if (e.state < 0) {
            const Arrival& a = arrivals_[~e.state];
            return trace(a.cell, a.state & (directions_ - 1), a.port, sources);
        }
        State& at = states_[e.state];
        if (at.closed || e.g > at.cost) continue;
        at.closed = true;
        const auto [i, j] = placeOf(e.state);
        const int cell = cellAt(i, j), d = e.state & (directions_ - 1);
        const int hereAt = meetsAt(i, j);
        const std::uint16_t here = meets_[hereAt];
        if ((here & kPortMeet) && isGoal(cell)) {
            const double noRoom = roomForLabel && !labelRoomBehind(e.state, link) ? kNoLabelRoom : 0;
            for (int p : goals_.at(cell)) {
                // An arrowhead on another route's line reads as that route's.
                const double crowded = ports_[p].used > 0 ? taken : passedByOthers(p) ? kArrowOnLine : 0;
                const float finish = e.g + bend_ * turnSteps(d, ports_[p].inward) / 2.0 + crowded +
                                     otherSide(enterBy_, p) + noRoom + (comesFromBehind(e.state, p) ? kFromBehind : 0);
                arrivals_.push_back({e.state, cell, p});
                open.push({finish, finish, ~static_cast<int>(arrivals_.size() - 1)});
            }
        }
        // Leaving a cell where another route's arrowhead stands, the way runs through that arrowhead.
        const double throughArrow = here & kArrowMeet ? taken : 0;
        const Onward& onward = onward_[d];
        for (int k = 0; k < onward.count; ++k) {
            const int nd = onward.way[k], turn = onward.turn[k];
            const int ni = i + kDx[nd], nj = j + kDy[nd];
            if (ni < 0 || nj < 0 || ni >= nx_ || nj >= ny_) continue;
            // Within a tile, what the cells meet lies as the cells do, a row of the tile after another.
            const bool sameTile = !(((ni ^ i) | (nj ^ j)) >> kTileBits);
            const int across = kDx[nd], up = kDy[nd] * (1 << kTileBits);
            const std::uint16_t meets = meets_[sameTile ? hereAt + up + across : meetsAt(ni, nj)];
            if (meets & kBlockedMeet) continue;
            // A tile is one block of the corridor: a cell in the tile of one searched is in it too.
            if (within_ && !sameTile && !corridor_.inside(ni, nj)) continue;
            const int next = cellAt(ni, nj);
            const bool port = meets & kPortMeet;
            const bool underLabel = (meets & kLabelledMeet) && !(port && isGoal(next));
            if (underLabel && label == kOffLabels) continue;
            const bool diagonal = nd >= 4;
            if (diagonal) {
                const std::uint16_t corners = sameTile ? meets_[hereAt + across] | meets_[hereAt + up]
                                                       : meets_[meetsAt(ni, j)] | meets_[meetsAt(i, nj)];
                if (corners & kBlockedMeet) continue;
            }
            double g = e.g + (diagonal ? std::sqrt(2.0) : 1.0) + bend_ * turn / 2.0 + throughArrow;
            if (underLabel) g += label;
            if (runsAlong(here, meets, nd)) g += taken;
            if (meets & kCrossedMeet) g += kCrossing;
            if (meets & kCornerMeet) g += kCornerCell;
            if (port) {
                const PortCell& at = portCells_[-3 - cells_[next].owner()];
                g += at.owner == link.from || at.owner == link.to ? kOwnSide : at.underArrowhead ? kPortUnderArrowhead : kForeignPort;
            }
            push(ni, nj, sameTile ? stateInTile(e.state, ni, nj, nd) : stateOf(ni, nj, nd), g, static_cast<std::uint8_t>(d));
        }
    }
    return std::nullopt;
}

std::optional<Router::Found> Router::trace(int cell, int d, int goal, const std::vector<int>& sources) {
    Found found;
    found.target = goal;
    for (;;) {
        found.cells.push_back(cell);
        const std::uint8_t previous = states_[stateOf(cell % nx_, cell / nx_, d)].previous;
        if (previous == kNoDirection) break;
        cell -= kDy[d] * nx_ + kDx[d];
        d = previous;
    }
    std::reverse(found.cells.begin(), found.cells.end());
    const int first = found.cells.front();
    found.source = sources.front();
    for (int p : sources)
        if (ports_[p].cell == first) {
            found.source = p;
            if (ports_[p].used == 0) break;
        }
    return found;
}

Router::Reach Router::reachOf(const Box& target) const {
    return {(target.left - kClear - x0_) / cell_ - 0.5, (target.right + kClear - x0_) / cell_ - 0.5,
            (target.bottom - kClear - y0_) / cell_ - 0.5, (target.top + kClear - y0_) / cell_ - 0.5};
}

int Router::stateOf(int i, int j, int d) {
    constexpr int kMask = (1 << kTileBits) - 1;
    Tile& tile = tiles_[tileOf(i, j)];
    if (tile.renewal != renewal_) {
        tile.renewal = renewal_;
        tile.block = blocksUsed_++;
        mostBlocks_ = std::max(mostBlocks_, blocksUsed_);
        if (blockCorner_.size() < blocksUsed_) blockCorner_.resize(blocksUsed_);
        blockCorner_[tile.block] = {i & ~kMask, j & ~kMask};
    }
    return stateIn(static_cast<int>(tile.block), placeInTile(i, j), d);
}

// Room for the search states of every tile; the system gives memory only for the blocks used.
void Router::makeStates() {
    tilesAcross_ = (nx_ + (1 << kTileBits) - 1) >> kTileBits;
    const std::size_t tiles = static_cast<std::size_t>((ny_ + (1 << kTileBits) - 1) >> kTileBits) * tilesAcross_;
    tiles_.assign(tiles, Tile{});
    states_ = ZeroedArray<State>(tiles << (2 * kTileBits + directionBits_), ZeroedArray<State>::Pages::LargeAsWritten);
}

// Stamps the next search; when the stamps run out, or the blocks in use
// hold more than kStatesKept, the searches start again on fresh blocks.
void Router::nextSearch() {
    const bool wrapped = search_ == std::numeric_limits<std::uint16_t>::max();
    if (wrapped || (static_cast<std::size_t>(blocksUsed_) * sizeof(State) << (2 * kTileBits + directionBits_)) > kStatesKept) {
        ++renewal_;
        blocksUsed_ = 0;
    }
    if (wrapped) {
        for (PortCell& c : portCells_) c.goal = 0;
        std::memset(states_.data(), 0, (static_cast<std::size_t>(mostBlocks_) * sizeof(State)) << (2 * kTileBits + directionBits_));
        search_ = 0;
    }
    ++search_;
}

}  // namespace qm::draw::grid
