#pragma once
// Where drawn lines run along one another: two routes that each keep a line
// of their own can meet once their corners are rounded, the curve of one
// lying on its neighbour's line.

#include "draw/layout/LayoutWatch.h"
#include "draw/model/PageGeometry.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace qm::draw {

// Parallel lines closer than `within` share a stretch; two paths whose
// common stretches add up to `atLeast` or more run along each other.
struct AlongMeasure {
    double within = 0;
    double atLeast = 0;
};

// The paths of a page and where they run along one another under each of a
// few measures, kept up to date as paths change: only the pairs a changed
// path is in are measured again. On the largest pages measuring takes
// seconds: a stop is looked for after each path filed and each cell
// measured.
class PathsAlongOthers {
public:
    PathsAlongOthers(const std::vector<std::vector<Point>>& paths, std::vector<AlongMeasure> measures, LayoutWatch watch = {});

    void change(std::size_t path, const std::vector<Point>& points);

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
    struct Filed {
        std::uint32_t path, piece, version;
    };
    struct Meeting {
        std::uint32_t lowPath, highPath, lowPiece, highPiece;
        double length;
        Point middle;
    };
    struct Common {
        double length = 0;
        std::vector<Point> middles;
    };

    static Piece pieceOf(Point a, Point b, std::uint32_t path);
    void file(std::size_t path, const std::vector<Point>& points);
    std::size_t cellAt(std::int32_t x, std::int32_t y) const;
    std::int32_t column(double x) const;
    std::int32_t row(double y) const;
    template <typename Visit>
    void forEachCellNear(const Piece& piece, Visit visit) const;
    void measureChanged();
    void meet(const Piece& s, std::uint32_t sIndex, const Piece& t, std::uint32_t tIndex, std::size_t cell,
              std::vector<std::vector<Meeting>>& met) const;

    std::vector<AlongMeasure> measures_;
    LayoutWatch watch_;
    double reach_ = 0;  // the widest measure's `within`
    std::vector<std::vector<Piece>> pieces_;
    std::vector<std::uint32_t> versions_;  // of each path's pieces: cells keep those of older ones until refiled
    // Each piece is filed in every cell within `reach_` of it; points off the
    // grid count in its edge cells.
    double cell_ = 1;  // inches across a cell
    Point origin_;
    std::int32_t columns_ = 1, rows_ = 1;
    std::vector<std::vector<Filed>> cells_;
    std::size_t filed_ = 0, stale_ = 0;
    std::vector<std::map<std::pair<std::uint32_t, std::uint32_t>, Common>> common_;  // per measure, by pair of paths
    std::vector<std::uint32_t> changed_;
    std::vector<bool> isChanged_;
};

}  // namespace qm::draw
