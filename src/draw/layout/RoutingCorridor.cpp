#include "draw/layout/RoutingCorridor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

namespace qm::draw {

namespace {

constexpr double kCovered = 2;     // a block half covered by shapes costs this much more than half again
constexpr double kCrowded = 4;     // blocks of length a side with room for one more line costs, less for more room
constexpr double kNoRoom = 20;     // blocks of length crossing a side with no room costs: about what the fine search pays
constexpr double kUnderLabels = 0.25;  // share of a label cell's cost a way through a labelled block is thought to pay

constexpr int kDx[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int kDy[8] = {0, 1, 0, -1, 1, 1, -1, -1};

constexpr int kLongWay = 16;  // blocks between the ends from which a way is first found over larger blocks
constexpr int kBand = 1;      // larger blocks either side of that way the search over the blocks keeps to
// The weight of the estimate: on a crowded page every block costs well over
// its length, and a search that trusts the estimate alone closes most of the
// band; one that leans on it a little finds about as good a way over a few
// times fewer blocks.
constexpr double kHaste = 1.05;

}  // namespace

// Costs are never below +0, where a double's bits order as its value does:
// the heap compares whole numbers, which takes fewer steps. A block's row
// above its column orders as its number does, and needs no division back.
RoutingCorridor::Entry RoutingCorridor::entry(double f, int bi, int bj) {
    return {std::bit_cast<std::uint64_t>(f), static_cast<std::uint64_t>(bj) << 32 | static_cast<std::uint32_t>(bi)};
}

RoutingCorridor::RoutingCorridor(int nx, int ny) : RoutingCorridor(nx, ny, kShift) {}

RoutingCorridor::RoutingCorridor(int nx, int ny, int shift)
    : shift_(shift), side_(1 << shift), nx_(nx), ny_(ny), bx_((nx + side_ - 1) >> shift), by_((ny + side_ - 1) >> shift),
      blocks_(static_cast<std::size_t>(bx_) * by_), counts_(blocks_.size()), marked_(blocks_.size()) {
    for (int bj = 0; bj < by_; ++bj)
        for (int bi = 0; bi < bx_; ++bi)
            counts_[bj * bx_ + bi].cells = (std::min(nx_, (bi + 1) << shift_) - (bi << shift_)) *
                                           (std::min(ny_, (bj + 1) << shift_) - (bj << shift_));
    // In blocks of length a side, as the other costs of a step; a larger block's
    // side crossed once costs what the smaller ones' sides along it would.
    const double scale = static_cast<double>(side_) / kSide;
    crowdCost_[0] = kNoRoom;
    for (int room = 1; room <= side_; ++room) crowdCost_[room] = scale * kCrowded * (1.0 / room - 1.0 / side_);
    if (shift_ < kLargestShift && (bx_ > kLongWay || by_ > kLongWay)) larger_.reset(new RoutingCorridor(nx, ny, shift_ + 1));
}

RoutingCorridor::RoutingCorridor(RoutingCorridor&&) noexcept = default;
RoutingCorridor& RoutingCorridor::operator=(RoutingCorridor&&) noexcept = default;
RoutingCorridor::~RoutingCorridor() = default;

void RoutingCorridor::addFree(int i, int j, int cells) {
    counts_[blockOf(i, j)].free += cells;
    freeCounted_ = false;
    if (larger_) larger_->addFree(i, j, cells);
}

void RoutingCorridor::addLabelled(int i, int j) {
    const int b = blockOf(i, j);
    ++counts_[b].labelled;
    count(b);
    if (larger_) larger_->addLabelled(i, j);
}

void RoutingCorridor::removeLabelled(int i, int j) {
    const int b = blockOf(i, j);
    --counts_[b].labelled;
    count(b);
    if (larger_) larger_->removeLabelled(i, j);
}

void RoutingCorridor::count(int b) {
    const Count& c = counts_[b];
    Block& block = blocks_[b];
    const double covered = 1 - static_cast<double>(c.free) / c.cells;
    block.spread = c.free > 0 ? 1 + kCovered * covered : 0;
    block.labelShare = c.free > 0 ? static_cast<double>(c.labelled) / c.free : 0;
}

void RoutingCorridor::forget(int i, int j) {
    // A side's room looks at the cells either side of it; the room within, at the block's own.
    const int bi = i >> shift_, bj = j >> shift_, li = i & (side_ - 1), lj = j & (side_ - 1);
    const int b = bj * bx_ + bi;
    blocks_[b].room[0] = -1;
    if (li == side_ - 1 && bi + 1 < bx_) blocks_[b + 1].room[0] = -1;
    if (li == 0 && bi > 0) blocks_[b - 1].room[0] = -1;
    if (lj == side_ - 1 && bj + 1 < by_) blocks_[b + bx_].room[0] = -1;
    if (lj == 0 && bj > 0) blocks_[b - bx_].room[0] = -1;
    if (larger_) larger_->forget(i, j);
}

const RoutingCorridor::Rooms& RoutingCorridor::roomOf(Block& b, int bi, int bj, const Room& room) {
    if (b.room[0] < 0) room(bi, bj, b.room);
    return b.room;
}

// Each side's room adds up along it; through the larger block, each row (or
// column) of blocks lets across what its narrowest place does.
void RoutingCorridor::roomOfLarger(int bi, int bj, const Room& room, Rooms& larger) {
    larger.fill(0);
    auto roomAt = [&](int i, int j) { return roomOf(blocks_[j * bx_ + i], i, j, room); };
    const int i0 = 2 * bi, j0 = 2 * bj;
    const bool wide = i0 + 1 < bx_, high = j0 + 1 < by_;
    for (int row = j0; row <= (high ? j0 + 1 : j0); ++row) {
        const Rooms west = roomAt(i0, row), east = wide ? roomAt(i0 + 1, row) : west;
        larger[0] = static_cast<std::int8_t>(larger[0] + east[0]);
        larger[2] = static_cast<std::int8_t>(larger[2] + west[2]);
        larger[kThrough] = static_cast<std::int8_t>(larger[kThrough] + (wide ? std::min({west[kThrough], west[0], east[kThrough]}) : west[kThrough]));
    }
    for (int column = i0; column <= (wide ? i0 + 1 : i0); ++column) {
        const Rooms south = roomAt(column, j0), north = high ? roomAt(column, j0 + 1) : south;
        larger[1] = static_cast<std::int8_t>(larger[1] + north[1]);
        larger[3] = static_cast<std::int8_t>(larger[3] + south[3]);
        larger[kThrough + 1] = static_cast<std::int8_t>(larger[kThrough + 1] + (high ? std::min({south[kThrough + 1], south[1], north[kThrough + 1]}) : south[kThrough + 1]));
    }
}

bool RoutingCorridor::findWay(const std::vector<int>& starts, const std::vector<int>& ends, bool diagonals, double labelCell,
                              const Room& room) {
    endBlocks_.clear();
    for (int c : ends) endBlocks_.push_back(blockOf(c % nx_, c / nx_));
    // A way in the band that has to pass where no line has room may be the
    // band's fault: the search over all blocks then tells.
    if (larger_ && apart(starts, ends) >= kLongWay &&
        larger_->findWay(starts, ends, diagonals, labelCell,
                         [this, &room](int bi, int bj, Rooms& larger) { roomOfLarger(bi, bj, room, larger); })) {
        larger_->mark(kBand);
        if (trace(search(starts, ends, diagonals, labelCell, room, true)) && !crowded_) return true;
    }
    return trace(search(starts, ends, diagonals, labelCell, room, false));
}

bool RoutingCorridor::trace(int found) {
    way_.clear();
    crowded_ = false;
    if (found < 0) return false;
    const int offset[8] = {1, bx_, -1, -bx_, bx_ + 1, bx_ - 1, -bx_ - 1, -bx_ + 1};
    for (int b = found;;) {
        way_.push_back(b);
        const Block& v = blocks_[b];
        crowded_ = crowded_ || (v.flags & kSqueezed);
        if (v.from == 0) break;
        b -= offset[v.from - 1];
    }
    return true;
}

// Blocks between the nearest start and end, across or up, whichever is more.
int RoutingCorridor::apart(const std::vector<int>& starts, const std::vector<int>& ends) const {
    int most = std::numeric_limits<int>::max();
    for (int s : starts)
        for (int e : ends) {
            const int di = std::abs((s % nx_ >> shift_) - (e % nx_ >> shift_)), dj = std::abs((s / nx_ >> shift_) - (e / nx_ >> shift_));
            most = std::min(most, std::max(di, dj));
        }
    return most;
}

int RoutingCorridor::search(const std::vector<int>& starts, const std::vector<int>& ends, bool diagonals, double labelCell,
                            const Room& room, bool banded) {
    ++search_;
    if (!freeCounted_) {
        for (std::size_t b = 0; b < blocks_.size(); ++b) count(static_cast<int>(b));
        freeCounted_ = true;
    }
    if (banded) markBand();
    for (int c : starts) flagsOf(blocks_[((c / nx_) >> shift_) * bx_ + ((c % nx_) >> shift_)]) |= kTerminal;
    int left = bx_, right = -1, bottom = by_, top = -1;
    for (int c : ends) {
        const int bi = (c % nx_) >> shift_, bj = (c / nx_) >> shift_;
        flagsOf(blocks_[bj * bx_ + bi]) |= kTerminal | kEnd;
        left = std::min(left, bi);
        right = std::max(right, bi);
        bottom = std::min(bottom, bj);
        top = std::max(top, bj);
    }
    // The blocks to the ends' nearest: each step costs at least a block's side.
    auto estimate = [&](int bi, int bj) {
        const int dx = std::max({0, left - bi, bi - right}), dy = std::max({0, bottom - bj, bj - top});
        if (!diagonals) return kHaste * side_ * (dx + dy);
        return kHaste * side_ * (std::max(dx, dy) + (std::sqrt(2.0) - 1) * std::min(dx, dy));
    };
    // Where the way was found over larger blocks first, it keeps to the band round that.
    auto outOfBand = [banded](std::uint8_t flags) { return banded && !(flags & kInBand); };
    const double labelWeight = kUnderLabels * labelCell;
    const int offset[8] = {1, bx_, -1, -bx_, bx_ + 1, bx_ - 1, -bx_ - 1, -bx_ + 1};
    heap_.clear();
    for (int c : starts) {
        const int bi = (c % nx_) >> shift_, bj = (c / nx_) >> shift_, b = bj * bx_ + bi;
        Block& start = blocks_[b];
        std::uint8_t& flags = flagsOf(start);
        if (outOfBand(flags)) continue;
        if ((flags & kReached) && start.cost <= 0) continue;
        start.cost = 0;
        start.from = 0;
        flags = (flags & kKept) | kReached;
        heap_.push(entry(estimate(bi, bj), bi, bj));
    }
    // The steps unrolled, for four directions or eight: what each step
    // crosses is then known as the code is made.
    auto search = [&](auto directions) {
        constexpr int kDirections = decltype(directions)::value;
        while (!heap_.empty()) {
            const Entry e = heap_.pop();
            const int bi = static_cast<int>(e.block & 0xffffffffu), bj = static_cast<int>(e.block >> 32), block = bj * bx_ + bi;
            Block& at = blocks_[block];
            if (at.flags & kClosed) continue;
            at.flags |= kClosed;
            if (at.flags & kEnd) return block;
            // The block searched next is most likely the one now first: its row and
            // the rows either side are fetched while this one's neighbours are weighed.
            if (!heap_.empty()) {
                const std::uint64_t first = heap_.top().block;
                const int next = static_cast<int>(first >> 32) * bx_ + static_cast<int>(first & 0xffffffffu), all = static_cast<int>(blocks_.size());
                for (const int row : {next - bx_, next, next + bx_})
                    if (row >= 1 && row + 1 < all) {
                        __builtin_prefetch(&blocks_[row - 1]);
                        __builtin_prefetch(&blocks_[row + 1]);
                    }
            }
            const auto& here = roomOf(at, bi, bj, room);
            // Where it starts or ends, the room within is not asked: the route leaves or reaches its shape there.
            const bool hereTerminal = at.flags & kTerminal;
            const float atCost = at.cost;
            // Away from the page's edges every neighbour is on it.
            const bool inner = bi > 0 && bj > 0 && bi + 1 < bx_ && bj + 1 < by_;
#pragma GCC unroll 8
            for (int d = 0; d < kDirections; ++d) {
                const int ni = bi + kDx[d], nj = bj + kDy[d];
                if (!inner && (ni < 0 || nj < 0 || ni >= bx_ || nj >= by_)) continue;
                const int next = block + offset[d];
                Block& b = blocks_[next];
                std::uint8_t& flags = flagsOf(b);
                if (b.spread == 0 || outOfBand(flags)) continue;
                // A diagonal step crosses the two sides at its corner.
                int across = d < 4 ? here[d] : std::min(here[kDx[d] > 0 ? 0 : 2], here[kDy[d] > 0 ? 1 : 3]);
                // And it runs that way through the block it leaves and the next, where
                // they are narrowest, but where it starts or ends.
                if (!hereTerminal) {
                    if (d != 1 && d != 3) across = std::min<int>(across, here[kThrough]);
                    if (d != 0 && d != 2) across = std::min<int>(across, here[kThrough + 1]);
                }
                if (!(flags & kTerminal)) {
                    const auto& there = roomOf(b, ni, nj, room);
                    if (d != 1 && d != 3) across = std::min<int>(across, there[kThrough]);
                    if (d != 0 && d != 2) across = std::min<int>(across, there[kThrough + 1]);
                }
                const double length = d < 4 ? 1.0 : std::sqrt(2.0);
                const double cost = atCost + side_ * (length * b.spread + crowdCost_[across] + labelWeight * b.labelShare);
                if ((flags & kReached) && b.cost <= cost) continue;
                b.cost = static_cast<float>(cost);
                b.from = static_cast<std::uint8_t>(d + 1);
                flags = (flags & kKept) | kReached | (across == 0 ? kSqueezed : 0);
                heap_.push(entry(cost + estimate(ni, nj), ni, nj));
            }
        }
        return -1;
    };
    return diagonals ? search(std::integral_constant<int, 8>{}) : search(std::integral_constant<int, 4>{});
}

void RoutingCorridor::mark(int widen) {
    ++marking_;
    widened_ = widen;
    for (int b : way_) {
        const int bi = b % bx_, bj = b / bx_;
        for (int nj = std::max(0, bj - widen); nj <= std::min(by_ - 1, bj + widen); ++nj)
            for (int ni = std::max(0, bi - widen); ni <= std::min(bx_ - 1, bi + widen); ++ni)
                marked_[nj * bx_ + ni] = {marking_, 0, 0};
    }
}

// Flags the blocks that lie in the corridor the larger blocks marked last,
// for the search under way: a step then reads the block's own flags to
// know whether it leaves the band.
void RoutingCorridor::markBand() {
    const RoutingCorridor& larger = *larger_;
    for (int b : larger.way_) {
        const int bi = b % larger.bx_, bj = b / larger.bx_, widen = larger.widened_;
        for (int lj = std::max(0, bj - widen); lj <= std::min(larger.by_ - 1, bj + widen); ++lj)
            for (int li = std::max(0, bi - widen); li <= std::min(larger.bx_ - 1, bi + widen); ++li)
                for (int nj = 2 * lj; nj <= std::min(by_ - 1, 2 * lj + 1); ++nj)
                    for (int ni = 2 * li; ni <= std::min(bx_ - 1, 2 * li + 1); ++ni) flagsOf(blocks_[nj * bx_ + ni]) |= kInBand;
    }
}

void RoutingCorridor::measureToEnds() {
    // Breadth first from the ends' blocks, over blocks with free room: a
    // block's count is one more than its nearest neighbour's, and the
    // neighbours that have that count are the way on.
    measuring_.clear();
    for (int b : endBlocks_)
        if (Marked& m = marked_[b]; m.marking == marking_ && m.toEnd == 0) {
            m.toEnd = 1;
            m.toward = 0;
            measuring_.push_back(b);
        }
    for (std::size_t k = 0; k < measuring_.size(); ++k) {
        const int b = measuring_[k], bi = b % bx_, bj = b / bx_;
        const int further = marked_[b].toEnd + 1;
        for (int d = 0; d < 4; ++d) {
            const int ni = bi + kDx[d], nj = bj + kDy[d];
            if (ni < 0 || nj < 0 || ni >= bx_ || nj >= by_) continue;
            const int next = nj * bx_ + ni;
            Marked& n = marked_[next];
            if (n.marking != marking_ || blocks_[next].spread == 0) continue;
            if (n.toEnd == 0) {
                n.toEnd = static_cast<std::uint16_t>(further);
                n.toward = 0;
                measuring_.push_back(next);
            }
            if (n.toEnd == further) n.toward |= static_cast<std::uint8_t>(1u << ((d + 2) & 3));
        }
    }
}

}  // namespace qm::draw
