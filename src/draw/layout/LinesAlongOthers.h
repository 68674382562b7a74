#pragma once
// Where drawn lines run along one another: two routes that each keep a line
// of their own can meet once their corners are rounded, the curve of one
// lying on its neighbour's line.

#include "draw/layout/LayoutWatch.h"
#include "draw/model/PageGeometry.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qm::draw {

// Parallel lines closer than `within` share a stretch; two paths whose
// common stretches add up to `atLeast` or more run along each other. Where
// `maxSine` is above 0, two pieces at most that angle apart share the part
// where one comes within `within` of the other's line, as where a rounded
// corner bends towards a line or two lines cross at a slant; else only
// pieces that lie wholly that near.
struct AlongMeasure {
    double within = 0;
    double atLeast = 0;
    double maxSine = 0;
};

// The paths of a page and where they run along one another under each of a
// few measures, kept up to date as paths change: a changed path keeps the
// meetings of the pieces it still has, and only its new pieces are measured.
// On the largest pages measuring takes seconds: a stop is looked for after
// each path numbered and each cell measured.
class PathsAlongOthers {
public:
    PathsAlongOthers(std::vector<std::vector<Point>> paths, std::vector<AlongMeasure> measures, LayoutWatch watch = {});

    void change(std::size_t path, std::vector<Point> points);
    // The paths as changed, taken out: nothing is to be asked after.
    std::vector<std::vector<Point>> takePaths() { return std::move(paths_); }

    // For each path, the middles of the stretches where it lies on another
    // path's line under the measure, pair of paths by pair, each pair's in
    // order along its lower-numbered path.
    std::vector<std::vector<Point>> places(std::size_t measure);

private:
    struct Piece {
        Point a, b;
        double length;  // 0 for a piece too short to lie along anything
        double ux, uy;  // its direction, of length 1
        std::uint32_t path;
    };
    // Pieces go by a number they keep while their path changes around them.
    struct Meeting {
        std::uint32_t lowPath, highPath, lowPiece, highPiece;
        double length;
        Point middle;
    };
    enum : std::uint8_t { kCurrent = 1, kFresh = 2 };  // a piece's state: on its path, not measured yet

    static Piece pieceOf(Point a, Point b, std::uint32_t path);
    Piece pieceOf(std::uint32_t piece) const;
    std::uint32_t add(std::uint32_t path, std::uint32_t index);
    std::size_t cellAt(std::int32_t x, std::int32_t y) const;
    std::int32_t column(double x) const;
    std::int32_t row(double y) const;
    template <typename Visit>
    void forEachCellNear(const Piece& piece, Visit visit) const;
    void file(std::vector<bool>& measured);
    void measureFresh();
    void meet(const Piece& s, std::uint32_t sPiece, const Piece& t, std::uint32_t tPiece, std::size_t cell,
              std::vector<std::vector<Meeting>>& met) const;
    bool before(const Meeting& p, const Meeting& q) const;

    std::vector<AlongMeasure> measures_;
    LayoutWatch watch_;
    double reach_ = 0;  // the widest measure's `within`
    std::vector<std::vector<Point>> paths_;
    std::vector<std::vector<std::uint32_t>> pieces_;    // of each path, in order
    std::vector<std::uint32_t> pathOf_, indexOf_;        // of each piece, current or not
    std::vector<std::uint8_t> state_;                    // of each piece
    std::vector<std::uint32_t> fresh_;                   // of some length, not measured yet
    bool changed_ = true;                                // since the meetings were last brought up to date
    // Each filed piece is in every cell within `reach_` of it, cell after
    // cell: those of cell c from cellStart_[c] on. Points off the grid count
    // in its edge cells.
    double cell_ = 1;  // inches across a cell
    Point origin_;
    std::int32_t columns_ = 1, rows_ = 1;
    std::vector<std::uint32_t> cellStart_, filed_, spareStart_, spareFiled_;
    // Per measure, in order of pair of paths, then of the pieces along each.
    std::vector<std::vector<Meeting>> met_;
    std::vector<Meeting> merged_;  // kept for its room
};

}  // namespace qm::draw
