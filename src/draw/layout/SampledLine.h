#pragma once
// Points spaced evenly along a straight line over a grid of square cells,
// and the cell each lies in. A walk goes from cell to cell: it finds the
// first point of the next cell without working out the points between, yet
// its cells are exactly those the points, taken one by one, fall in.

#include "draw/model/PageGeometry.h"

#include <cmath>

namespace qm::draw {

// Square cells `cell` wide from (x0, y0); perCell is 1 / cell.
struct CellGrid {
    double x0 = 0, y0 = 0, cell = 1, perCell = 1;
    // The index of the cell an offset from the origin along one axis lies
    // in: floor(offset / cell), which decides points on a border, but by a
    // product where that is no nearer a border than rounding could err.
    int indexOf(double offset) const {
        constexpr double kNearBorder = 1e-9;  // cells
        const double cells = offset * perCell;
        // floor(cells) by a cast, which is much quicker than the library's on plain x86-64
        int below = static_cast<int>(cells);
        if (below > cells) --below;
        const double whole = below;
        if (cells - whole > kNearBorder && whole + 1 - cells > kNearBorder) return below;
        return static_cast<int>(std::floor(offset / cell));
    }
};

// The points from `first` to before `end` all lie in one cell; the column's
// points end at columnEnd, where nextColumn starts, and so the row's.
struct CellRun {
    int first = 0, end = 0;
    int column = 0, row = 0;
    int columnEnd = 0, nextColumn = 0, rowEnd = 0, nextRow = 0;
};

// steps + 1 points from a to b (steps >= 1), point s at a + (b - a) * s / steps.
class SampledLine {
public:
    SampledLine(Point a, Point b, int steps, const CellGrid& grid);

    int steps() const { return steps_; }
    Point at(int s) const {
        const double t = static_cast<double>(s) / steps_;
        return {a_.x + (b_.x - a_.x) * t, a_.y + (b_.y - a_.y) * t};
    }
    int column(int s) const { return grid_.indexOf(at(s).x - grid_.x0); }
    int row(int s) const { return grid_.indexOf(at(s).y - grid_.y0); }

    // The walk: the first cell's points, then those of the cell after `run`
    // (whose end must be a point of the line).
    CellRun firstRun() const;
    // Inline: a walk calls it for every cell, and the run it returns is best kept in registers.
    CellRun nextRun(const CellRun& run) const {
        // An index's points follow each other, so where they end holds for each of them:
        // only the axis whose index changes is asked again.
        CellRun next = run;
        next.first = run.end;
        if (run.columnEnd == run.end) {
            next.column = run.nextColumn;
            const Leave x = leave(next.first, next.column, across_);
            next.columnEnd = x.end, next.nextColumn = x.index;
        }
        if (run.rowEnd == run.end) {
            next.row = run.nextRow;
            const Leave y = leave(next.first, next.row, up_);
            next.rowEnd = y.end, next.nextRow = y.index;
        }
        next.end = next.columnEnd < next.rowEnd ? next.columnEnd : next.rowEnd;
        return next;
    }

    // Whether a point falls in cell (column, row): only the few points
    // near where the exact line meets the cell are looked at.
    bool passes(int column, int row) const;

private:
    // The line along one axis: from `from`, `span` long; `origin` the grid's.
    struct Axis {
        double from, span, origin;
        double pointsPer;  // points per inch along the axis
        double margin;     // in points: how near a border the exact line may cross it and the points still tell
        bool stepsAcross;  // whether a point may lie more than a cell past the point before
    };
    // Where the points of one index along an axis end, and the index of the point there.
    struct Leave {
        int end, index;
    };
    Axis axis(double from, double span, double origin) const;
    Leave leave(int s, int index, const Axis& axis) const;

    Point a_, b_;
    int steps_;
    CellGrid grid_;
    Axis across_, up_;
};

}  // namespace qm::draw
