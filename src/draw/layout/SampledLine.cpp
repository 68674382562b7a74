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
    return {from, span, origin, pointsPer, kSureOfSide * std::abs(pointsPer)};
}

int SampledLine::nextCell(int s, int i, int j) const { return std::min(nextAcross(s, i, across_), nextAcross(s, j, up_)); }

// Along one axis the points' indexes never go back (each step of the sums is
// monotonic), so the points of one index follow each other. Where the exact
// line crosses the border it leaves by, no point within the margin of it, the
// first point past it starts the next index; otherwise the points there are
// looked at themselves.
int SampledLine::nextAcross(int s, int index, const Axis& axis) const {
    const int none = steps_ + 1;
    if (axis.span == 0) return none;
    const double border = axis.origin + (axis.span > 0 ? index + 1 : index) * grid_.cell;
    const double crossing = std::max<double>(s, (border - axis.from) * axis.pointsPer);  // in points, not rounded
    if (!(crossing < none + 1)) return none;
    const int below = static_cast<int>(crossing);  // not negative, so the point at or before it
    const int at = crossing - below < 0.5 ? below : below + 1;  // the point nearest it
    if (std::abs(crossing - at) > axis.margin) return std::min(below + 1, none);
    auto indexAt = [&](int k) {
        const double t = static_cast<double>(k) / steps_;
        return grid_.indexOf(axis.from + axis.span * t - axis.origin);
    };
    if (axis.margin < 0.25) {
        // The point nearest the crossing decides; those a step either side are sure.
        if (at <= s) return s + 1;
        if (at > steps_) return none;
        return indexAt(at) != index ? at : at + 1;
    }
    int k = std::clamp(at - 1, s + 1, none);
    while (k <= steps_ && indexAt(k) == index) ++k;
    while (k > s + 1 && indexAt(k - 1) != index) --k;
    return k;
}

}  // namespace qm::draw
