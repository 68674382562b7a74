#include "draw/layout/GridRouting.h"

#include <limits>

namespace qm::draw::grid {

// Whether any way joins a source port to a target port of the search under
// way, keeping to the corridor where the search does and, where
// `offLabels`, off the labels: a walk over cells from both ends at once,
// the end with less ground behind it first, until the two meet or one has
// nowhere left to go. It minds neither directions, turns nor costs, so it
// finds a way wherever the search could, at a small part of the search's
// work. A search that looks long asks it: where labels and cards wall off
// the way in its corridor, it would look at every state in reach in vain.
bool Router::wayExists(const std::vector<int>& sources, bool offLabels) {
    if (reached_.size() != cells_.size() || reachWalk_ >= std::numeric_limits<std::uint32_t>::max() - 2) {
        reached_.assign(cells_.size(), 0);
        reachWalk_ = 0;
    }
    reachWalk_ += 2;
    const std::uint32_t ahead = reachWalk_, behind = reachWalk_ + 1;
    // Whether the search keeps off a cell with what it meets: a label not at a port of the target.
    auto underLabel = [&](std::uint16_t meets, int cell) {
        return offLabels && (meets & kLabelledMeet) && !((meets & kPortMeet) && isGoal(cell));
    };
    // A cell a step may go to, as the search steps.
    auto enterable = [&](int i, int j) {
        const std::uint16_t meets = meets_[meetsAt(i, j)];
        return !(meets & kBlockedMeet) && !(within_ && !corridor_.inside(i, j)) && !underLabel(meets, cellAt(i, j));
    };
    fromSources_.clear();
    fromTargets_.clear();
    for (int p : sources) {
        const int cell = ports_[p].cell;
        if (within_ && !corridor_.inside(cell % nx_, cell / nx_)) continue;
        if (isGoal(cell)) return true;
        reached_[cell] = ahead;
        fromSources_.push_back(cell);
    }
    for (const auto& [cell, ports] : goals_) {
        if (!enterable(cell % nx_, cell / nx_)) continue;
        reached_[cell] = behind;
        fromTargets_.push_back(cell);
    }
    std::size_t nextAhead = 0, nextBehind = 0;
    while (nextAhead < fromSources_.size() && nextBehind < fromTargets_.size()) {
        const bool forward = fromSources_.size() <= fromTargets_.size();
        const int cell = forward ? fromSources_[nextAhead++] : fromTargets_[nextBehind++];
        const std::uint32_t own = forward ? ahead : behind, other = forward ? behind : ahead;
        const int i = cell % nx_, j = cell / nx_;
        const int hereAt = meetsAt(i, j);
        for (int d = 0; d < directions_; ++d) {
            const int ni = i + kDx[d], nj = j + kDy[d];
            if (ni < 0 || nj < 0 || ni >= nx_ || nj >= ny_) continue;
            const int next = cell + kDy[d] * nx_ + kDx[d];
            std::uint32_t& mark = reached_[next];
            // Most cells were reached from another side already: nothing more to ask of them.
            if (mark == own) continue;
            // Within a tile, what the cells meet lies as the cells do; a tile is one block of the corridor.
            const bool sameTile = !(((ni ^ i) | (nj ^ j)) >> kTileBits);
            const int across = kDx[d], up = kDy[d] * (1 << kTileBits);
            if (d >= 4) {
                const std::uint16_t corners = sameTile ? meets_[hereAt + across] | meets_[hereAt + up]
                                                       : meets_[meetsAt(ni, j)] | meets_[meetsAt(i, nj)];
                if (corners & kBlockedMeet) continue;
            }
            // The other end's cells were all entered (or started from) by a way of their own.
            if (mark == other) return true;
            const std::uint16_t meets = meets_[sameTile ? hereAt + up + across : meetsAt(ni, nj)];
            if ((meets & kBlockedMeet) || (within_ && !sameTile && !corridor_.inside(ni, nj)) || underLabel(meets, next)) continue;
            mark = own;
            (forward ? fromSources_ : fromTargets_).push_back(next);
        }
    }
    return false;
}

}  // namespace qm::draw::grid
