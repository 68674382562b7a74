#include "draw/format/LineSteps.h"

#include <cmath>

namespace qm::draw {

namespace {

// Points this close are one point.
constexpr double kSamePoint = 1e-9;
// How far a corner's points may lie off the curve they were taken from: what
// arithmetic leaves after the layout moved the line.
constexpr double kOnCurve = 1e-7;

double distanceBetween(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

Point along(Point a, Point control, Point b, double t) {
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * control.x + t * t * b.x, u * u * a.y + 2 * u * t * control.y + t * t * b.y};
}

// The control point of the quadratic curve through a, p1, middle, p3 and c
// at a quarter of the way apart, when there is one.
std::optional<Point> curveThrough(Point a, Point p1, Point middle, Point p3, Point c) {
    if (distanceBetween(a, c) < kSamePoint) return std::nullopt;
    const Point control{(4 * middle.x - a.x - c.x) / 2, (4 * middle.y - a.y - c.y) / 2};
    if (distanceBetween(along(a, control, c, 0.25), p1) > kOnCurve || distanceBetween(along(a, control, c, 0.75), p3) > kOnCurve)
        return std::nullopt;
    return control;
}

}  // namespace

std::vector<LineStep> lineSteps(const std::vector<Point>& points) {
    std::vector<LineStep> steps;
    if (points.size() < 2) return steps;
    Point at = points.front();
    for (std::size_t i = 1; i < points.size();) {
        if (i + 3 < points.size()) {
            if (const auto control = curveThrough(at, points[i], points[i + 1], points[i + 2], points[i + 3])) {
                at = points[i + 3];
                steps.push_back({at, control});
                i += 4;
                continue;
            }
        }
        if (distanceBetween(at, points[i]) > kSamePoint) {
            at = points[i];
            steps.push_back({at, std::nullopt});
        }
        ++i;
    }
    // A line of no length still ends where it ends.
    if (steps.empty()) steps.push_back({points.back(), std::nullopt});
    return steps;
}

}  // namespace qm::draw
