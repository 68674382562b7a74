#include "draw/layout/SampledLine.h"

#include <algorithm>
#include <cmath>

namespace qm::draw {

namespace {

// Inches from a border beyond which a point's cell is certain from the exact
// line alone: far above every rounding of the points and the border rule.
constexpr double kSureOfSide = 1e-6;

}  // namespace

SampledLine::SampledLine(Point a, Point b, int steps, const CellGrid& grid)
    : a_(a), b_(b), steps_(steps), grid_(grid), across_(axis(a.x, b.x - a.x, grid.x0)), up_(axis(a.y, b.y - a.y, grid.y0)) {}

SampledLine::Axis SampledLine::axis(double from, double span, double origin) const {
    const double pointsPer = span == 0 ? 0 : steps_ / span;
    return {from, span, origin, pointsPer, kSureOfSide * std::abs(pointsPer), std::abs(span) / steps_ >= grid_.cell / 2};
}

CellRun SampledLine::firstRun() const {
    CellRun run{0, 0, column(0), row(0)};
    const Leave x = leave(0, run.column, across_), y = leave(0, run.row, up_);
    run.columnEnd = x.end, run.nextColumn = x.index, run.rowEnd = y.end, run.nextRow = y.index;
    run.end = std::min(run.columnEnd, run.rowEnd);
    return run;
}

// A point a step off the exact line's stretch in the cell is far more than
// rounding could move it: only the points within a step of it may fall in.
bool SampledLine::passes(int column, int row) const {
    double first = 0, last = steps_;
    auto narrow = [&](const Axis& axis, int index) {
        if (axis.span == 0) return;
        const double enters = (axis.origin + index * grid_.cell - axis.from) * axis.pointsPer;
        const double leaves = enters + grid_.cell * axis.pointsPer;
        first = std::max(first, std::min(enters, leaves) - 1);
        last = std::min(last, std::max(enters, leaves) + 1);
    };
    narrow(across_, column);
    narrow(up_, row);
    if (first > last) return false;  // before they are made whole: `first` may lie far beyond any int
    for (int s = static_cast<int>(std::ceil(first)); s <= last; ++s)
        if (this->column(s) == column && this->row(s) == row) return true;
    return false;
}

// Along one axis the points' indexes never go back (each step of the sums is
// monotonic), so the points of one index follow each other. Where the exact
// line crosses the border it leaves by, no point within the margin of it, the
// first point past it starts the next index, one on; otherwise the points
// there are looked at themselves.
SampledLine::Leave SampledLine::leave(int s, int index, const Axis& axis) const {
    const int none = steps_ + 1;
    if (axis.span == 0) return {none, index};
    auto indexAt = [&](int k) {
        const double t = static_cast<double>(k) / steps_;
        return grid_.indexOf(axis.from + axis.span * t - axis.origin);
    };
    const int onward = axis.span > 0 ? index + 1 : index - 1;
    auto leaveAt = [&](int k) { return Leave{k, k > steps_ ? onward : axis.stepsAcross ? indexAt(k) : onward}; };
    const double border = axis.origin + (axis.span > 0 ? index + 1 : index) * grid_.cell;
    const double crossing = std::max<double>(s, (border - axis.from) * axis.pointsPer);  // in points, not rounded
    if (!(crossing < none + 1)) return {none, index};
    const int below = static_cast<int>(crossing);  // not negative, so the point at or before it
    const int at = crossing - below < 0.5 ? below : below + 1;  // the point nearest it
    if (std::abs(crossing - at) > axis.margin) return leaveAt(std::min(below + 1, none));
    if (axis.margin < 0.25) {
        // The point nearest the crossing decides; those a step either side are sure.
        if (at <= s) return leaveAt(s + 1);
        if (at > steps_) return {none, index};
        const int there = indexAt(at);
        return there != index ? Leave{at, there} : leaveAt(at + 1);
    }
    int k = std::clamp(at - 1, s + 1, none);
    while (k <= steps_ && indexAt(k) == index) ++k;
    while (k > s + 1 && indexAt(k - 1) != index) --k;
    return {k, k <= steps_ ? indexAt(k) : index};
}

}  // namespace qm::draw
