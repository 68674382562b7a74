#pragma once
// Which cells of the routing grid a line can leave by each side on a stretch
// of its own, kept per block of the corridor as bit masks while stretches
// come and go: a block's room is then counted from four words instead of
// from its cells, which lie far apart in the grid.

#include "draw/layout/RoutingCorridor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qm::draw {

class FreeSteps {
public:
    FreeSteps() = default;
    FreeSteps(int nx, int ny);

    // The step from cell (i, j) in direction d (east, north, west, south) is
    // free or not; none is until told.
    void set(int i, int j, int d, bool free) {
        const std::uint64_t bit = std::uint64_t{1} << (((j & (kSide - 1)) << kShift) + (i & (kSide - 1)));
        std::uint64_t& mask = steps_[blockOf(i >> kShift, j >> kShift)][d];
        mask = free ? mask | bit : mask & ~bit;
    }

    // Every step between two free cells is free, and no other: `freeCells`
    // holds a bit per free cell of each block, row by row, the blocks row by
    // row.
    void stepsBetween(const std::vector<std::uint64_t>& freeCells);

    // The block's room as the corridor asks it: free steps across each side,
    // then the fewest between two neighbouring columns and between two
    // neighbouring rows of its cells (a block's width where `through` is false).
    void roomOf(int bi, int bj, bool through, RoutingCorridor::Rooms& room) const;

private:
    static constexpr int kShift = RoutingCorridor::kShift, kSide = RoutingCorridor::kSide;
    static_assert(kSide * kSide == 64, "a block's cells are the bits of one word");
    int blockOf(int bi, int bj) const { return bj * bx_ + bi; }

    int nx_ = 0, ny_ = 0, bx_ = 0;
    std::vector<std::array<std::uint64_t, 4>> steps_;  // per block and direction, a bit per cell, row by row
};

}  // namespace qm::draw
