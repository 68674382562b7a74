#include "draw/layout/GridRouter.h"

#include "draw/layout/FourWayHeap.h"
#include "draw/layout/FreeSteps.h"
#include "draw/layout/RoutingCorridor.h"
#include "draw/layout/SampledLine.h"
#include "draw/layout/ZeroedArray.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <numeric>
#include <optional>
#include <queue>
#include <stdexcept>
#include <unordered_map>

namespace qm::draw {

namespace {

constexpr double kFinestCell = 0.125;  // inches; routes run along cell centres
constexpr double kManyCells = 2e6;     // larger pages get larger cells, to keep the searches short,
constexpr double kRoomyCell = 0.175;   // but no larger than this, or the gaps between cards hold too few lines,
constexpr double kMostCells = 24e6;    // unless the grid would grow beyond this many (a page some 850 in across)
constexpr double kClear = 0.07;       // shapes grow by this before they block cells
constexpr double kBorder = 1.5;       // free room round the shapes for routes that go round the outside
constexpr double kPortInset = 0.06;   // ports keep this far from a side's corners
constexpr double kSameLine = 0.03;    // lines closer than this and parallel would look like one
constexpr double kNearlyParallel = 0.26;  // sine of the angle under which two lines run alike: a little over 15 degrees
constexpr double kLinesApart = 0.075;    // least room between lines that run alike, rounded corners and all
constexpr double kTouching = 0.01;    // lines along one another for less than this only touch
constexpr double kSightGrow = 0.03;   // a cut corner keeps at least this far from any shape
constexpr std::size_t kStopsLooked = 32;  // cells that stopped sight lines before, the latest, that a line is tried on first
constexpr double kNearBorder = 1e-9;  // inches from a cell's border within which rounding could err
constexpr double kCrossing = 0.3;     // cost of crossing a cell another route passes
constexpr double kForeignPort = 1.5;  // cost of passing a cell that is a port of another shape
constexpr double kOtherSide = 12;     // cost of a port on a side other than the one-bend styles ask for
constexpr double kTaken = 150;        // cost of a stretch or port another route already has
constexpr double kTakenInACrowd = 60; // the same where keeping off it needs too large a search
constexpr long kSearchBudget = 400000;  // steps of a search before it minds taken stretches less
constexpr double kCornerCell = 3;     // cost of passing a cell where another route turns
constexpr long kLabelBudget = 20000;  // steps of a search that keeps off the labels before it gives up
constexpr double kOffLabels = -1;     // a search that does not pass labels at all
constexpr double kLabelCell = 50;     // cost of passing a cell under a label, where it must
constexpr double kLightLabelCell = 5; // the same where routes keep off labels only lightly
constexpr double kLabelClear = 0.08;  // lines keep this far off a label's text, and half a cell more
constexpr double kLabelRoom = 0.3;    // more than the label's width between two shapes side by side
constexpr unsigned kAnySide = 0xf;      // ways in: a bit per direction east, north, west, south
constexpr unsigned kUpDown = 0xa;       // ports above and below the shape
constexpr unsigned kAcross = 0x5;       // ports left and right of it
constexpr double kHaste = 2.0;        // weight of the estimate: a little longer routes for much shorter searches
constexpr double kStepsPerCell = 40;  // steps of a search per cell between its ends before it hurries
constexpr double kGreatHaste = 3.0;   // the weight of the estimate in a search that hurries
constexpr double kTakenInAHurry = 300;  // the cost of a taken stretch then, so that it still keeps off them
constexpr int kNarrowCorridor = 1;    // blocks either side of a route's coarse way that its search may use
constexpr int kWideCorridor = 3;      // the same when the narrow corridor has no way of the route's own
constexpr int kWiderCorridor = 8;     // and when neither has, on large pages, before any search of the whole grid
constexpr double kTakenAtLast = 1;  // the same in the last search, where the others found no way at all
constexpr long kCrowdBudget = 200000;  // steps of the search that minds the routes less, on large pages
constexpr std::size_t kStatesKept = std::size_t{512} << 10;  // bytes of search states kept between renewals: what the system must hold
constexpr long kStepsBetweenStopChecks = 16384;  // a few milliseconds of searching

// Directions: east, north, west, south, then the diagonals north-east, north-west, south-west, south-east.
constexpr int kDx[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int kDy[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kAngle[8] = {0, 2, 4, 6, 1, 3, 5, 7};  // in eighths of a turn
constexpr int kOpposite[8] = {2, 3, 0, 1, 6, 7, 4, 5};
constexpr std::uint8_t kNoDirection = 255;
// The four ways a line can run: across, up, rising, falling; by direction.
constexpr int kWayOf[8] = {0, 1, 0, 1, 2, 3, 2, 3};
// Each stretch between two cells is kept once, at its west or south end:
// by direction, the bit of a step's stretch at the cell it leaves, or -1
// where the stretch is kept at the cell it goes to.
constexpr int kStretchBit[8] = {0, 1, -1, -1, 2, -1, -1, 3};

// Which of the four ways the line runs nearest: a route stepping from cell
// to cell that way through cells the line passes would run along it.
int wayOf(double dx, double dy) {
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += std::numbers::pi;
    const int eighth = static_cast<int>(std::lround(angle / (std::numbers::pi / 4))) % 4;  // 0 across, 1 rising, 2 up, 3 falling
    constexpr int kWay[4] = {0, 2, 1, 3};
    return kWay[eighth];
}

// Which of sixteen equal sectors of a half turn a line's direction (either
// way along it) lies in.
constexpr int kSectors = 16;
int sectorOf(double dx, double dy) {
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += std::numbers::pi;
    return std::min(kSectors - 1, static_cast<int>(angle / (std::numbers::pi / kSectors)));
}

// The sectors that hold every line nearly parallel to the direction (ux,
// uy): less than `spread` (radians) from it either way.
std::uint16_t sectorsAlike(double ux, double uy, double spread) {
    constexpr double kWidth = std::numbers::pi / kSectors;
    double angle = std::atan2(uy, ux);
    if (angle < 0) angle += std::numbers::pi;
    const int first = static_cast<int>(std::floor((angle - spread) / kWidth)), last = static_cast<int>(std::floor((angle + spread) / kWidth));
    unsigned bits = 0;
    for (int s = first; s <= last; ++s) bits |= 1u << ((s + kSectors) % kSectors);
    return static_cast<std::uint16_t>(bits);
}

int turnSteps(int a, int b) {
    int d = std::abs(kAngle[a] - kAngle[b]);
    return std::min(d, 8 - d);
}

struct Port {
    int cell = 0, box = 0;
    int inward = 0;  // the direction from the port cell to its shape
    Point edge;      // where the connector meets the shape
    int used = 0;    // routes that start or end here
};

// What one route took of the grid, so that it can be given back: its
// lines run between its corners and take again what they took first.
struct Taken {
    std::vector<int> corners;  // cells where the route bends, its ends included
    std::vector<int> slants;   // its lines among the slanted ones
    int source = -1, target = -1;  // ports
};

class Router {
public:
    Router(const std::vector<Box>& boxes, GridMoves moves, GridEnds ends)
        : boxes_(boxes), leaveBy_(ends == GridEnds::AcrossThenUpDown ? kAcross : ends == GridEnds::UpDownThenAcross ? kUpDown : kAnySide),
          enterBy_(ends == GridEnds::AcrossThenUpDown ? kUpDown : ends == GridEnds::UpDownThenAcross ? kAcross : kAnySide),
          directions_(moves == GridMoves::RightAngle ? 4 : 8),
          bend_(moves == GridMoves::RightAngle ? 1.5 : 0.25) {
        Box all = boxes.front();
        for (const Box& b : boxes) all.include(b);
        x0_ = all.left - kBorder;
        y0_ = all.bottom - kBorder;
        const double width = all.width() + 2 * kBorder, height = all.height() + 2 * kBorder;
        cell_ = std::max({kFinestCell, std::min(kRoomyCell, std::sqrt(width * height / kManyCells)),
                          std::sqrt(width * height / kMostCells)});
        perCell_ = 1 / cell_;
        nx_ = static_cast<int>(std::ceil(width / cell_));
        ny_ = static_cast<int>(std::ceil(height / cell_));
        // Every cell starts free (all zero), so only the shapes' and ports' cells are written. Shapes
        // and routes reach most pages of the cells and what steps meet: the system maps them at once.
        cells_ = ZeroedArray<Cell>(static_cast<std::size_t>(nx_) * ny_, ZeroedArray<Cell>::Pages::AtOnce);
        directionBits_ = directions_ == 8 ? 3 : 2;
        for (int d = 0; d < directions_; ++d)
            for (int nd = 0; nd < directions_; ++nd)
                if (const int turn = turnSteps(d, nd); turn < 3) {
                    Onward& o = onward_[d];
                    o.way[o.count] = static_cast<std::uint8_t>(nd);
                    o.turn[o.count++] = static_cast<std::uint8_t>(turn);
                }
        makeStates();
        meets_ = ZeroedArray<std::uint16_t>(tiles_.size() << (2 * kTileBits), ZeroedArray<std::uint16_t>::Pages::AtOnce);
        std::vector<std::uint64_t> blockedInTile(tiles_.size());
        for (std::size_t b = 0; b < boxes.size(); ++b) block(static_cast<int>(b), blockedInTile);
        for (int i = 0; i < nx_; ++i) markBesideBlocked(i, 0), markBesideBlocked(i, ny_ - 1);
        for (int j = 0; j < ny_; ++j) markBesideBlocked(0, j), markBesideBlocked(nx_ - 1, j);
        corridor_ = RoutingCorridor(nx_, ny_);
        freeSteps_ = FreeSteps(nx_, ny_);
        countFreeRoom(blockedInTile);
        portsOf_.resize(boxes.size());
        for (std::size_t b = 0; b < boxes.size(); ++b) addPorts(static_cast<int>(b));
    }

    // Routes the link under the next number; `sides` limits the ports (a bit per way in).
    std::vector<Point> route(std::size_t k, const GridLink& link) {
        if (taken_.size() <= k) {
            taken_.resize(k + 1);
            links_.resize(k + 1);
        }
        links_[k] = link;
        current_ = &taken_[k];
        return routeTaking(link, kAnySide);
    }

    // Cells that any point of the box (grown a little) lies in cost more to pass.
    void keepOff(const Box& box) {
        forCellsUnder(box, [&](int i, int j) {
            if (Cell& c = cells_[cellAt(i, j)]; c.labelled < 255 && c.labelled++ == 0) {
                corridor_.addLabelled(i, j);
                meets_[meetsAt(i, j)] |= kLabelledMeet;
            }
        });
        anyLabelled_ = true;
    }
    // The box's cells cost again what they did before it came (but where more labels lay than the count holds).
    void stopKeepingOff(const Box& box) {
        forCellsUnder(box, [&](int i, int j) {
            if (Cell& c = cells_[cellAt(i, j)]; c.labelled > 0 && c.labelled < 255 && --c.labelled == 0) {
                corridor_.removeLabelled(i, j);
                meets_[meetsAt(i, j)] &= static_cast<std::uint16_t>(~kLabelledMeet);
            }
        });
    }
    template <typename Visit>
    void forCellsUnder(const Box& box, Visit visit) const {
        const double grow = kLabelClear + cell_ / 2;
        const int i0 = std::max(0, firstAbove(box.left - grow, x0_)), i1 = std::min(nx_ - 1, lastBelow(box.right + grow, x0_));
        const int j0 = std::max(0, firstAbove(box.bottom - grow, y0_)), j1 = std::min(ny_ - 1, lastBelow(box.top + grow, y0_));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) visit(i, j);
    }

    void keepOffLightly() { lightly_ = true; }

    // The watch that long searches ask whether to stop; none when null.
    void watchBy(const LayoutWatch* watch) { watch_ = watch; }

    // Gives back what route `k` took and routes it again with its ends on the
    // other sides: across where they were up or down, and the other way round.
    std::vector<Point> routeOtherWay(std::size_t k) {
        Taken& t = taken_[k];
        const bool wasAcross = t.source >= 0 && ports_[t.source].inward % 2 == 0;
        release(t);
        t = Taken{};
        current_ = &t;
        return routeTaking(links_[k], wasAcross ? kUpDown : kAcross);
    }

private:
    std::vector<Point> routeTaking(const GridLink& link, unsigned sides) {
        const bool loop = link.from == link.to;
        // A connector back to its own shape leaves on the right and comes back from above.
        // Two shapes side by side with too little room between for the label: the
        // connector goes over or under them, where the label finds room.
        const Box &a = boxes_[link.from], &b = boxes_[link.to];
        const bool sideBySide = a.bottom < b.top && b.bottom < a.top;
        const bool narrow = !loop && sideBySide && std::max(a.left, b.left) - std::min(a.right, b.right) < link.labelWidth + kLabelRoom;
        if (narrow || sides != kAnySide) {
            const unsigned wanted = sides != kAnySide ? sides : kUpDown;
            const std::vector<int> sources = portsFacing(link.from, loop ? 1u << 2 : wanted);
            const std::vector<int> targets = portsFacing(link.to, loop ? 1u << 3 : wanted);
            if (!sources.empty() && !targets.empty())
                if (const auto found = find(link, sources, targets)) return finish(*found);
        }
        const std::vector<int> sources = portsFacing(link.from, loop ? 1u << 2 : kAnySide);
        const std::vector<int> targets = portsFacing(link.to, loop ? 1u << 3 : kAnySide);
        if (sources.empty() || targets.empty()) return straightLine(link);
        const auto found = find(link, sources, targets);
        if (!found) return straightLine(link);
        return finish(*found);
    }

    void release(Taken& t) {
        for (std::size_t k = 1; k < t.corners.size(); ++k) markLine(t, t.corners[k - 1], t.corners[k], -1);
        for (int c : t.corners) turn(c, -1);
        if (t.corners.size() == 1) cross(t.corners.front(), -1);
        for (int id : t.slants) slants_[id].alive = false;
        if (t.source >= 0) --ports_[t.source].used;
        if (t.target >= 0) --ports_[t.target].used;
    }
    // One route more (`delta` 1) or fewer (-1) passes the cell.
    void cross(int cell, int delta) {
        Cell& c = cells_[cell];
        c.crossed = static_cast<std::uint8_t>(recount(c.crossed, kMostCrossed, countKey(cell, 0), delta));
        counted(cell, kCrossedMeet, c.crossed);
    }
    // One route more or fewer turns in the cell.
    void turn(int cell, int delta) {
        Cell& c = cells_[cell];
        c.corner = static_cast<std::uint8_t>(recount(c.corner, kMostCrossed, countKey(cell, 1), delta));
        counted(cell, kCornerMeet, c.corner);
    }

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

    // Covers the box's cells (grown a little); `blockedInTile` gets a bit per cell covered, by tile.
    void block(int b, std::vector<std::uint64_t>& blockedInTile) {
        const Box& box = boxes_[b];
        const int i0 = std::max(0, firstAbove(box.left - kClear, x0_)), i1 = std::min(nx_ - 1, lastBelow(box.right + kClear, x0_));
        const int j0 = std::max(0, firstAbove(box.bottom - kClear, y0_)), j1 = std::min(ny_ - 1, lastBelow(box.top + kClear, y0_));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                Cell& c = cells_[cellAt(i, j)];
                c.own(c.owner() == kFree ? b : kSeveral);
                const int at = meetsAt(i, j);
                meets_[at] = kBlockedMeet;
                blockedInTile[static_cast<std::size_t>(at) >> (2 * kTileBits)] |= std::uint64_t{1} << (at & ((1 << (2 * kTileBits)) - 1));
            }
        for (int i = i0; i <= i1; ++i) markBesideBlocked(i, j0 - 1), markBesideBlocked(i, j1 + 1);
        for (int j = j0; j <= j1; ++j) markBesideBlocked(i0 - 1, j), markBesideBlocked(i1 + 1, j);
    }
    // Cell (i, j), where on the grid, has a blocked cell or the grid's edge beside it.
    void markBesideBlocked(int i, int j) {
        if (i >= 0 && j >= 0 && i < nx_ && j < ny_) meets_[meetsAt(i, j)] |= kBesideBlockedMeet;
    }

    // Tells the corridor how many cells of each tile are free, and the free
    // steps which of them a line can leave each way: before any route, where
    // neither cell is blocked. A tile's cells are those of a corridor block,
    // each a bit of one word.
    void countFreeRoom(const std::vector<std::uint64_t>& blockedInTile) {
        static_assert(kTileBits == RoutingCorridor::kShift);
        constexpr int kSide = 1 << kTileBits;
        constexpr std::uint64_t kWestColumn = 0x0101010101010101ull, kSouthRow = 0xffull;
        std::vector<std::uint64_t> free(tiles_.size());
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            const int ti = static_cast<int>(t % tilesAcross_), tj = static_cast<int>(t / tilesAcross_);
            // The tile's cells on the grid: a tile at its far edges is cut short.
            const int wide = std::min(kSide, nx_ - ti * kSide), high = std::min(kSide, ny_ - tj * kSide);
            const std::uint64_t onGrid = (kSouthRow >> (kSide - wide)) * (kWestColumn >> (kSide * (kSide - high)));
            free[t] = onGrid & ~blockedInTile[t];
            if (free[t]) corridor_.addFree(ti * kSide, tj * kSide, std::popcount(free[t]));
        }
        freeSteps_.stepsBetween(free);
    }

    void addPort(int b, int i, int j, int inward, Point edge) {
        if (i < 0 || j < 0 || i >= nx_ || j >= ny_) return;
        const int cell = cellAt(i, j);
        if (blocked(cell)) return;
        if (Cell& c = cells_[cell]; c.owner() == kFree) {
            c.own(-3 - static_cast<int>(portCells_.size()));
            std::uint16_t& meets = meets_[meetsAt(i, j)];
            meets = kPortMeet | (meets & kBesideBlockedMeet);
            portCells_.push_back({b, 0});
        } else if (PortCell& other = portCells_[-3 - c.owner()]; other.owner != b) {
            other.owner = kSeveral;
        }
        portsOf_[b].push_back(static_cast<int>(ports_.size()));
        ports_.push_back({cell, b, inward, edge});
    }

    void addPorts(int b) {
        const Box& box = boxes_[b];
        const int right = firstAbove(box.right + kClear, x0_), left = lastBelow(box.left - kClear, x0_);
        const int top = firstAbove(box.top + kClear, y0_), bottom = lastBelow(box.bottom - kClear, y0_);
        for (int j = firstAbove(box.bottom + kPortInset, y0_); j <= lastBelow(box.top - kPortInset, y0_); ++j) {
            const double y = y0_ + (j + 0.5) * cell_;
            addPort(b, right, j, 2, {box.right, y});
            addPort(b, left, j, 0, {box.left, y});
        }
        for (int i = firstAbove(box.left + kPortInset, x0_); i <= lastBelow(box.right - kPortInset, x0_); ++i) {
            const double x = x0_ + (i + 0.5) * cell_;
            addPort(b, i, top, 3, {x, box.top});
            addPort(b, i, bottom, 1, {x, box.bottom});
        }
    }

    // The box's ports whose way in is one of `inwards` (a bit per direction).
    // What leaving or entering by a port on a side the style does not ask for costs.
    double otherSide(unsigned wanted, int p) const { return (wanted >> ports_[p].inward) & 1 ? 0 : kOtherSide; }

    std::vector<int> portsFacing(int b, unsigned inwards) const {
        std::vector<int> found;
        for (int p : portsOf_[b])
            if ((inwards >> ports_[p].inward) & 1) found.push_back(p);
        return found;
    }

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
    // One route more or fewer runs along the stretch from `cell` in direction d.
    void markStretch(int cell, int d, int delta) {
        auto [c, bit] = edgeOf(cell, d);
        cells_[c].edges[bit] += delta;
        counted(c, 1u << (kStretchMeets + bit), cells_[c].edges[bit]);
        changed(c, bit);
    }
    // One straight line more or fewer runs through the cell the way given (of four).
    void markAlong(int cell, int way, int delta) {
        Cell& c = cells_[cell];
        const int count = recount(alongOf(c, way), kMostAlong, countKey(cell, 2 + way), delta);
        c.along = static_cast<std::uint16_t>((c.along & ~(kMostAlong << (4 * way))) | count << (4 * way));
        counted(cell, 1u << (kAlongMeets + way), count);
        changed(cell, way);
    }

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
    Reach reachOf(const Box& target) const {
        return {(target.left - kClear - x0_) / cell_ - 0.5, (target.right + kClear - x0_) / cell_ - 0.5,
                (target.bottom - kClear - y0_) / cell_ - 0.5, (target.top + kClear - y0_) / cell_ - 0.5};
    }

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

    // The cheapest way, first round the labels and keeping well off what other
    // routes took; failing that (or at once, where labels are kept off only
    // lightly), across the labels where it must; where that
    // search grows too large, one that minds the routes less and the labels
    // not at all, so that a crowded page does not cost a search of the whole
    // grid per connector. The first search keeps to a corridor round the way
    // over the blocks, narrow then wide (on large pages wider still), and
    // holds only where that gives a way of the route's own; then the searches
    // go over the whole grid. On large pages the last of those is bounded
    // too: past it the corridor's way holds, shared stretches and all, or
    // where there was none, the way in the widest corridor that minds the
    // other routes less; only where that has no way at all, the one over the
    // whole grid that minds them least.
    std::optional<Found> find(const GridLink& link, const std::vector<int>& sources, const std::vector<int>& targets) {
        const bool firmly = anyLabelled_ && !lightly_;
        const double label = lightly_ ? kLightLabelCell : kLabelCell;
        const Manner first = firmly ? Manner{kTaken, kOffLabels, kHaste, kSearchBudget} : Manner{kTaken, label, kHaste, kSearchBudget};
        std::optional<Found> sharing;
        bool marked = false;
        if (auto found = findWithin(link, sources, targets, first, label, sharing, marked)) return found;
        // Where the way over the blocks found no room, no way of the route's own is near.
        if (lightly_ && sharing && corridor_.wayIsCrowded()) return sharing;
        bool exhausted = false;
        // Round the labels by a way that runs along another route's line, or
        // under them by one of its own: under them, where there is one.
        if (firmly)
            if (auto found = search(link, sources, targets, {kTaken, kOffLabels, kHaste, kLabelBudget}, exhausted)) {
                if (!takesFromOthers(*found)) return found;
                if (!sharing) sharing = std::move(found);
            }
        // A page that keeps firmly off its labels is small enough to search in
        // full. On larger ones a search that grows far beyond its way's length
        // is stuck behind routes taken before it: it hurries on, first still
        // keeping off taken stretches (more), then minding them less.
        const long room = firmly ? kSearchBudget : roomFor(link, sources);
        if (auto found = search(link, sources, targets, {kTaken, label, kHaste, room}, exhausted)) return found;
        if (!exhausted) return sharing;
        if (room < kSearchBudget)
            if (auto found = search(link, sources, targets, {kTakenInAHurry, label, kGreatHaste, kSearchBudget}, exhausted))
                return found;
        if (firmly) return search(link, sources, targets, {kTakenInACrowd, 0, kHaste, std::numeric_limits<long>::max()}, exhausted);
        exhausted = false;
        if (auto found = search(link, sources, targets, {kTakenInACrowd, 0, kHaste, kCrowdBudget}, exhausted)) return found;
        if (sharing || !exhausted) return sharing;
        if (lightly_ && marked) {
            // No way at all that keeps off the others: the one in the widest
            // corridor that takes little of theirs. Over the whole grid, that
            // search would flood the page; minding them less, it runs along
            // them for long stretches.
            within_ = true;
            auto found = search(link, sources, targets, {kTakenInACrowd, 0, kHaste, std::numeric_limits<long>::max()}, exhausted);
            within_ = false;
            if (found) return found;
        }
        return search(link, sources, targets, {kTakenAtLast, 0, kHaste, std::numeric_limits<long>::max()}, exhausted);
    }

    // A way of the route's own within a corridor round its way over the
    // blocks: one that runs along no stretch and ends at no port another
    // route has. `marked` tells whether the blocks had a way; the widest
    // corridor searched stays marked.
    std::optional<Found> findWithin(const GridLink& link, const std::vector<int>& sources, const std::vector<int>& targets,
                                    const Manner& manner, double label, std::optional<Found>& sharing, bool& marked) {
        std::vector<int> starts, ends;
        for (int p : sources) starts.push_back(ports_[p].cell);
        for (int p : targets) ends.push_back(ports_[p].cell);
        if (!corridor_.findWay(starts, ends, directions_ == 8, label,
                               [this](int bi, int bj, RoutingCorridor::Rooms& room) {
                                   // Through a block, only large pages ask: there most routes cross many
                                   // blocks, and the narrow gaps between cards decide which way has room.
                                   freeSteps_.roomOf(bi, bj, lightly_, room);
                               }))
            return std::nullopt;
        marked = true;
        for (int widen : {kNarrowCorridor, kWideCorridor, kWiderCorridor}) {
            // The widest only on large pages, and not where the way over the
            // blocks found no room and a way through the others is at hand.
            if (widen == kWiderCorridor && (!lightly_ || (sharing && corridor_.wayIsCrowded()))) break;
            corridor_.mark(widen);
            if (directions_ == 4) corridor_.measureToEnds();
            within_ = true;
            bool exhausted = false;
            auto found = search(link, sources, targets, manner, exhausted);
            within_ = false;
            if (found && !takesFromOthers(*found)) return found;
            if (found) sharing = std::move(found);
        }
        return std::nullopt;
    }

    // A stretch or line of cell `cell` came or went, by its way (across, up,
    // then the two slants, as the bits of its stretches). The room between
    // blocks counts only lines across and up. Told once the whole line is
    // marked (stepsChanged): a line changes its cells' stretches and lines
    // one after the other, and the steps between them would be worked out
    // again for each.
    void changed(int cell, int way) {
        if (way <= 1) changedCells_[way].push_back(cell);
    }

    // Tells the corridor and the free steps what the cells changed since
    // last time now hold: every step that reads a changed cell's stretch or
    // line that way, once. Those are the steps from it, from the cell before
    // it (into it), and from the cell after it back over it.
    void stepsChanged() {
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
    bool freeStep(int i, int j, int d) const {
        const int ni = i + kDx[d], nj = j + kDy[d];
        if (ni < 0 || nj < 0 || ni >= nx_ || nj >= ny_) return false;
        const std::uint16_t from = meets_[meetsAt(i, j)], to = meets_[meetsAt(ni, nj)];
        return !((from | to) & kBlockedMeet) && !runsAlong(from, to, d);
    }
    // Tells the kept free steps what the step from cell (i, j) in direction d is now.
    void stepChanged(int i, int j, int d) {
        if (i >= 0 && j >= 0 && i < nx_ && j < ny_) freeSteps_.set(i, j, d, freeStep(i, j, d));
    }

    // Whether the way runs along a stretch another route has, or starts or ends at a port another route uses.
    bool takesFromOthers(const Found& found) const {
        if (ports_[found.source].used > 0 || ports_[found.target].used > 0) return true;
        for (std::size_t k = 1; k < found.cells.size(); ++k) {
            const int from = found.cells[k - 1], to = found.cells[k];
            if (runsAlong(meets_[meetsAt(from % nx_, from / nx_)], meets_[meetsAt(to % nx_, to / nx_)], directionBetween(from, to)))
                return true;
        }
        return false;
    }

    // The steps a search may take before it hurries: in proportion to the cells between the ends.
    long roomFor(const GridLink& link, const std::vector<int>& sources) const {
        const Reach reach = reachOf(boxes_[link.to]);
        const int from = ports_[sources.front()].cell;
        const double cells = reach.estimate(from % nx_, from / nx_, directions_);
        return std::clamp(static_cast<long>(kStepsPerCell * cells), kLabelBudget, kSearchBudget);
    }

    std::optional<Found> search(const GridLink& link, const std::vector<int>& sources, const std::vector<int>& targets,
                                const Manner& m, bool& exhausted) {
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
        OpenStates& open = open_;
        open.clear();
        arrivals_.clear();
        // In a corridor that turns back round something, what is left to go is
        // told by the corridor better than by the straight distance.
        const bool alongCorridor = within_ && directions_ == 4;
        auto push = [&](int i, int j, int state, double exact, std::uint8_t previous) {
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
            const Entry e = open.pop();
            if (e.state < 0) {
                const Arrival& a = arrivals_[~e.state];
                return trace(a.cell, a.state & (directions_ - 1), a.port, sources);
            }
            const auto [i, j] = placeOf(e.state);
            const int cell = cellAt(i, j), d = e.state & (directions_ - 1);
            State& at = states_[e.state];
            if (at.closed || e.g > at.cost) continue;
            at.closed = true;
            const int hereAt = meetsAt(i, j);
            const std::uint16_t here = meets_[hereAt];
            if ((here & kPortMeet) && isGoal(cell))
                for (int p : goals_.at(cell)) {
                    const float finish = e.g + bend_ * turnSteps(d, ports_[p].inward) / 2.0 + (ports_[p].used > 0 ? taken : 0) +
                                         otherSide(enterBy_, p);
                    arrivals_.push_back({e.state, cell, p});
                    open.push({finish, finish, ~static_cast<int>(arrivals_.size() - 1)});
                }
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
                double g = e.g + (diagonal ? std::sqrt(2.0) : 1.0) + bend_ * turn / 2.0;
                if (underLabel) g += label;
                if (runsAlong(here, meets, nd)) g += taken;
                if (meets & kCrossedMeet) g += kCrossing;
                if (meets & kCornerMeet) g += kCornerCell;
                if (port)
                    if (const int owner = portOwnerOf(next); owner != link.from && owner != link.to) g += kForeignPort;
                push(ni, nj, sameTile ? stateInTile(e.state, ni, nj, nd) : stateOf(ni, nj, nd), g, static_cast<std::uint8_t>(d));
            }
        }
        return std::nullopt;
    }

    std::optional<Found> trace(int cell, int d, int goal, const std::vector<int>& sources) {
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
    // its walk; `passedAt`: room for the places of the cells a line passes.
    struct PathSight {
        std::vector<int> labelled;
        std::vector<SightStop> stops;
        std::vector<int> passedAt;
    };

    // Whether nothing but free room lies on the straight line between two cell
    // centres, the cells of a path `sight` tells of.
    bool clearSight(int from, int to, PathSight& sight) const {
        const Point a = centreOf(from), b = centreOf(to);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        const int steps = std::max(1, static_cast<int>(std::ceil(length / (cell_ / 4))));
        const int di = to % nx_ - from % nx_, dj = to / nx_ - from / nx_;
        // A line along one of the eight directions must not run along a taken stretch.
        const bool aligned = di == 0 || dj == 0 || std::abs(di) == std::abs(dj);
        if (aligned) {
            const int n = std::max(std::abs(di), std::abs(dj));
            const int d = directionBetween(from, from + (dj / std::max(1, n)) * nx_ + di / std::max(1, n));
            int cell = from;
            for (int k = 0; k < n; ++k) {
                if (edgeTaken(cell, d)) return false;
                cell += kDy[d] * nx_ + kDx[d];
            }
        }
        const std::uint16_t alike = length > 0 && (!aligned || directions_ == 8) ? sectorsAlike(ux, uy, alikeSpread_) : 0;
        const std::uint32_t alikeWide = widesOf(alike);
        const SampledLine line(a, b, steps, grid());
        // Most lines that stop, stop on a cell that stopped one of the last few before (mostly
        // from the same corner): its few points are looked at first.
        const int fromI = from % nx_, toI = to % nx_, fromJ = from / nx_, toJ = to / nx_;
        const int left = std::min(fromI, toI), right = std::max(fromI, toI), bottom = std::min(fromJ, toJ), top = std::max(fromJ, toJ);
        const std::size_t looked = std::min(sight.stops.size(), kStopsLooked);
        for (auto it = sight.stops.rbegin(); it != sight.stops.rbegin() + static_cast<std::ptrdiff_t>(looked); ++it) {
            const SightStop& stop = *it;
            const int i = stop.cell % nx_, j = stop.cell / nx_;
            if (i < left || i > right || j < bottom || j > top) continue;
            if (!stop.atEnds && (stop.cell == from || stop.cell == to)) continue;
            if (line.passes(i, j)) return false;
        }
        auto stopAt = [&](int cell, bool atEnds) {
            sight.stops.push_back({cell, atEnds});
            return false;
        };
        // Points a quarter cell apart, taken cell by cell: what lies in a cell is looked at once,
        // and only the points in a cell beside a shape are looked at one by one. The other
        // routes' lines through the cells are looked at last: they take the longest.
        std::vector<int>& passedAt = sight.passedAt;
        passedAt.clear();
        for (CellRun run = line.firstRun();; run = line.nextRun(run)) {
            const int i = run.column, j = run.row;
            if (i < 0 || j < 0 || i >= nx_ || j >= ny_) return false;
            const int cell = cellAt(i, j);
            const std::uint16_t meets = meets_[meetsAt(i, j)];
            if (meets & kBlockedMeet) return stopAt(cell, true);
            const bool end = cell == from || cell == to;
            // Nor through a cell where another route turns: the line would run along its rounded corner.
            if ((meets & kCornerMeet) && !end) return stopAt(cell, false);
            // Nor through a label the cells went round; the cells it passes anyway may be cut.
            if ((meets & kLabelledMeet) && !end && !std::binary_search(sight.labelled.begin(), sight.labelled.end(), cell))
                return stopAt(cell, false);
            // The shapes of the blocked cells beside it, which no point in the cell may come near.
            std::array<int, 4> beside;
            int besides = 0;
            for (int k = 0; k < (meets & kBesideBlockedMeet ? 4 : 0); ++k) {
                const int ci = i + kDx[k], cj = j + kDy[k];
                if (ci < 0 || cj < 0 || ci >= nx_ || cj >= ny_) return stopAt(cell, true);
                if (!(meets_[meetsAt(ci, cj)] & kBlockedMeet)) continue;
                const int owner = blockerOf(cellAt(ci, cj));
                if (owner == -2) return stopAt(cell, true);
                beside[besides++] = owner;
            }
            if (alike) passedAt.push_back(meetsAt(i, j));
            for (int k = 0; k < besides; ++k) {
                const Box& box = boxes_[beside[k]];
                for (int q = run.first; q < run.end; ++q) {
                    const Point p = line.at(q);
                    if (p.x > box.left - kSightGrow && p.x < box.right + kSightGrow && p.y > box.bottom - kSightGrow &&
                        p.y < box.top + kSightGrow)
                        return false;
                }
            }
            if (run.end > steps) break;
        }
        if (alike)
            for (int at : passedAt)
                if (onTakenLine(at, alike, alikeWide, a, length, ux, uy)) return false;
        return true;
    }

    // Whether a line of another route through the cell runs along the line
    // from a, `length` long in the direction (ux, uy) (nearly parallel and
    // close): a rounded corner there would be drawn along it.
    // `at` is the cell's place in the tiles, `alike` the sectors of lines
    // near enough parallel to the line (sectorsAlike), `wide` the wide ones
    // that hold them, as the bits of slantsAt_ (widesOf).
    bool onTakenLine(int at, std::uint16_t alike, std::uint32_t wide, Point a, double length, double ux, double uy) const {
        if (slantsAt_.empty() || !(slantsAt_[at] & wide)) return false;
        for (std::uint32_t k = slantsAt_[at] & kPassNumber; k != 0; k = pass(k).next) {
            const SlantPass& p = pass(k);
            if (!((alike >> p.sector) & 1)) continue;
            const auto [c, d, vl, alive] = slants_[p.id];
            if (!alive) continue;
            if (vl < 1e-9 || std::abs(ux * (d.y - c.y) - uy * (d.x - c.x)) / vl > kNearlyParallel) continue;
            auto off = [&](Point p) { return (p.x - a.x) * uy - (p.y - a.y) * ux; };
            auto along = [&](Point p) { return (p.x - a.x) * ux + (p.y - a.y) * uy; };
            const double ac = along(c), ad = along(d);
            const double lo = std::max(0.0, std::min(ac, ad)), hi = std::min(length, std::max(ac, ad));
            if (hi - lo <= kTouching || std::abs(ad - ac) < 1e-9) continue;
            // How far the other line keeps from this one where both run side by side; 0 where they cross.
            auto offAt = [&](double x) {
                const double f = (x - ac) / (ad - ac);
                return off({c.x + f * (d.x - c.x), c.y + f * (d.y - c.y)});
            };
            const double o1 = offAt(lo), o2 = offAt(hi);
            const double nearest = o1 * o2 <= 0 ? 0 : std::min(std::abs(o1), std::abs(o2));
            if (nearest < kLinesApart) return true;
        }
        return false;
    }

    // The cells where a straight route bends: from each, the furthest cell of
    // the path it can see.
    std::vector<int> cutCorners(const std::vector<int>& cells) const {
        std::vector<int> kept{0};
        // Cells under labels that the path passes anyway: a line cut across them loses nothing.
        PathSight sight;
        for (int c : cells)
            if (cells_[c].labelled) sight.labelled.push_back(c);
        std::sort(sight.labelled.begin(), sight.labelled.end());
        auto sees = [&](std::size_t a, std::size_t b) { return clearSight(cells[a], cells[b], sight); };
        std::size_t at = 0;
        while (at + 1 < cells.size()) {
            std::size_t lo = at + 1, hi = cells.size() - 1;
            // Two routes turning in one cell would draw their rounded corners over each other.
            // A corner rounded where another route passes would run along that route's line.
            auto canTurnAt = [&](std::size_t k) { return k + 1 == cells.size() || (!cells_[cells[k]].corner && !cells_[cells[k]].crossed); };
            if (!sees(at, hi)) {
                // The furthest seen, looking in halves: good enough, and always a clear line.
                while (lo < hi) {
                    const std::size_t mid = (lo + hi + 1) / 2;
                    if (canTurnAt(mid) && sees(at, mid)) lo = mid;
                    else hi = mid - 1;
                }
            } else {
                lo = hi;
            }
            at = lo;
            kept.push_back(static_cast<int>(at));
        }
        return kept;
    }

    // Takes (delta 1) or gives back (-1) the stretches and cells the line
    // between two cell centres of route t runs along and through; a line
    // taken that is slanted, or any of a straight route, joins the lines
    // that later sight lines keep off.
    void markLine(Taken& t, int from, int to, int delta) {
        markCells(t, from, to, delta);
        stepsChanged();
    }
    void markCells(Taken& t, int from, int to, int delta) {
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
    static bool within(double dx, double dy, double reach) {
        constexpr double kDoubt = 1e-9;
        const double squared = dx * dx + dy * dy, most = reach * reach;
        if (squared > most * (1 + kDoubt)) return false;
        if (squared < most * (1 - kDoubt)) return true;
        return std::hypot(dx, dy) < reach;
    }

    std::vector<Point> finish(const Found& found) {
        Taken& t = *current_;
        t.source = found.source;
        t.target = found.target;
        ++ports_[found.source].used;
        ++ports_[found.target].used;
        std::vector<int> corners;
        if (directions_ == 8) {
            for (int k : cutCorners(found.cells)) corners.push_back(found.cells[k]);
        } else {
            // Only the cells where the route turns.
            corners.push_back(found.cells.front());
            for (std::size_t k = 1; k + 1 < found.cells.size(); ++k)
                if (directionBetween(found.cells[k - 1], found.cells[k]) != directionBetween(found.cells[k], found.cells[k + 1]))
                    corners.push_back(found.cells[k]);
            if (found.cells.size() > 1) corners.push_back(found.cells.back());
        }
        for (std::size_t k = 1; k < corners.size(); ++k) markLine(t, corners[k - 1], corners[k], 1);
        for (int c : corners) turn(c, 1);
        if (corners.size() == 1) cross(corners.front(), 1);
        std::vector<Point> points{ports_[found.source].edge};
        for (int c : corners) points.push_back(centreOf(c));
        t.corners = std::move(corners);
        points.push_back(ports_[found.target].edge);
        return withoutStraightBends(points);
    }

    static std::vector<Point> withoutStraightBends(const std::vector<Point>& points) {
        std::vector<Point> kept{points.front()};
        for (std::size_t k = 1; k + 1 < points.size(); ++k) {
            const Point a = kept.back(), b = points[k], c = points[k + 1];
            const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
            if (std::abs(cross) < 1e-9 && dot >= 0) continue;
            kept.push_back(b);
        }
        kept.push_back(points.back());
        return kept;
    }

    // The last resort when a shape has no free side: centre to centre, cut at the edges.
    std::vector<Point> straightLine(const GridLink& link) const {
        const Box &a = boxes_[link.from], &b = boxes_[link.to];
        return {edgeTowards(a, b.centre()), edgeTowards(b, a.centre())};
    }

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
    // What a field holding `kept` (`most` at most) holds once the count
    // changes by delta; the count itself is in overflow_ while it is `most` or more.
    int recount(int kept, int most, std::uint64_t key, int delta) {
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
    struct PortCell {
        int owner;           // box the cell is a port of, or kSeveral
        std::uint16_t goal;  // the search for which the cell is a target port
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
    void addSlantAt(int at, int id, int sector) {
        if (passes_ == kPassNumber) throw std::length_error("too many lines for the grid");
        if ((passes_ >> kPassChunkBits) == passChunks_.size())
            passChunks_.push_back(std::make_unique_for_overwrite<SlantPass[]>(std::size_t{1} << kPassChunkBits));
        std::uint32_t& head = slantsAt_[at];
        passChunks_[passes_ >> kPassChunkBits][passes_ & kPassInChunk] = {
            static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(sector), head & kPassNumber};
        head = (head & ~kPassNumber) | wideOf(sector) | ++passes_;
    }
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
    int stateOf(int i, int j, int d) {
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

    // Room for the search states of every tile; the system gives memory only for the blocks used.
    void makeStates() {
        tilesAcross_ = (nx_ + (1 << kTileBits) - 1) >> kTileBits;
        const std::size_t tiles = static_cast<std::size_t>((ny_ + (1 << kTileBits) - 1) >> kTileBits) * tilesAcross_;
        tiles_.assign(tiles, Tile{});
        states_ = ZeroedArray<State>(tiles << (2 * kTileBits + directionBits_), ZeroedArray<State>::Pages::LargeAsWritten);
    }
    // Stamps the next search; when the stamps run out, or the blocks in use
    // hold more than kStatesKept, the searches start again on fresh blocks.
    void nextSearch() {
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
};

}  // namespace

struct GridRouter::Grid : Router {
    using Router::Router;
};

GridRouter::GridRouter(std::vector<Box> boxes, GridMoves moves, GridEnds ends) : boxes_(std::move(boxes)) {
    if (!boxes_.empty()) grid_ = std::make_unique<Grid>(boxes_, moves, ends);
}

GridRouter::~GridRouter() = default;

std::vector<std::vector<Point>> GridRouter::routeAll(
    const std::vector<GridLink>& links, const std::function<void(std::size_t k, const std::vector<Point>& route)>& routed,
    const LayoutWatch& watch) {
    std::vector<std::vector<Point>> routes(links.size());
    if (links.empty() || !grid_) return routes;
    // Numbered in the links' order, routed short ones first: they have the fewest ways, long ones can go round.
    std::vector<std::size_t> order(links.size());
    std::iota(order.begin(), order.end(), 0);
    auto span = [&](const GridLink& l) {
        const Point a = boxes_[l.from].centre(), b = boxes_[l.to].centre();
        return std::abs(a.x - b.x) + std::abs(a.y - b.y);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return span(links[a]) < span(links[b]); });
    // Asked between routes and now and then within a long search.
    grid_->watchBy(&watch);
    struct Unwatch {
        Grid& grid;
        ~Unwatch() { grid.watchBy(nullptr); }
    } unwatch{*grid_};
    std::size_t done = 0;
    for (std::size_t k : order) {
        watch.step(LayoutStage::Routing, done++, links.size());
        routes[k] = grid_->route(k, links[k]);
        if (routed) routed(k, routes[k]);
    }
    return routes;
}

std::vector<Point> GridRouter::routeOtherWay(std::size_t k) { return grid_->routeOtherWay(k); }

void GridRouter::keepOff(const Box& box) {
    if (grid_) grid_->keepOff(box);
}

void GridRouter::stopKeepingOff(const Box& box) {
    if (grid_) grid_->stopKeepingOff(box);
}

void GridRouter::keepOffLightly() {
    if (grid_) grid_->keepOffLightly();
}

std::vector<std::vector<Point>> routeOnGrid(const std::vector<Box>& boxes, const std::vector<GridLink>& links,
                                            GridMoves moves) {
    return GridRouter(boxes, moves).routeAll(links);
}

}  // namespace qm::draw
