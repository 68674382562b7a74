#include "draw/layout/RoutingCorridor.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace qm::draw {

namespace {

constexpr double kCovered = 2;     // a block half covered by shapes costs this much more than half again
constexpr double kCrowded = 4;     // blocks of length a side with room for one more line costs, less for more room
constexpr double kNoRoom = 20;     // blocks of length crossing a side with no room costs: about what the fine search pays
constexpr double kUnderLabels = 0.25;  // share of a label cell's cost a way through a labelled block is thought to pay

constexpr int kDx[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int kDy[8] = {0, 1, 0, -1, 1, 1, -1, -1};

}  // namespace

RoutingCorridor::RoutingCorridor(int nx, int ny)
    : nx_(nx), ny_(ny), bx_((nx + kSide - 1) >> kShift), by_((ny + kSide - 1) >> kShift),
      blocks_(static_cast<std::size_t>(bx_) * by_) {
    for (int bj = 0; bj < by_; ++bj)
        for (int bi = 0; bi < bx_; ++bi)
            blocks_[bj * bx_ + bi].cells = (std::min(nx_, (bi + 1) << kShift) - (bi << kShift)) *
                                           (std::min(ny_, (bj + 1) << kShift) - (bj << kShift));
}

double RoutingCorridor::stepCost(const Block& b, int room, double length, double labelCell) const {
    const double covered = 1 - static_cast<double>(b.free) / b.cells;
    const double labelled = static_cast<double>(b.labelled) / b.free;
    const double crowd = room == 0 ? kNoRoom : kCrowded * (1.0 / room - 1.0 / kSide);
    return kSide * (length * (1 + kCovered * covered) + crowd + kUnderLabels * labelCell * labelled);
}

void RoutingCorridor::forget(int i, int j) {
    const int bi = i >> kShift, bj = j >> kShift;
    for (int d = -1; d < 4; ++d) {
        const int ni = d < 0 ? bi : bi + kDx[d], nj = d < 0 ? bj : bj + kDy[d];
        if (ni >= 0 && nj >= 0 && ni < bx_ && nj < by_) blocks_[nj * bx_ + ni].roomKnown = false;
    }
}

bool RoutingCorridor::findWay(const std::vector<int>& starts, const std::vector<int>& ends, bool diagonals, double labelCell,
                              const Room& room) {
    way_.clear();
    crowded_ = false;
    ++search_;
    for (int c : starts) blocks_[((c / nx_) >> kShift) * bx_ + ((c % nx_) >> kShift)].start = search_;
    int left = bx_, right = -1, bottom = by_, top = -1;
    for (int c : ends) {
        const int bi = (c % nx_) >> kShift, bj = (c / nx_) >> kShift;
        blocks_[bj * bx_ + bi].end = search_;
        left = std::min(left, bi);
        right = std::max(right, bi);
        bottom = std::min(bottom, bj);
        top = std::max(top, bj);
    }
    // The blocks to the ends' nearest: each step costs at least a block's side.
    auto estimate = [&](int b) {
        const int bi = b % bx_, bj = b / bx_;
        const int dx = std::max({0, left - bi, bi - right}), dy = std::max({0, bottom - bj, bj - top});
        if (!diagonals) return static_cast<double>(kSide * (dx + dy));
        return kSide * (std::max(dx, dy) + (std::sqrt(2.0) - 1) * std::min(dx, dy));
    };
    struct Entry {
        double f;
        int block;
        bool operator<(const Entry& o) const { return f > o.f || (f == o.f && block > o.block); }
    };
    // What the grid says of a block's room is kept until forgotten.
    auto roomOf = [&](int bi, int bj, int d) {
        Block& b = blocks_[bj * bx_ + bi];
        if (!b.roomKnown) {
            for (int k = 0; k < kThrough + 2; ++k) b.room[k] = static_cast<std::int8_t>(room(bi, bj, k));
            b.roomKnown = true;
        }
        return static_cast<int>(b.room[d]);
    };
    std::priority_queue<Entry> open;
    auto reach = [&](int b, double cost, int previous, bool squeezed) {
        Block& at = blocks_[b];
        if (at.reached == search_ && at.cost <= cost) return;
        at.reached = search_;
        at.cost = static_cast<float>(cost);
        at.previous = previous;
        at.closed = false;
        at.squeezed = squeezed;
        open.push({cost + estimate(b), b});
    };
    for (int c : starts) reach(((c / nx_) >> kShift) * bx_ + ((c % nx_) >> kShift), 0, -1, false);
    int found = -1;
    const int directions = diagonals ? 8 : 4;
    while (!open.empty()) {
        const Entry e = open.top();
        open.pop();
        Block& at = blocks_[e.block];
        if (at.closed) continue;
        at.closed = true;
        if (at.end == search_) {
            found = e.block;
            break;
        }
        const int bi = e.block % bx_, bj = e.block / bx_;
        for (int d = 0; d < directions; ++d) {
            const int ni = bi + kDx[d], nj = bj + kDy[d];
            if (ni < 0 || nj < 0 || ni >= bx_ || nj >= by_) continue;
            const int next = nj * bx_ + ni;
            const Block& b = blocks_[next];
            if (b.free == 0) continue;
            // A diagonal step crosses the two sides at its corner.
            int across = d < 4 ? roomOf(bi, bj, d) : std::min(roomOf(bi, bj, kDx[d] > 0 ? 0 : 2), roomOf(bi, bj, kDy[d] > 0 ? 1 : 3));
            // And it runs that way through the block it leaves and the next, where
            // they are narrowest, but where it starts or ends.
            for (const auto [i, j] : {std::pair{bi, bj}, std::pair{ni, nj}}) {
                const Block& k = blocks_[j * bx_ + i];
                if (k.end == search_ || k.start == search_) continue;
                if (d != 1 && d != 3) across = std::min(across, roomOf(i, j, kThrough));
                if (d != 0 && d != 2) across = std::min(across, roomOf(i, j, kThrough + 1));
            }
            reach(next, at.cost + stepCost(b, across, d < 4 ? 1.0 : std::sqrt(2.0), labelCell), e.block, across == 0);
        }
    }
    if (found < 0) return false;
    for (int b = found; b >= 0; b = blocks_[b].previous) {
        way_.push_back(b);
        crowded_ = crowded_ || blocks_[b].squeezed;
    }
    return true;
}

void RoutingCorridor::mark(int widen) {
    ++marking_;
    for (int b : way_) {
        const int bi = b % bx_, bj = b / bx_;
        for (int nj = std::max(0, bj - widen); nj <= std::min(by_ - 1, bj + widen); ++nj)
            for (int ni = std::max(0, bi - widen); ni <= std::min(bx_ - 1, bi + widen); ++ni) blocks_[nj * bx_ + ni].marked = marking_;
    }
}

}  // namespace qm::draw
