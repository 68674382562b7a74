#include "draw/layout/ConnectorRoute.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qm::draw {

namespace {

constexpr double kLaneStep = 0.15;     // inches between connectors that join the same shapes
constexpr double kCornerRadius = 0.2;  // of rounded corners
constexpr double kBow = 0.12;          // of a curved straight line, as a share of its length
constexpr int kCurveSteps = 16;

// 0, +1, -1, +2, -2, ... steps to the side.
double laneOffset(int lane) {
    if (lane <= 0) return 0;
    double steps = (lane + 1) / 2;
    return (lane % 2 ? 1 : -1) * steps * kLaneStep;
}

Point quadratic(Point a, Point control, Point b, double t) {
    double u = 1 - t;
    return {u * u * a.x + 2 * u * t * control.x + t * t * b.x, u * u * a.y + 2 * u * t * control.y + t * t * b.y};
}

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The free span between two boxes along one axis, when there is one.
std::optional<std::pair<double, double>> gapBetween(double fromLow, double fromHigh, double toLow, double toHigh) {
    if (toHigh <= fromLow) return std::pair{toHigh, fromLow};
    if (fromHigh <= toLow) return std::pair{fromHigh, toLow};
    return std::nullopt;
}

// The middle of the gap, moved aside by the lane but kept inside the gap.
double channel(std::pair<double, double> gap, int lane) {
    double mid = (gap.first + gap.second) / 2;
    double room = (gap.second - gap.first) / 2 * 0.8;
    return mid + std::clamp(laneOffset(lane), -room, room);
}

std::vector<Point> rightAngle(const RouteRequest& r) {
    Point f = r.from.centre(), t = r.to.centre();
    auto vertical = gapBetween(r.from.bottom, r.from.top, r.to.bottom, r.to.top);
    auto horizontal = gapBetween(r.from.left, r.from.right, r.to.left, r.to.right);
    bool goVertical = r.axis == RouteAxis::Vertical ||
                      (r.axis == RouteAxis::Dominant && std::abs(t.y - f.y) >= std::abs(t.x - f.x));
    if (goVertical && !vertical) goVertical = false;
    if (!goVertical && !horizontal) goVertical = vertical.has_value();
    if (goVertical && vertical) {
        if (std::abs(f.x - t.x) < 1e-9) return {};
        double y = channel(*vertical, r.lane);
        return {{f.x, y}, {t.x, y}};
    }
    if (horizontal) {
        if (std::abs(f.y - t.y) < 1e-9) return {};
        double x = channel(*horizontal, r.lane);
        return {{x, f.y}, {x, t.y}};
    }
    return {};  // the boxes overlap: nothing to route round
}

std::vector<Point> oneBend(const RouteRequest& r) {
    Point f = r.from.centre(), t = r.to.centre();
    Point bend = r.routing == Routing::OneBendHV ? Point{t.x, f.y} : Point{f.x, t.y};
    // A bend inside either shape would double back: the shapes are in line, so go straight.
    if (r.from.contains(bend) || r.to.contains(bend)) return {};
    if (distance(bend, f) < 1e-9 || distance(bend, t) < 1e-9) return {};
    return {bend};
}

std::vector<Point> sideStep(const RouteRequest& r) {
    if (r.lane == 0) return {};
    Point f = r.from.centre(), t = r.to.centre();
    double length = distance(f, t);
    if (length < 1e-9) return {};
    double off = laneOffset(r.lane);
    return {{(f.x + t.x) / 2 - (t.y - f.y) / length * off, (f.y + t.y) / 2 + (t.x - f.x) / length * off}};
}

// A straight line drawn as a gentle arc; the part inside the shapes is left out.
std::vector<Point> bow(const RouteRequest& r) {
    Point f = r.from.centre(), t = r.to.centre();
    double length = distance(f, t);
    if (length < 1e-9) return {};
    double off = kBow * length + laneOffset(r.lane);
    Point control{(f.x + t.x) / 2 - (t.y - f.y) / length * off * 2, (f.y + t.y) / 2 + (t.x - f.x) / length * off * 2};
    std::vector<Point> points;
    for (int i = 1; i < kCurveSteps; ++i) {
        Point p = quadratic(f, control, t, static_cast<double>(i) / kCurveSteps);
        if (!r.from.contains(p) && !r.to.contains(p)) points.push_back(p);
    }
    return points;
}

// Replaces each bend of begin-bends-end by a short curve through the corner.
std::vector<Point> roundCorners(Point begin, const std::vector<Point>& bends, Point end) {
    std::vector<Point> path{begin};
    path.insert(path.end(), bends.begin(), bends.end());
    path.push_back(end);
    std::vector<Point> rounded;
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        Point p = path[i - 1], b = path[i], n = path[i + 1];
        double in = distance(p, b), out = distance(b, n);
        double radius = std::min({kCornerRadius, in / 2, out / 2});
        if (radius < 1e-6) {
            rounded.push_back(b);
            continue;
        }
        Point a{b.x + (p.x - b.x) / in * radius, b.y + (p.y - b.y) / in * radius};
        Point c{b.x + (n.x - b.x) / out * radius, b.y + (n.y - b.y) / out * radius};
        for (int s = 0; s <= 4; ++s) rounded.push_back(quadratic(a, b, c, s / 4.0));
    }
    return rounded;
}

}  // namespace

std::vector<Point> routeBetween(const RouteRequest& request) {
    std::vector<Point> bends;
    switch (request.routing) {
    case Routing::RightAngle: bends = rightAngle(request); break;
    case Routing::OneBendHV:
    case Routing::OneBendVH: bends = oneBend(request); break;
    case Routing::Straight: bends = sideStep(request); break;
    }
    if (!request.curved) return bends;
    if (bends.empty()) return bow(request);
    return roundCorners(edgeTowards(request.from, bends.front()), bends, edgeTowards(request.to, bends.back()));
}

std::vector<Point> roundedPath(const std::vector<Point>& path) {
    if (path.size() < 3) return path;
    std::vector<Point> rounded{path.front()};
    const std::vector<Point> corners = roundCorners(path.front(), {path.begin() + 1, path.end() - 1}, path.back());
    rounded.insert(rounded.end(), corners.begin(), corners.end());
    rounded.push_back(path.back());
    return rounded;
}

std::vector<Point> loopRoute(const Box& box, bool curved, int lane) {
    double reach = 0.25 + lane * kLaneStep;
    Point c = box.centre();
    std::vector<Point> bends{{box.right + reach, c.y}, {box.right + reach, box.top + reach}, {c.x, box.top + reach}};
    if (!curved) return bends;
    return roundCorners({box.right, c.y}, bends, {c.x, box.top});
}

}  // namespace qm::draw
