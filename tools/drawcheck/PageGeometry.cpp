/*
 * Geometry helpers for the checker's measures, all free functions with no shared state. clipToBox
 * does the clipping; crossesInterior rests on it, and boxSegmentDistance combines crossesInterior,
 * properCrossing and pointSegmentDistance. closeStretch finds where two segments run nearly
 * parallel and close. nearestToBox locates a segment's nearest point to a box, and median reduces
 * lists of lengths.
 */
#include "drawcheck/PageGeometry.h"

namespace qm::drawcheck {

// Each side moves t0 up (entering) or t1 down (leaving). For example a=(0,0), b=(2,0) against a
// box spanning x 1 to 3 gives r=0.5 on the left side, so the result is [0.5, 1].
bool clipToBox(Point a, Point b, const Box& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    // Each side of the box bounds the segment's parameter from one end.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double towards[4] = {-dx, dx, -dy, dy};
    const double room[4] = {a.x - box.left, box.right - a.x, a.y - box.bottom, box.top - a.y};
    for (int side = 0; side < 4; ++side) {
        // A segment parallel to a side is outside when its room is zero or less, so one lying
        // along an edge never clips.
        if (std::abs(towards[side]) < 1e-12) {
            if (room[side] <= 0) return false;
            continue;
        }
        const double r = room[side] / towards[side];
        if (towards[side] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

bool crossesInterior(Point a, Point b, const Box& box) {
    double t0 = 0, t1 = 1;
    if (!clipToBox(a, b, box, t0, t1)) return false;
    // Requiring a clipped length above zero keeps a segment that only touches a corner from
    // counting as passing through.
    return (t1 - t0) * length(a, b) > 1e-6;
}

double pointSegmentDistance(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // The projection is clamped to the segment's ends; a zero-length segment measures to a.
    double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return length(p, {a.x + t * dx, a.y + t * dy});
}

bool properCrossing(Point a, Point b, Point c, Point d) {
    auto orient = [](Point p, Point q, Point r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    // Strict signs beyond 1e-9 mean touching at an end or running collinear is not a crossing.
    return ((o1 > 1e-9 && o2 < -1e-9) || (o1 < -1e-9 && o2 > 1e-9)) &&
           ((o3 > 1e-9 && o4 < -1e-9) || (o3 < -1e-9 && o4 > 1e-9));
}

double boxSegmentDistance(const Box& box, Point a, Point b) {
    if (crossesInterior(a, b, box)) return 0;
    Point corners[4] = {{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
    double best = std::min(pointSegmentDistance(a, corners[0], corners[1]), pointSegmentDistance(b, corners[0], corners[1]));
    for (int i = 0; i < 4; ++i) {
        Point c = corners[i], d = corners[(i + 1) % 4];
        if (properCrossing(a, b, c, d)) return 0;
        // Away from the box, the nearest pair always involves an end of the segment or a corner of
        // the box, so these distances cover every case.
        best = std::min({best, pointSegmentDistance(a, c, d), pointSegmentDistance(b, c, d), pointSegmentDistance(c, a, b)});
    }
    return best;
}

bool closeStretch(const Segment& s, const Segment& t, double within, double maxSine, double& lo, double& hi) {
    const double l = length(s.a, s.b), m = length(t.a, t.b);
    if (l < 1e-9 || m < 1e-9) return false;
    const double ux = (s.b.x - s.a.x) / l, uy = (s.b.y - s.a.y) / l;
    // The cross product of s's unit direction with t, divided by t's length, is the sine of the
    // angle between them.
    if (std::abs(ux * (t.b.y - t.a.y) - uy * (t.b.x - t.a.x)) / m > maxSine) return false;
    auto along = [&](Point p) { return (p.x - s.a.x) * ux + (p.y - s.a.y) * uy; };
    auto off = [&](Point p) { return (p.x - s.a.x) * uy - (p.y - s.a.y) * ux; };
    const double a0 = along(t.a), a1 = along(t.b), o0 = off(t.a), o1 = off(t.b);
    if (std::abs(a1 - a0) < 1e-9) return false;
    lo = std::max(0.0, std::min(a0, a1));
    hi = std::min(l, std::max(a0, a1));
    if (hi <= lo) return false;
    // The offset changes linearly along s: keep the part where it lies within reach.
    const double slope = (o1 - o0) / (a1 - a0);
    if (std::abs(slope) < 1e-12) return std::abs(o0) < within;
    // The two places where the offset reaches plus or minus `within` bound the close part. For
    // example, s (0,0)-(4,0) and t (1,0.2)-(3,0) with within 0.07 have slope 0.1 and x 3.7 and
    // 2.3, so the stretch is [2.3, 3].
    const double x1 = a0 + (within - o0) / slope, x2 = a0 + (-within - o0) / slope;
    lo = std::max(lo, std::min(x1, x2));
    hi = std::min(hi, std::max(x1, x2));
    return hi > lo;
}

namespace {

// Distance from a point to a box; 0 inside it.
double pointBoxDistance(Point p, const Box& box) {
    const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
    const double dy = std::max({box.bottom - p.y, 0.0, p.y - box.top});
    return std::hypot(dx, dy);
}

}  // namespace

double nearestToBox(const Box& box, Point a, Point b) {
    // The distance from a point of the segment to the box is convex along the
    // segment: narrow down its lowest point, then go on towards b while the
    // distance stays as low (a line may touch the box along a stretch).
    auto at = [&](double t) { return pointBoxDistance({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, box); };
    double lo = 0, hi = 1;
    // Sixty ternary steps shrink the interval far below any drawing's scale.
    for (int step = 0; step < 60; ++step) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) <= at(m2)) hi = m2;
        else lo = m1;
    }
    const double best = (lo + hi) / 2, least = at(best) + 1e-9;
    if (at(1) <= least) return 1;
    double inside = best, outside = 1;
    // Bisection finds the end of the flat minimum nearest b.
    for (int step = 0; step < 60; ++step) {
        const double m = (inside + outside) / 2;
        (at(m) <= least ? inside : outside) = m;
    }
    return inside;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2) return upper;
    // After nth_element the lower middle value is the largest of the left part. For {4,1,3,2} this
    // gives (3+2)/2 = 2.5.
    return (upper + *std::max_element(values.begin(), values.begin() + static_cast<long>(middle))) / 2;
}

}  // namespace qm::drawcheck
