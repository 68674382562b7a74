// Walking a sampled line cell by cell must find exactly the cells its points,
// taken one by one, fall in, and where each cell's points start; asked of
// one cell, the line must tell whether a point falls in it, near or not.

#include "draw/layout/SampledLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace qm::draw;

namespace {

// One stretch of consecutive sample points that lie in the same cell: first is the index of the
// stretch's first point, column and row name the cell. The defaulted == lets EXPECT_EQ compare
// whole vectors of runs.
struct Run {
    int first, column, row;
    bool operator==(const Run&) const = default;
};

// Reference answer: asks the line for the cell of every point, one by one, and opens a new run
// whenever a point's cell differs from the last run's. A line that leaves a cell and comes back
// gets a second run there, so order matters. For example, with steps 2 and points in cells (0,0),
// (0,0), (1,0), the runs are 0:(0,0) and 2:(1,0).
std::vector<Run> pointByPoint(const SampledLine& line) {
    std::vector<Run> runs;
    // The bound is inclusive: a line of n steps has n + 1 points, both ends included.
    for (int s = 0; s <= line.steps(); ++s) {
        const int i = line.column(s), j = line.row(s);
        if (runs.empty() || runs.back().column != i || runs.back().row != j) runs.push_back({s, i, j});
    }
    return runs;
}

// The line's own walk, from firstRun on through nextRun, recording each run it yields. The walk is
// over once a run's end passes steps, the index of the last point.
std::vector<Run> cellByCell(const SampledLine& line) {
    std::vector<Run> runs;
    for (CellRun run = line.firstRun();; run = line.nextRun(run)) {
        runs.push_back({run.first, run.column, run.row});
        // A run whose end is not past its first point would make nextRun return to the same place
        // forever. The failure is recorded and the runs found so far are returned, so the mismatch
        // is still printed.
        if (run.end <= run.first) {
            ADD_FAILURE() << "the walk stood still at point " << run.first;
            break;
        }
        if (run.end > line.steps()) break;
    }
    return runs;
}

// Formats runs for failure messages as "first:(column,row) " each, e.g. "0:(0,0) 8:(1,1) ".
std::string describe(const std::vector<Run>& runs) {
    std::string text;
    for (const Run& r : runs)
        text += std::to_string(r.first) + ":(" + std::to_string(r.column) + "," + std::to_string(r.row) + ") ";
    return text;
}

// The first cell round the line whose answer to passes() is not whether a point falls in it; empty if none.
std::string wrongPasses(const SampledLine& line, const std::vector<Run>& runs) {
    // The box of columns and rows that the points touch, grown from the first run.
    int left = runs.front().column, right = left, bottom = runs.front().row, top = bottom;
    for (const Run& r : runs) {
        left = std::min(left, r.column), right = std::max(right, r.column);
        bottom = std::min(bottom, r.row), top = std::max(top, r.row);
    }
    // The box is widened by two cells on each side, so the cells right beside the line, where a
    // near miss would show, are asked too. A cell where passes() and the point-by-point answer
    // differ comes back as text such as "passes(3,-1) says yes".
    for (int i = left - 2; i <= right + 2; ++i)
        for (int j = bottom - 2; j <= top + 2; ++j) {
            const bool falls = std::any_of(runs.begin(), runs.end(), [&](const Run& r) { return r.column == i && r.row == j; });
            if (line.passes(i, j) != falls)
                return "passes(" + std::to_string(i) + "," + std::to_string(j) + ") says " + (falls ? "no" : "yes");
        }
    return {};
}

// The fourth member is given 1 / cell, so a cell of 0.125 gives 8.
CellGrid gridOf(double x0, double y0, double cell) { return {x0, y0, cell, 1 / cell}; }

TEST(SampledLineTest, WalkFindsTheCellsOfEveryPointOnAwkwardLines) {
    const CellGrid eighth = gridOf(0, 0, 0.125);
    const CellGrid odd = gridOf(-1.5 + 1.0 / 3, 2.07, 0.1375);  // neither origin nor cell exact in binary
    struct Case {
        const char* what;
        Point a, b;
        int steps;
        CellGrid grid;
    };
    // On the eighth grid, borders and corners are exact in binary, so points can land exactly on
    // them, where either neighbouring cell could claim them; the odd grid tests the same when
    // nothing is exact.
    const Case cases[] = {
        {"through cell corners", {0, 0}, {1, 1}, 32, eighth},
        {"through corners backwards", {1, 1}, {0, 0}, 32, eighth},
        {"points on every border", {0.0625, 0.0625}, {2.0625, 0.0625}, 64, eighth},
        {"along a vertical border", {0.25, 0.1}, {0.25, 3.3}, 100, eighth},
        {"along a border, downwards", {0.5, 3.3}, {0.5, -0.2}, 77, eighth},
        {"along a horizontal border leftwards", {2.9, 0.375}, {-0.3, 0.375}, 51, eighth},
        {"very short, one step", {0.1, 0.1}, {0.11, 0.13}, 1, eighth},
        {"a single point twice", {0.2, 0.3}, {0.2, 0.3}, 1, eighth},
        {"short across a corner", {0.12, 0.12}, {0.13, 0.13}, 1, eighth},
        {"few points, far apart", {0.1, 0.1}, {3.3, 1.7}, 5, eighth},
        {"steep", {0.3, 0.0625}, {0.3000000001, 7.9375}, 253, eighth},
        {"nearly level, leftwards", {5.0625, 1.2}, {0.0625, 1.2000000003}, 160, eighth},
        {"slope one, odd grid", {-1.5 + 1.0 / 3 + 0.06875, 2.07 + 0.06875}, {-1.5 + 1.0 / 3 + 1.44375, 2.07 + 1.44375}, 41, odd},
        {"shallow, odd grid", {0, 2.2}, {9.1, 3.05}, 265, odd},
        {"knight's move between centres", {0.0625, 0.0625}, {0.3125, 0.5625}, 17, eighth},
        {"long, many points", {-0.3, 40.1}, {63.7, -2.9}, 2049, eighth},
    };
    // Each case is checked two ways: the walk against the point-by-point runs, and passes() for
    // every cell round the line.
    for (const Case& c : cases) {
        const SampledLine line(c.a, c.b, c.steps, c.grid);
        const auto expected = pointByPoint(line), walked = cellByCell(line);
        EXPECT_EQ(expected, walked) << c.what << "\n  points: " << describe(expected) << "\n  walk:   " << describe(walked);
        EXPECT_EQ(wrongPasses(line, expected), "") << c.what;
    }
}

// Lines as routes draw them: from cell centre to cell centre, a point a
// quarter cell apart, on grids of the cell sizes in use.
TEST(SampledLineTest, WalkFindsTheCellsOfManyLinesBetweenCellCentres) {
    // A fixed seed keeps the 4 × 3000 lines the same on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, 60), near(-3, 3);
    const double cells[] = {0.125, 0.15, 0.175, 0.1618033988749895};
    int mismatches = 0;
    for (double cell : cells) {
        // The origin is offset from whole cells, so cell centres do not fall on round numbers.
        const CellGrid grid = gridOf(-1.5 - 0.37, -1.5 + 0.291, cell);
        auto centre = [&](int i, int j) { return Point{grid.x0 + (i + 0.5) * cell, grid.y0 + (j + 0.5) * cell}; };
        for (int trial = 0; trial < 3000; ++trial) {
            const int i = place(random), j = place(random);
            // Half the lines short and at awkward slopes, half anywhere.
            const int ti = trial % 2 ? place(random) : i + near(random), tj = trial % 2 ? place(random) : j + near(random);
            const Point a = centre(i, j), b = centre(ti, tj);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // One step per quarter cell, rounded up. A length of exactly 0.375 on the 0.125 grid
            // gives 0.375 / 0.03125 = 12 steps. A line from a centre to itself has length 0, and
            // max turns that into 1 step.
            const int steps = std::max(1, static_cast<int>(std::ceil(length / (cell / 4))));
            const SampledLine line(a, b, steps, grid);
            const auto expected = pointByPoint(line), walked = cellByCell(line);
            // Every mismatch is counted, but only the first three are printed, to keep the output
            // short; the final check reports the total.
            if (expected != walked && ++mismatches <= 3)
                ADD_FAILURE() << "cell " << cell << " from (" << i << "," << j << ") to (" << ti << "," << tj << ")\n  points: "
                              << describe(expected) << "\n  walk:   " << describe(walked);
            if (const std::string wrong = wrongPasses(line, expected); !wrong.empty() && ++mismatches <= 3)
                ADD_FAILURE() << "cell " << cell << " from (" << i << "," << j << ") to (" << ti << "," << tj << "): " << wrong;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
