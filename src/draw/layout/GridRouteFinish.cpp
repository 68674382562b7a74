/*
 * Turns a way the search found into a polyline and records what the route took, in the route's
 * Taken that current_ points at: both ports count one more use, the target end is marked as an
 * arrowhead end, the lines between its corners are marked taken and each corner counts a turn. The
 * points then run from the source port's edge through the corner cells' centres to the target
 * port's edge, and withoutStraightBends drops the points where the line goes straight on.
 */
#include "draw/layout/GridRouting.h"

namespace qm::draw::grid {

std::vector<Point> Router::finish(const Found& found) {
    Taken& t = *current_;
    t.source = found.source;
    t.target = found.target;
    ++ports_[found.source].used;
    ++ports_[found.target].used;
    endAt(found.source, 1, false);
    endAt(found.target, 1, true);
    std::vector<int> corners;
    if (directions_ == 8) {
        for (int k : cutCorners(found.cells, ports_[found.source].box, ports_[found.target].box)) corners.push_back(found.cells[k]);
    } else {
        // Only the cells where the route turns.
        corners.push_back(found.cells.front());
        for (std::size_t k = 1; k + 1 < found.cells.size(); ++k)
            if (directionBetween(found.cells[k - 1], found.cells[k]) != directionBetween(found.cells[k], found.cells[k + 1]))
                corners.push_back(found.cells[k]);
        if (found.cells.size() > 1) corners.push_back(found.cells.back());
    }
    for (std::size_t k = 1; k < corners.size(); ++k) markLine(t, corners[k - 1], corners[k], 1);
    for (int c : corners) turn(c, 1);
    // With a single corner no line is marked, so that cell is counted as crossed here instead.
    if (corners.size() == 1) cross(corners.front(), 1);
    std::vector<Point> points{ports_[found.source].edge};
    for (int c : corners) points.push_back(centreOf(c));
    t.corners = std::move(corners);
    points.push_back(ports_[found.target].edge);
    return withoutStraightBends(points);
}

std::vector<Point> Router::withoutStraightBends(const std::vector<Point>& points) {
    std::vector<Point> kept{points.front()};
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        const Point a = kept.back(), b = points[k], c = points[k + 1];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
        // Compares against the last kept point, so a run of points in line collapses: a=(0,0),
        // b=(1,0), c=(2,0) give cross 0 and dot 1, so b is dropped; a turn back (dot below 0) is
        // kept.
        if (std::abs(cross) < 1e-9 && dot >= 0) continue;
        kept.push_back(b);
    }
    kept.push_back(points.back());
    return kept;
}

}  // namespace qm::draw::grid
