#pragma once
// A coarse view of the routing grid: blocks of 8 x 8 cells, each knowing how
// much of it the shapes cover and how much lies under labels, and (asked of
// the grid as the search goes) how many more lines can cross each side of
// it. A search over the blocks finds which way through the page a route
// takes; the fine search then keeps to a corridor of blocks round that way,
// so that a long route on a crowded page costs a few thousand fine steps
// instead of a search of half the page. A long way is first found over
// blocks twice as large (and that one, where long, over blocks twice as large
// again), and the search over the blocks then keeps to a band round it: over
// open ground every staircase between the ends costs the same, so a search
// that pays any more than its estimate would close most blocks between them.

#include "draw/layout/FourWayHeap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qm::draw {

class RoutingCorridor {
public:
    static constexpr int kShift = 3;  // a block is 2^kShift cells a side
    static constexpr int kSide = 1 << kShift;

    RoutingCorridor() = default;
    RoutingCorridor(int nx, int ny);
    RoutingCorridor(RoutingCorridor&&) noexcept;
    RoutingCorridor& operator=(RoutingCorridor&&) noexcept;
    ~RoutingCorridor();

    // Cell (i, j) of the fine grid is free room (no shape covers it); or
    // `cells` cells of its smallest block are.
    void addFree(int i, int j, int cells = 1);
    // Cell (i, j) has come under a label, or is no longer under one.
    void addLabelled(int i, int j);
    void removeLabelled(int i, int j);

    // How many more lines can leave block (bi, bj) in each direction (east,
    // north, west, south) into the next: its side's cells from which a line
    // could step across on a stretch of its own, 0 to kSide. Then, from
    // kThrough on, how many can pass through the block across and up, where
    // it is narrowest. What it says of a block is kept until the block is
    // forgotten.
    static constexpr int kThrough = 4;
    using Rooms = std::array<std::int8_t, kThrough + 2>;
    using Room = std::function<void(int bi, int bj, Rooms& room)>;

    // Cell (i, j) took or gave back a stretch or line: the room of its block,
    // and of the blocks next to it where the cell lies on their common side,
    // is to be asked again.
    void forget(int i, int j);

    // Finds about the cheapest way over the blocks from any start cell to any end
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
    bool inside(int i, int j) const { return marked_[blockOf(i, j)].marking == marking_; }
    // Counts, for every block of the corridor marked last, the blocks a way
    // across and up within it crosses to reach one where an end of the way
    // found last lies. Where the way turns back round something, the straight
    // distance to the end says little of what is left to go.
    void measureToEnds();
    // What the count says of fine cell (i, j) in the corridor measured last:
    // about the fewest steps across and up to an end's block; 0 in that block
    // and where the count does not reach.
    // In the header, so that it is inlined: the search asks it for every state it puts in.
    int stepsToEnd(int i, int j) const {
        const Marked& m = marked_[blockOf(i, j)];
        if (m.marking != marking_ || m.toEnd <= 1) return 0;
        const int li = i & (side_ - 1), lj = j & (side_ - 1);
        int least = side_;
        if (m.toward & 1) least = std::min(least, side_ - li);
        if (m.toward & 2) least = std::min(least, side_ - lj);
        if (m.toward & 4) least = std::min(least, li + 1);
        if (m.toward & 8) least = std::min(least, lj + 1);
        return (m.toEnd - 2) * side_ + least;
    }

private:
    static constexpr int kLargestShift = kShift + 2;  // the largest blocks a way is found over first: 32 cells a side
    RoutingCorridor(int nx, int ny, int shift);
    // The way over the blocks, in the band marked on the larger blocks where
    // `banded`: the block it ends at, or -1 where there is none.
    int search(const std::vector<int>& starts, const std::vector<int>& ends, bool diagonals, double labelCell,
               const Room& room, bool banded);
    void markBand();
    // A larger block's room from those of the blocks it holds.
    void roomOfLarger(int bi, int bj, const Room& room, Rooms& larger);
    int apart(const std::vector<int>& starts, const std::vector<int>& ends) const;
    // Keeps the way that ends at block `found` (none where below 0); whether there is one.
    bool trace(int found);

    // All a search reads of a block, in half a cache line: what a step into
    // it costs but for the room it crosses (kept as the shapes and labels
    // come), its room, and what the search it names knows of it.
    struct alignas(32) Block {
        double spread = 0;      // what a block's length costs there, more where shapes cover it; 0 where no cell is free
        double labelShare = 0;  // share of its free cells under labels
        float cost = 0;
        std::uint32_t search = 0;                      // the search the flags and the rest hold for
        Rooms room{-1};                                // by side, then through it across and up; -1 first: to be asked
        std::uint8_t from = 0;                         // the step that reached it plus one; 0 at a start
        std::uint8_t flags = 0;                        // kReached, ... for that search
    };
    static constexpr std::uint8_t kReached = 1, kClosed = 2, kSqueezed = 4, kTerminal = 8, kEnd = 16, kInBand = 32;
    static constexpr std::uint8_t kKept = kTerminal | kEnd | kInBand;  // what a block's flags keep when it is reached again
    struct Count {
        int cells = 0;     // cells of the grid in the block (fewer at its far edges)
        int free = 0;      // cells no shape covers
        int labelled = 0;  // cells under labels
    };
    struct Entry {
        std::uint64_t f;      // the cost so far and the least still to come, as its bits
        std::uint64_t block;  // its row, then its column
    };
    static Entry entry(double f, int bi, int bj);
    // The heap's order: least cost first, then the lower block; as one
    // 128-bit number, which the heap compares in a few instructions.
    struct EntryOrder {
        __extension__ typedef unsigned __int128 Key;
        static Key key(const Entry& e) { return static_cast<Key>(e.f) << 64 | e.block; }
        bool operator()(const Entry& a, const Entry& b) const { return key(a) < key(b); }
    };
    int blockOf(int i, int j) const { return (j >> shift_) * bx_ + (i >> shift_); }
    // What the grid says of block b's room, at (bi, bj), kept until forgotten.
    const Rooms& roomOf(Block& b, int bi, int bj, const Room& room);
    void count(int b);
    // The block's flags, cleared first where they hold for an earlier search.
    std::uint8_t& flagsOf(Block& b) const {
        if (b.search != search_) {
            b.search = search_;
            b.flags = 0;
        }
        return b.flags;
    }

    int shift_ = kShift, side_ = kSide;
    std::array<double, (1 << kLargestShift) + 1> crowdCost_{};  // by the room of a side crossed: what that costs, in blocks of length
    int nx_ = 0, ny_ = 0, bx_ = 0, by_ = 0;
    std::vector<Block> blocks_;
    std::vector<Count> counts_;
    struct Marked {
        std::uint32_t marking = 0;  // the marking that put the block in a corridor
        std::uint16_t toEnd = 0;    // blocks to an end along the corridor, for the marking measured: 0 unknown, else one more
        std::uint8_t toward = 0;    // a bit per direction (east, north, west, south) whose next block is nearer the end
    };
    std::vector<Marked> marked_;
    std::vector<int> endBlocks_;         // where the ends of the way found last lie
    std::vector<int> measuring_;         // the blocks the count reached, in order
    FourWayHeap<Entry, EntryOrder> heap_;  // the search's, kept so that it seldom grows
    std::vector<int> way_;               // blocks of the way found last
    bool crowded_ = false;               // whether it passed where no line has room
    bool freeCounted_ = true;            // whether the blocks' shares hold the free cells added
    std::uint32_t marking_ = 0, search_ = 0;
    int widened_ = 0;  // blocks either side of the way the last marking took in
    std::unique_ptr<RoutingCorridor> larger_;  // the same grid in blocks twice as large, for long ways
};

}  // namespace qm::draw
