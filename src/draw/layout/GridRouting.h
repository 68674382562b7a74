#pragma once
// The grid router's working state, shared by the files of its phases: the
// grid of cells (GridOfCells), the ports beside the shapes (GridPorts), the
// sides a route tries (GridRouteSides), the search for a way (GridWaySearch)
// and the searches tried one after another (GridSearchFallbacks), what a
// route takes from the others (GridTakenLines), the corners a straight route
// cuts (GridSightLines), and the finished polyline (GridRouteFinish). What a
// step of a way costs is in GridRouteCosts.h.

#include "draw/layout/CellLists.h"
#include "draw/layout/FourWayHeap.h"
#include "draw/layout/FreeSteps.h"
#include "draw/layout/GridRouteCosts.h"
#include "draw/layout/GridRouter.h"
#include "draw/layout/RoutingCorridor.h"
#include "draw/layout/SampledLine.h"
#include "draw/layout/ZeroedArray.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qm::draw::grid {

constexpr double kFinestCell = 0.125;  // inches; routes run along cell centres
constexpr double kClear = 0.07;       // shapes grow by this before they block cells
constexpr double kNearlyParallel = 0.26;  // sine of the angle under which two lines run alike: a little over 15 degrees
constexpr double kLinesApart = 0.075;    // least room between lines that run alike, rounded corners and all
constexpr unsigned kAnySide = 0xf;      // ways in: a bit per direction east, north, west, south
constexpr unsigned kUpDown = 0xa;       // ports above and below the shape
constexpr unsigned kAcross = 0x5;       // ports left and right of it

// Directions: east, north, west, south, then the diagonals north-east, north-west, south-west, south-east.
constexpr int kDx[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int kDy[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kAngle[8] = {0, 2, 4, 6, 1, 3, 5, 7};  // in eighths of a turn
constexpr int kOpposite[8] = {2, 3, 0, 1, 6, 7, 4, 5};
// The four ways a line can run: across, up, rising, falling; by direction.
constexpr int kWayOf[8] = {0, 1, 0, 1, 2, 3, 2, 3};
// Each stretch between two cells is kept once, at its west or south end:
// by direction, the bit of a step's stretch at the cell it leaves, or -1
// where the stretch is kept at the cell it goes to.
constexpr int kStretchBit[8] = {0, 1, -1, -1, 2, -1, -1, 3};

// Sixteen equal sectors of a half turn, which the directions of lines (either way along them) lie in.
constexpr int kSectors = 16;

inline int turnSteps(int a, int b) {
    int d = std::abs(kAngle[a] - kAngle[b]);
    return std::min(d, 8 - d);
}

struct Port {
    int cell = 0, box = 0;
    int inward = 0;  // the direction from the port cell to its shape
    Point edge;      // where the connector meets the shape
    int used = 0;    // routes that start or end here
    bool underArrowhead = false;  // an arrowhead ending here reaches over the cell's centre
};

// What one route took of the grid, so that it can be given back: its
// lines run between its corners and take again what they took first.
struct Taken {
    std::vector<int> corners;  // cells where the route bends, its ends included
    std::vector<int> slants;   // its lines among the slanted ones
    int source = -1, target = -1;  // ports
};

// The grid and what the routes took of it; each member's comment names the file that defines it.
class Router {
public:
    Router(const std::vector<Box>& boxes, GridMoves moves, GridEnds ends);  // GridOfCells.cpp

    std::vector<Point> route(std::size_t k, const GridLink& link);  // GridRouteSides.cpp

    void keepOff(const Box& box);  // GridOfCells.cpp
    void stopKeepingOff(const Box& box);  // GridOfCells.cpp
    template <typename Visit>
    void forCellsUnder(const Box& box, Visit visit) const;  // GridOfCells.cpp

    void keepOffLightly() { lightly_ = true; }

    // The watch that long searches ask whether to stop; none when null.
    void watchBy(const LayoutWatch* watch) { watch_ = watch; }

    std::vector<Point> routeOtherWay(std::size_t k);  // GridRouteSides.cpp

private:
    std::vector<Point> routeTaking(const GridLink& link, unsigned sides);  // GridRouteSides.cpp

    void release(Taken& t);  // GridTakenLines.cpp
    void cross(int cell, int delta);  // GridTakenLines.cpp
    void turn(int cell, int delta);  // GridTakenLines.cpp

    struct Found {
        std::vector<int> cells;
        int source = 0, target = 0;  // port indexes
    };

    int cellAt(int i, int j) const { return j * nx_ + i; }
    CellGrid grid() const { return {x0_, y0_, cell_, perCell_}; }
    // The column (or row) of cells a point lies in, `offset` from the grid's edge.
    int cellsIn(double offset) const { return grid().indexOf(offset); }
    Point centreOf(int cell) const { return {x0_ + (cell % nx_ + 0.5) * cell_, y0_ + (cell / nx_ + 0.5) * cell_}; }
    // First and last cell index whose centre lies strictly beyond lo and before hi.
    int firstAbove(double v, double origin) const { return static_cast<int>(std::floor((v - origin) / cell_ - 0.5)) + 1; }
    int lastBelow(double v, double origin) const { return static_cast<int>(std::ceil((v - origin) / cell_ - 0.5)) - 1; }

    void block(int b, std::vector<std::uint64_t>& blockedInTile);  // GridOfCells.cpp
    void markBesideBlocked(int i, int j);  // GridOfCells.cpp

    void countFreeRoom(const std::vector<std::uint64_t>& blockedInTile);  // GridOfCells.cpp

    void addPort(int b, int i, int j, int inward, Point edge);  // GridPorts.cpp

    void addPorts(int b);  // GridPorts.cpp

    // The box's ports whose way in is one of `inwards` (a bit per direction).
    // What leaving or entering by a port on a side the style does not ask for costs.
    double otherSide(unsigned wanted, int p) const { return (wanted >> ports_[p].inward) & 1 ? 0 : kOtherSide; }

    std::vector<int> portsFacing(int b, unsigned inwards) const;  // GridPorts.cpp

    void endAt(int port, int delta, bool arrow);  // GridPorts.cpp
    bool passedByOthers(int port) const;  // GridPorts.cpp

    // The canonical edge bit of a step from `cell` in direction d: each
    // stretch between two cells is stored once, at its west or south end.
    std::pair<int, int> edgeOf(int cell, int d) const {
        if (kStretchBit[d] >= 0) return {cell, kStretchBit[d]};
        const int other = cell + kDy[d] * nx_ + kDx[d];
        return {other, kStretchBit[kOpposite[d]]};
    }
    bool edgeTaken(int cell, int d) const {
        auto [c, bit] = edgeOf(cell, d);
        return cells_[c].edges[bit] > 0;
    }
    void markStretch(int cell, int d, int delta);  // GridTakenLines.cpp
    void markAlong(int cell, int way, int delta);  // GridTakenLines.cpp

    // The target box (grown as it blocks) in cell units from the first cell's
    // centre: the cells from cell (i, j) to it are a lower bound of the cost left.
    struct Reach {
        double left, right, bottom, top;
        double estimate(int i, int j, int directions) const {
            const double dx = std::max({0.0, left - i, i - right}), dy = std::max({0.0, bottom - j, j - top});
            if (directions == 4) return dx + dy;
            return std::max(dx, dy) + (std::sqrt(2.0) - 1) * std::min(dx, dy);
        }
    };
    Reach reachOf(const Box& target) const;  // GridWaySearch.cpp

    // A state the search has yet to look at, in 16 bytes: its cell follows
    // from the state; one that reaches a target port is numbered below zero,
    // and its state, cell and port are kept aside (there are few of them).
    struct Entry {
        double f;
        float g;
        int state;
    };
    // Least cost first.
    struct EntryOrder {
        bool operator()(const Entry& a, const Entry& b) const { return a.f < b.f; }
    };
    struct Arrival {
        int state, cell, port;
    };

    // What a search minds: the cost of a taken stretch and of a cell under a
    // label (or kOffLabels), the weight of the estimate, the steps it may take.
    struct Manner {
        double taken, label, haste;
        long budget;
    };

    std::optional<Found> find(const GridLink& link, const std::vector<int>& sources, const std::vector<int>& targets);  // GridSearchFallbacks.cpp

    std::optional<Found> findWithin(const GridLink& link, const std::vector<int>& sources, const std::vector<int>& targets,
                                    const Manner& manner, double label, std::optional<Found>& sharing, bool& marked);

    void changed(int cell, int way);  // GridTakenLines.cpp

    void stepsChanged();  // GridTakenLines.cpp

    bool freeStep(int i, int j, int d) const;  // GridTakenLines.cpp
    void stepChanged(int i, int j, int d);  // GridTakenLines.cpp

    bool takesFromOthers(const Found& found) const;  // GridSearchFallbacks.cpp

    long roomFor(const GridLink& link, const std::vector<int>& sources) const;  // GridSearchFallbacks.cpp

    std::optional<Found> search(const GridLink& link, const std::vector<int>& sources, const std::vector<int>& targets,
                                const Manner& m, bool& exhausted);

    std::optional<Found> trace(int cell, int d, int goal, const std::vector<int>& sources);  // GridWaySearch.cpp

    bool comesFromBehind(int state, int port);  // GridWayEnds.cpp
    // Moves (i, j), reached in direction d by the search under way, one cell
    // back along its way; the step's length in inches, 0 at the way's start.
    double stepBack(int& i, int& j, int& d);  // GridWayEnds.cpp

    bool wayExists(const std::vector<int>& sources, bool offLabels);  // GridWayExists.cpp

    int directionBetween(int from, int to) const {
        const int di = to % nx_ - from % nx_, dj = to / nx_ - from / nx_;
        for (int d = 0; d < 8; ++d)
            if (kDx[d] == di && kDy[d] == dj) return d;
        return -1;
    }

    // A cell that no sight line between cells of one path may pass, whatever
    // its direction, but (where `atEnds`) one that starts or ends there.
    struct SightStop {
        int cell;
        bool atEnds;
    };
    // What the sight lines between cells of one path share. `labelled`: cells
    // under labels that the path passes anyway, in order; `stops`: those that
    // stopped lines before, so that a later line through one stops without
    // its walk.
    struct PathSight {
        std::vector<int> labelled;
        std::vector<SightStop> stops;
        int from = kFree, to = kFree;  // the path's own shapes, along whose sides no line of it runs
    };

    bool clearSight(int from, int to, PathSight& sight) const;  // GridSightLines.cpp

    bool onTakenLine(int at, std::uint16_t alike, std::uint32_t wide, Point a, double length, double ux, double uy) const;  // GridSightLines.cpp

    std::vector<int> cutCorners(const std::vector<int>& cells, int from, int to) const;  // GridSightLines.cpp

    void markLine(Taken& t, int from, int to, int delta);  // GridTakenLines.cpp
    void markCells(Taken& t, int from, int to, int delta);  // GridTakenLines.cpp

    static bool within(double dx, double dy, double reach);  // GridTakenLines.cpp

    std::vector<Point> finish(const Found& found);  // GridRouteFinish.cpp

    static std::vector<Point> withoutStraightBends(const std::vector<Point>& points);  // GridRouteFinish.cpp

    std::vector<Point> straightLine(const GridLink& link) const;  // GridRouteSides.cpp

    // Room for a label at the end of a way: GridLabelRoom.cpp.
    bool labelRoomBehind(int state, const GridLink& link);
    bool labelFitsAt(const Box& box) const;
    bool overlapsKeptOff(const Box& box) const;
    void rememberKeptOff(const Box& box);
    void forgetKeptOff(const Box& box);
    std::vector<Point> roomPath_;  // room for labelRoomBehind's cells
    // The labels routes keep off, by the inch squares they meet; a label no longer kept off is dead.
    std::vector<Box> keptOff_;
    std::vector<bool> keptOffAlive_;
    CellLists keptOffAt_;

    const std::vector<Box>& boxes_;
    const unsigned leaveBy_, enterBy_;  // the sides routes leave and enter by where they can
    int directions_;
    // By the way a search step came in: the ways on (in the order of the
    // directions), all but those that turn back by more than a right angle,
    // and how far each turns.
    struct Onward {
        int count = 0;
        std::array<std::uint8_t, 5> way{}, turn{};
    };
    std::array<Onward, 8> onward_{};
    int directionBits_ = 2;  // a state is its place among the tiles' cells shifted by these, or'ed with the direction
    double bend_;
    double cell_ = kFinestCell;
    double perCell_ = 1 / kFinestCell;
    double x0_ = 0, y0_ = 0;
    int nx_ = 0, ny_ = 0;
    // What routing knows of one cell of the grid, in 12 bytes: the largest
    // grids hold tens of millions.
    static constexpr int kFree = -1, kSeveral = -2;
    struct Cell {
        // The box whose grown area covers the cell, kSeveral, or kFree; below
        // those, a free cell that is a port: -3 - its place among the port
        // cells. Kept one up, so that a cell of zeros is free.
        std::int32_t ownerPlusOne : 24 = 0;
        std::uint32_t labelled : 8 = 0;    // labels over the cell (counted up to 255)
        std::array<std::uint8_t, 4> edges{};  // routes along the stretches east, north, north-east, south-east
        // Straight lines through the cell by their way (of four), four bits
        // each, and the routes through it and those that turn in it. A count
        // at its most (kMostAlong, kMostCrossed) is kept whole in overflow_.
        std::uint16_t along = 0;
        std::uint8_t crossed = 0;
        std::uint8_t corner = 0;
        int owner() const { return ownerPlusOne - 1; }
        void own(int owner) { ownerPlusOne = owner + 1; }
    };
    static constexpr int kMostAlong = 15, kMostCrossed = 255;
    static int alongOf(const Cell& c, int way) { return (c.along >> (4 * way)) & kMostAlong; }
    // Counts too large for their cell's field, by cell and field.
    std::unordered_map<std::uint64_t, int> overflow_;
    static std::uint64_t countKey(int cell, int field) { return static_cast<std::uint64_t>(cell) << 3 | static_cast<unsigned>(field); }
    int recount(int kept, int most, std::uint64_t key, int delta);  // GridTakenLines.cpp
    struct PortCell {
        int owner;           // box the cell is a port of, or kSeveral
        std::uint16_t goal;  // the search for which the cell is a target port
        std::uint16_t ends = 0;    // routes that start or end in the cell
        std::uint16_t arrows = 0;  // of those, the ones that end there: their arrowheads cover the cell
        bool underArrowhead = false;  // an arrowhead ending at one of its ports would cover its centre
    };
    static_assert(sizeof(Cell) == 12);
    ZeroedArray<Cell> cells_;
    std::vector<PortCell> portCells_;
    bool blocked(int cell) const {
        const int owner = cells_[cell].owner();
        return owner >= 0 || owner == kSeveral;
    }
    // The box whose grown area covers the cell, kSeveral, or kFree.
    int blockerOf(int cell) const {
        const int owner = cells_[cell].owner();
        return owner >= kSeveral ? owner : kFree;
    }
    // The box the cell is a port of, kSeveral, or kFree where it is none's.
    int portOwnerOf(int cell) const {
        const int owner = cells_[cell].owner();
        return owner < kSeveral ? portCells_[-3 - owner].owner : kFree;
    }
    bool isGoal(int cell) const {
        const int owner = cells_[cell].owner();
        return owner < kSeveral && portCells_[-3 - owner].goal == search_;
    }
    // What a step into a cell meets, in two bytes, for the searches: they
    // look at every neighbour of every cell they reach, and the cells lie a
    // row apart, tens of kilobytes. Kept by tiles of 8 x 8 cells like the
    // search states, so that most neighbours lie in the cell's own tile.
    static constexpr std::uint16_t kBlockedMeet = 1, kPortMeet = 2, kLabelledMeet = 4, kCrossedMeet = 8, kCornerMeet = 16;
    static constexpr int kStretchMeets = 5;  // from this bit on, one per stretch (east, north, north-east, south-east) taken
    static constexpr int kAlongMeets = 9;    // and one per way (of four) a straight line runs through the cell
    // A cell with a blocked one or the grid's edge beside it, whose sight lines look at what lies beside.
    static constexpr std::uint16_t kBesideBlockedMeet = 1 << 13;
    // A port cell where a route's arrowhead stands: a line through it would run through the arrowhead.
    static constexpr std::uint16_t kArrowMeet = 1 << 14;
    ZeroedArray<std::uint16_t> meets_;
    // The tile of cell (i, j), row after row of tiles, and the cell's place in
    // it, row after row of cells: what steps meet and the search states lie so.
    int tileOf(int i, int j) const { return (j >> kTileBits) * tilesAcross_ + (i >> kTileBits); }
    static int placeInTile(int i, int j) {
        constexpr int kMask = (1 << kTileBits) - 1;
        return (j & kMask) << kTileBits | (i & kMask);
    }
    int meetsAt(int i, int j) const { return tileOf(i, j) << (2 * kTileBits) | placeInTile(i, j); }
    // A count of the cell changed: whether it now counts any decides its bit of what a step meets.
    void counted(int cell, unsigned bit, bool any) {
        std::uint16_t& meets = meets_[meetsAt(cell % nx_, cell / nx_)];
        meets = static_cast<std::uint16_t>(any ? meets | bit : meets & ~bit);
    }
    // Whether the stretch of a step in direction d is taken, from what its two cells meet.
    static bool stretchTaken(std::uint16_t from, std::uint16_t to, int d) {
        return kStretchBit[d] >= 0 ? (from >> (kStretchMeets + kStretchBit[d])) & 1
                                   : (to >> (kStretchMeets + kStretchBit[kOpposite[d]])) & 1;
    }
    // Whether a step in direction d would run along another route: on its stretch, or on a line that way through the cell it goes to.
    static bool runsAlong(std::uint16_t from, std::uint16_t to, int d) {
        return stretchTaken(from, to, d) || ((to >> (kAlongMeets + kWayOf[d])) & 1);
    }
    bool anyLabelled_ = false;
    const LayoutWatch* watch_ = nullptr;  // asked now and then during a search whether to stop
    bool lightly_ = false;             // labels cost a few cells to pass, and no search goes round them at any length
    FreeSteps freeSteps_;              // the steps out of each cell that a line can take on a stretch of its own
    RoutingCorridor corridor_;         // the grid in blocks, for the way a route takes through the page
    bool within_ = false;              // searches keep to the corridor marked last
    std::vector<Port> ports_;
    std::vector<std::vector<int>> portsOf_;
    struct Slant {
        Point a, b;
        double length;
        bool alive;  // false once its route was given back
    };
    std::vector<Slant> slants_;  // lines of straight routes, and slanted lines of others
    const double alikeSpread_ = std::asin(kNearlyParallel) + 0.01;  // the angle of kNearlyParallel, and a little to spare
    // Those lines by the cells they pass: per cell the last pass added there
    // (numbered from 1, 0 for none), each naming the one before. The passes
    // are kept in chunks filled in turn: on the largest pages they grow to
    // tens of millions, and one growing array would copy them all and hold
    // both copies at once.
    struct SlantPass {
        std::uint32_t id : 28;     // 2^28 lines would take gigabytes of their own
        std::uint32_t sector : 4;  // of its line's direction
        std::uint32_t next;
    };
    static constexpr int kPassChunkBits = 20;
    static constexpr std::uint32_t kPassInChunk = (1u << kPassChunkBits) - 1;
    // By cell, in tiles as meets_ (had when the first line is): the number
    // of its last pass, and above it a bit per wide sector (a quarter turn
    // round across, rising, up or falling) that any of its lines ran in, so
    // that a sight line skips the cells where none runs near its own
    // direction without walking their lines. The bits stay when a line is
    // given back.
    ZeroedArray<std::uint32_t> slantsAt_;
    static constexpr int kPassNumberBits = 28;  // 2^28 passes would take 2 GB
    static constexpr std::uint32_t kPassNumber = (1u << kPassNumberBits) - 1;
    static std::uint32_t wideOf(int sector) { return 1u << (kPassNumberBits + (sector + 2) / 4 % 4); }
    static std::uint32_t widesOf(std::uint16_t sectors) {
        std::uint32_t wide = 0;
        for (int s = 0; s < kSectors; ++s)
            if ((sectors >> s) & 1) wide |= wideOf(s);
        return wide;
    }
    std::vector<std::unique_ptr<SlantPass[]>> passChunks_;
    std::uint32_t passes_ = 0;
    const SlantPass& pass(std::uint32_t number) const {
        return passChunks_[(number - 1) >> kPassChunkBits][(number - 1) & kPassInChunk];
    }
    void addSlantAt(int at, int id, int sector);  // GridTakenLines.cpp
    std::unordered_map<int, std::vector<int>> goals_;  // target ports by cell, for the search under way
    std::array<std::vector<int>, 2> changedCells_;  // by way (across, up): cells whose stretch or line changed, for stepsChanged
    std::vector<int> passed_, near_;  // room for markCells' lists of the cells a line passes and comes near
    // Which cells round one line it passed and which it came near, two bits
    // a cell over the box of its cells and one cell round it: a line passes
    // a cell once, but comes near most cells from several of the cells it
    // passes. The bits are cleared after each line, so a line's window is
    // cleared only where that line marked it.
    class LineWindow {
    public:
        void cover(int i0, int j0, int wide, int high) {
            i0_ = i0, j0_ = j0, wide_ = wide;
            const std::size_t words = (static_cast<std::size_t>(wide) * high * 2 + 63) / 64;
            if (bits_.size() < words) bits_.resize(words);
        }
        void pass(int i, int j) { set(at(i, j)); }
        void nearBy(int i, int j) { set(at(i, j) + 1); }
        bool passed(int i, int j) const { return get(at(i, j)); }
        bool seen(int i, int j) const { return (bits_[at(i, j) >> 6] >> (at(i, j) & 63)) & 3; }
        void clear(int i, int j) { bits_[at(i, j) >> 6] &= ~(std::uint64_t{3} << (at(i, j) & 63)); }

    private:
        std::size_t at(int i, int j) const { return (static_cast<std::size_t>(j - j0_) * wide_ + (i - i0_)) * 2; }
        void set(std::size_t bit) { bits_[bit >> 6] |= std::uint64_t{1} << (bit & 63); }
        bool get(std::size_t bit) const { return (bits_[bit >> 6] >> (bit & 63)) & 1; }
        int i0_ = 0, j0_ = 0, wide_ = 0;
        std::vector<std::uint64_t> bits_;  // all zero between lines
    };
    LineWindow window_;
    std::vector<GridLink> links_;  // by route number
    std::vector<Taken> taken_;     // by route number
    Taken* current_ = nullptr;     // of the route being made
    // Search state by cell and direction of arrival; the stamp (the search
    // that wrote it) spares clearing them per search.
    // All zero is a state no search wrote (searches count from 1).
    struct State {
        float cost;
        std::uint16_t stamp;
        std::uint8_t previous;
        bool closed;
    };
    // The states of a tile of 8 x 8 cells lie together in a block (a page of
    // memory in the straight styles), had when a search first reaches the
    // tile. Blocks are handed out from the front of the states, so only as
    // many as the searches reached since the last renewal cost memory, and a
    // renewal hands the same ones out again without the system. What a block
    // holds from before was written by earlier searches, whose stamps are
    // older than any search's after; only when the stamps start again are
    // the blocks cleared.
    static constexpr int kTileBits = 3;
    struct Tile {
        std::uint32_t block = 0;
        std::uint32_t renewal = 0;  // the block is this tile's in that renewal only
    };
    ZeroedArray<State> states_;  // room for a block per tile, touched from the front
    std::vector<Tile> tiles_;
    int tilesAcross_ = 0;
    std::uint32_t renewal_ = 1;
    std::uint32_t blocksUsed_ = 0;
    std::uint32_t mostBlocks_ = 0;  // blocks ever handed out: the front of the states that is not all zero
    struct Corner {
        int i, j;
    };
    std::vector<Corner> blockCorner_;  // by block: the first cell of the tile it is in this renewal
    int stateOf(int i, int j, int d);  // GridWaySearch.cpp
    // The state of cell (i, j) in direction d, in the tile of `state`: it follows from that
    // state without the tile's look-up.
    int stateInTile(int state, int i, int j, int d) const {
        return stateIn(state >> (directionBits_ + 2 * kTileBits), placeInTile(i, j), d);
    }
    // The state of the place in the tile whose states are block `block`, in direction d.
    int stateIn(int block, int place, int d) const { return ((block << (2 * kTileBits) | place) << directionBits_) | d; }
    // The cell of a state handed out in this renewal.
    Corner placeOf(int state) const {
        constexpr int kMask = (1 << kTileBits) - 1;
        const int within = (state >> directionBits_) & ((1 << (2 * kTileBits)) - 1);
        const Corner corner = blockCorner_[static_cast<std::size_t>(state) >> (directionBits_ + 2 * kTileBits)];
        return {corner.i + (within & kMask), corner.j + (within >> kTileBits)};
    }
    using OpenStates = FourWayHeap<Entry, EntryOrder>;
    OpenStates open_;  // the states a search has yet to look at, kept from search to search
    std::vector<Arrival> arrivals_;  // those of them that reach a target port
    std::uint16_t search_ = 0;
    // By cell, which end's walk of wayExists reached it: its number, and one more for the targets' end.
    std::vector<std::uint32_t> reached_;
    std::uint32_t reachWalk_ = 0;
    std::vector<int> fromSources_, fromTargets_;  // the cells each end's walk reached, in order

    void makeStates();  // GridWaySearch.cpp
    void nextSearch();  // GridWaySearch.cpp
};

}  // namespace qm::draw::grid
