#pragma once
// A coarse view of the routing grid: blocks of 8 x 8 cells, each knowing how
// much of it the shapes cover and how much lies under labels, and (asked of
// the grid as the search goes) how many more lines can cross each side of
// it. A search over the blocks finds which way through the page a route
// takes; the fine search then keeps to a corridor of blocks round that way,
// so that a long route on a crowded page costs a few thousand fine steps
// instead of a search of half the page.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qm::draw {

class RoutingCorridor {
public:
    static constexpr int kShift = 3;  // a block is 2^kShift cells a side
    static constexpr int kSide = 1 << kShift;

    RoutingCorridor() = default;
    RoutingCorridor(int nx, int ny);

    // Cell (i, j) of the fine grid is free room (no shape covers it).
    void addFree(int i, int j) { ++blocks_[blockOf(i, j)].free; }
    // Cell (i, j) has come under a label.
    void addLabelled(int i, int j) { ++blocks_[blockOf(i, j)].labelled; }

    // How many more lines can leave block (bi, bj) in direction d (east,
    // north, west, south) into the next: its side's cells from which a line
    // could step across on a stretch of its own, 0 to kSide. Asked with
    // d = kThrough + 0 or 1: how many can pass through the block across or
    // up, where it is narrowest. What it says of a block is kept until the
    // block is forgotten.
    static constexpr int kThrough = 4;
    using Room = std::function<int(int bi, int bj, int d)>;

    // Cell (i, j) took or gave back a stretch or line: the room of its block
    // and of the blocks round it is to be asked again.
    void forget(int i, int j);

    // Finds the cheapest way over the blocks from any start cell to any end
    // cell. `diagonals` lets the way step diagonally; `labelCell` is what
    // passing a cell under a label costs the fine search. False when no way
    // joins them.
    bool findWay(const std::vector<int>& starts, const std::vector<int>& ends, bool diagonals, double labelCell,
                 const Room& room);
    // Whether the way found last had to pass where no line has room: a
    // route along it takes stretches others have.
    bool wayIsCrowded() const { return crowded_; }
    // Makes the corridor the blocks within `widen` blocks of the way found last.
    void mark(int widen);
    // Whether fine cell (i, j) lies in the corridor marked last.
    bool inside(int i, int j) const { return blocks_[blockOf(i, j)].marked == marking_; }

private:
    struct Block {
        int cells = 0;                // cells of the grid in the block (fewer at its far edges)
        int free = 0;                 // cells no shape covers
        int labelled = 0;             // cells under labels
        std::uint32_t marked = 0;     // the marking that put the block in a corridor
        std::uint32_t reached = 0;    // the search that wrote cost and previous
        std::uint32_t end = 0;        // the search for which the block holds an end
        std::uint32_t start = 0;      // the search for which the block holds a start
        float cost = 0;
        int previous = -1;
        bool closed = false;
        bool squeezed = false;        // the step into it found no room
        bool roomKnown = false;       // whether room holds what the grid says
        std::array<std::int8_t, kThrough + 2> room{};  // by side, then through it across and up
    };
    int blockOf(int i, int j) const { return (j >> kShift) * bx_ + (i >> kShift); }
    double stepCost(const Block& b, int room, double length, double labelCell) const;

    int nx_ = 0, ny_ = 0, bx_ = 0, by_ = 0;
    std::vector<Block> blocks_;
    std::vector<int> way_;  // blocks of the way found last
    bool crowded_ = false;  // whether it passed where no line has room
    std::uint32_t marking_ = 0, search_ = 0;
};

}  // namespace qm::draw
