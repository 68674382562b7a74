/*
 * Rounds the corners of a polyline route. roundedPath keeps both end points and hands the interior
 * points to roundCorners. roundCorners replaces each bend with five points sampled on a quadratic
 * curve whose control point is the bend itself.
 */
#include "draw/layout/ConnectorRoute.h"

#include <algorithm>
#include <cmath>

namespace qm::draw {

namespace {

constexpr double kCornerRadius = 0.2;  // of rounded corners

Point quadratic(Point a, Point control, Point b, double t) {
    double u = 1 - t;
    return {u * u * a.x + 2 * u * t * control.x + t * t * b.x, u * u * a.y + 2 * u * t * control.y + t * t * b.y};
}

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Replaces each bend of begin-bends-end by a short curve through the corner.
// Bends marked in `sharp` (by their index in the path) stay as they are.
std::vector<Point> roundCorners(Point begin, const std::vector<Point>& bends, Point end, const std::vector<bool>& sharp) {
    std::vector<Point> path{begin};
    path.insert(path.end(), bends.begin(), bends.end());
    path.push_back(end);
    std::vector<Point> rounded;
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        Point p = path[i - 1], b = path[i], n = path[i + 1];
        double in = distance(p, b), out = distance(b, n);
        // The radius is at most half of either leg, so two curves sharing a leg never overlap;
        // legs of 0.3 and 1 give a radius of 0.15.
        double radius = std::min({kCornerRadius, in / 2, out / 2});
        // A repeated point (zero-length leg) or a marked bend keeps the bare corner; marks past
        // the end of `sharp` count as not sharp.
        if (radius < 1e-6 || (i < sharp.size() && sharp[i])) {
            rounded.push_back(b);
            continue;
        }
        Point a{b.x + (p.x - b.x) / in * radius, b.y + (p.y - b.y) / in * radius};
        Point c{b.x + (n.x - b.x) / out * radius, b.y + (n.y - b.y) / out * radius};
        // Sampling t = 0, 0.25, 0.5, 0.75, 1 runs from a to c.
        for (int s = 0; s <= 4; ++s) rounded.push_back(quadratic(a, b, c, s / 4.0));
    }
    return rounded;
}

}  // namespace

std::vector<Point> roundedPath(const std::vector<Point>& path, const std::vector<bool>& sharpCorners) {
    // Two points or fewer have no corner to round.
    if (path.size() < 3) return path;
    std::vector<Point> rounded{path.front()};
    const std::vector<Point> corners = roundCorners(path.front(), {path.begin() + 1, path.end() - 1}, path.back(), sharpCorners);
    rounded.insert(rounded.end(), corners.begin(), corners.end());
    rounded.push_back(path.back());
    return rounded;
}

}  // namespace qm::draw
