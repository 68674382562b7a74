#include "draw/layout/GridRouting.h"

#include <bit>
#include <cmath>

namespace qm::draw::grid {

namespace {

constexpr double kManyCells = 2e6;     // larger pages get larger cells, to keep the searches short,
constexpr double kRoomyCell = 0.175;   // but no larger than this, or the gaps between cards hold too few lines,
constexpr double kMostCells = 24e6;    // unless the grid would grow beyond this many (a page some 850 in across)
constexpr double kBorder = 1.5;       // free room round the shapes for routes that go round the outside
constexpr double kLabelClear = 0.08;  // lines keep this far off a label's text, and half a cell more
// Where labels only cost more to pass (large pages), the cost reaches as far
// as another line would read as near to a label as its own: a line passing
// that near makes the label ambiguous. The searches round labels on smaller
// pages keep the nearer reach, which costs them far less time.
constexpr double kLabelClearLightly = 0.16;

}  // namespace

Router::Router(const std::vector<Box>& boxes, GridMoves moves, GridEnds ends)
    : boxes_(boxes), leaveBy_(ends == GridEnds::AcrossThenUpDown ? kAcross : ends == GridEnds::UpDownThenAcross ? kUpDown : kAnySide),
      enterBy_(ends == GridEnds::AcrossThenUpDown ? kUpDown : ends == GridEnds::UpDownThenAcross ? kAcross : kAnySide),
      directions_(moves == GridMoves::RightAngle ? 4 : 8),
      bend_(moves == GridMoves::RightAngle ? 1.5 : 0.25) {
    Box all = boxes.front();
    for (const Box& b : boxes) all.include(b);
    x0_ = all.left - kBorder;
    y0_ = all.bottom - kBorder;
    const double width = all.width() + 2 * kBorder, height = all.height() + 2 * kBorder;
    cell_ = gridCellFor(all);
    perCell_ = 1 / cell_;
    nx_ = static_cast<int>(std::ceil(width / cell_));
    ny_ = static_cast<int>(std::ceil(height / cell_));
    // Every cell starts free (all zero), so only the shapes' and ports' cells are written. Shapes
    // and routes reach most pages of the cells and what steps meet: the system maps them at once.
    cells_ = ZeroedArray<Cell>(static_cast<std::size_t>(nx_) * ny_, ZeroedArray<Cell>::Pages::AtOnce);
    directionBits_ = directions_ == 8 ? 3 : 2;
    // No right-angle turn from one diagonal to the other: a way that turns
    // so back and forth runs along a line of a shallow slope in a saw-tooth,
    // which no step of it is counted as running along.
    auto mayTurn = [](int d, int nd, int turn) { return turn < 2 || (turn == 2 && (d < 4 || nd < 4)); };
    for (int d = 0; d < directions_; ++d)
        for (int nd = 0; nd < directions_; ++nd)
            if (const int turn = turnSteps(d, nd); mayTurn(d, nd, turn)) {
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

// Covers the box's cells (grown a little); `blockedInTile` gets a bit per cell covered, by tile.
void Router::block(int b, std::vector<std::uint64_t>& blockedInTile) {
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
void Router::markBesideBlocked(int i, int j) {
    if (i >= 0 && j >= 0 && i < nx_ && j < ny_) meets_[meetsAt(i, j)] |= kBesideBlockedMeet;
}

// Tells the corridor how many cells of each tile are free, and the free
// steps which of them a line can leave each way: before any route, where
// neither cell is blocked. A tile's cells are those of a corridor block,
// each a bit of one word.
void Router::countFreeRoom(const std::vector<std::uint64_t>& blockedInTile) {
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

// Cells that any point of the box (grown a little) lies in cost more to pass.
void Router::keepOff(const Box& box) {
    forCellsUnder(box, [&](int i, int j) {
        if (Cell& c = cells_[cellAt(i, j)]; c.labelled < 255 && c.labelled++ == 0) {
            corridor_.addLabelled(i, j);
            meets_[meetsAt(i, j)] |= kLabelledMeet;
        }
    });
    anyLabelled_ = true;
    rememberKeptOff(box);
}

// The box's cells cost again what they did before it came (but where more labels lay than the count holds).
void Router::stopKeepingOff(const Box& box) {
    forgetKeptOff(box);
    forCellsUnder(box, [&](int i, int j) {
        if (Cell& c = cells_[cellAt(i, j)]; c.labelled > 0 && c.labelled < 255 && --c.labelled == 0) {
            corridor_.removeLabelled(i, j);
            meets_[meetsAt(i, j)] &= static_cast<std::uint16_t>(~kLabelledMeet);
        }
    });
}

template <typename Visit>
void Router::forCellsUnder(const Box& box, Visit visit) const {
    const double grow = (lightly_ ? kLabelClearLightly : kLabelClear) + cell_ / 2;
    const int i0 = std::max(0, firstAbove(box.left - grow, x0_)), i1 = std::min(nx_ - 1, lastBelow(box.right + grow, x0_));
    const int j0 = std::max(0, firstAbove(box.bottom - grow, y0_)), j1 = std::min(ny_ - 1, lastBelow(box.top + grow, y0_));
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) visit(i, j);
}

}  // namespace qm::draw::grid

namespace qm::draw {

double gridCellFor(const Box& extent) {
    using namespace grid;
    const double area = (extent.width() + 2 * kBorder) * (extent.height() + 2 * kBorder);
    return std::max({kFinestCell, std::min(kRoomyCell, std::sqrt(area / kManyCells)), std::sqrt(area / kMostCells)});
}

}  // namespace qm::draw
