#include "draw/layout/FreeSteps.h"

#include <algorithm>
#include <bit>

namespace qm::draw {

namespace {

constexpr std::uint64_t kFirstColumn = 0x0101010101010101ull;
constexpr std::uint64_t kFirstRow = 0xffull;

}  // namespace

FreeSteps::FreeSteps(int nx, int ny)
    : nx_(nx), ny_(ny), bx_((nx + kSide - 1) / kSide),
      steps_(static_cast<std::size_t>(bx_) * ((ny + kSide - 1) / kSide)) {}

void FreeSteps::stepsBetween(const std::vector<std::uint64_t>& freeCells) {
    constexpr std::uint64_t kLastColumn = kFirstColumn << (kSide - 1), kLastRow = kFirstRow << (kSide * (kSide - 1));
    const int by = static_cast<int>(steps_.size()) / bx_;
    auto freeAt = [&](int bi, int bj) { return bi >= 0 && bj >= 0 && bi < bx_ && bj < by ? freeCells[blockOf(bi, bj)] : 0; };
    for (int bj = 0; bj < by; ++bj)
        for (int bi = 0; bi < bx_; ++bi) {
            // The next cell free within the block, or across its side in the next block.
            const std::uint64_t free = freeAt(bi, bj);
            steps_[blockOf(bi, bj)] = {free & ((free >> 1 & ~kLastColumn) | (freeAt(bi + 1, bj) & kFirstColumn) << (kSide - 1)),
                                       free & (free >> kSide | (freeAt(bi, bj + 1) & kFirstRow) << (kSide * (kSide - 1))),
                                       free & ((free << 1 & ~kFirstColumn) | (freeAt(bi - 1, bj) & kLastColumn) >> (kSide - 1)),
                                       free & (free << kSide | (freeAt(bi, bj - 1) & kLastRow) >> (kSide * (kSide - 1)))};
        }
}

void FreeSteps::roomOf(int bi, int bj, bool through, RoutingCorridor::Rooms& room) const {
    const auto& steps = steps_[blockOf(bi, bj)];
    // Steps off the grid are never free, nor are those of cells beyond it: a
    // side at the grid's edge or of a block cut short by it has no room.
    room[0] = static_cast<std::int8_t>(std::popcount(steps[0] & kFirstColumn << (kSide - 1)));
    room[1] = static_cast<std::int8_t>(std::popcount(steps[1] & kFirstRow << (kSide * (kSide - 1))));
    room[2] = static_cast<std::int8_t>(std::popcount(steps[2] & kFirstColumn));
    room[3] = static_cast<std::int8_t>(std::popcount(steps[3] & kFirstRow));
    int across = kSide, up = kSide;
    if (through) {
        const int wide = std::min(nx_ - bi * kSide, kSide), high = std::min(ny_ - bj * kSide, kSide);
        for (int a = 0; a + 1 < wide; ++a) across = std::min(across, std::popcount(steps[0] & kFirstColumn << a));
        for (int a = 0; a + 1 < high; ++a) up = std::min(up, std::popcount(steps[1] & kFirstRow << (kSide * a)));
    }
    room[RoutingCorridor::kThrough] = static_cast<std::int8_t>(across);
    room[RoutingCorridor::kThrough + 1] = static_cast<std::int8_t>(up);
}

}  // namespace qm::draw
