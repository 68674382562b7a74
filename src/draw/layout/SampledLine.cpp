#include "draw/layout/SampledLine.h"

#include <algorithm>
#include <cmath>

namespace qm::draw {

namespace {

// Inches from a border beyond which a point's cell is certain from the exact
// line alone: far above every rounding of the points and the border rule.
constexpr double kSureOfSide = 1e-6;

}  // namespace

int SampledLine::nextCell(int s, int i, int j) const {
    return std::min(nextAcross(s, i, a_.x, b_.x - a_.x, grid_.x0), nextAcross(s, j, a_.y, b_.y - a_.y, grid_.y0));
}

// Along one axis the points' indexes never go back (each step of the sums is
// monotonic), so the points of one index follow each other. Where the exact
// line meets the border it leaves by, no point within kSureOfSide of it, the
// first point past it starts the next index; otherwise the points there are
// looked at one by one.
int SampledLine::nextAcross(int s, int index, double from, double span, double origin) const {
    const int none = steps_ + 1;
    if (span == 0) return none;
    const double border = origin + (span > 0 ? index + 1 : index) * grid_.cell;
    const double crossing = std::max<double>(s, (border - from) / span * steps_);  // in points, not rounded
    if (!(crossing < none + 1)) return none;
    const double margin = kSureOfSide * steps_ / std::abs(span);
    const double after = std::ceil(crossing);
    if (after - crossing > margin && crossing - (after - 1) > margin)
        return std::clamp(static_cast<int>(after), s + 1, none);
    auto indexAt = [&](int k) {
        const double t = static_cast<double>(k) / steps_;
        return grid_.indexOf(from + span * t - origin);
    };
    int k = std::clamp(static_cast<int>(std::floor(crossing)) - 1, s + 1, none);
    while (k <= steps_ && indexAt(k) == index) ++k;
    while (k > s + 1 && indexAt(k - 1) != index) --k;
    return k;
}

}  // namespace qm::draw
