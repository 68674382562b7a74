/*
 * Builds an arrowhead marker from SVG path data and a view box, finds the direction a path arrives
 * at its start or end, and maps the marker's outline onto that end point. The marker's horizontal
 * centre lies on the line, and its y runs back along the line from the tip. It is scaled so that
 * the view width becomes the given width. markerOf, lineEnd and placeMarker are used in that
 * order.
 */
#include "draw/render/Arrowhead.h"

#include "draw/render/SvgPathData.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace qm::draw {

namespace {

using Kind = PathSegment::Kind;

bool same(Point a, Point b) { return std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12; }

// The points of the first subpath in order, controls included, so that a
// curve's direction at its end shows.
std::vector<Point> firstSubpath(const std::vector<PathSegment>& path) {
    // A Close adds no point, and the second Move ends the walk.
    std::vector<Point> points;
    for (const auto& s : path) {
        if (s.kind == Kind::Move && !points.empty()) break;
        if (s.kind == Kind::Cubic) points.insert(points.end(), {s.c1, s.c2});
        if (s.kind != Kind::Close) points.push_back(s.to);
    }
    return points;
}

std::vector<Point> lastSubpath(const std::vector<PathSegment>& path) {
    // With no Move at all, the whole path counts as the last subpath.
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i].kind == Kind::Move) start = i;
    return firstSubpath(std::vector<PathSegment>(path.begin() + static_cast<long>(start), path.end()));
}

}  // namespace

std::optional<Marker> markerOf(std::string_view pathData, std::string_view viewBox, double width, bool centred) {
    Marker m;
    m.outline = parseSvgPathData(pathData);
    std::istringstream box{std::string(viewBox)};
    // The classic locale keeps '.' as the decimal point. It fails if any of the four numbers is
    // missing, the outline is empty, a view size is not positive, or width is not positive or is
    // NaN.
    box.imbue(std::locale::classic());
    if (!(box >> m.viewX >> m.viewY >> m.viewWidth >> m.viewHeight)) return std::nullopt;
    if (m.outline.empty() || m.viewWidth <= 0 || m.viewHeight <= 0 || !(width > 0)) return std::nullopt;
    m.width = width;
    m.centred = centred;
    return m;
}

bool lineEnd(const std::vector<PathSegment>& path, bool atStart, Point& before, Point& end) {
    std::vector<Point> points = atStart ? firstSubpath(path) : lastSubpath(path);
    if (points.size() < 2) return false;
    // The points are reversed so that the walk starts at the final point. Points equal to the end
    // are skipped, so a zero-length segment or a control point lying on the end still gives a
    // direction. It is false if every point coincides.
    if (!atStart) std::reverse(points.begin(), points.end());
    end = points.front();
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (same(points[i], end)) continue;
        before = points[i];
        return true;
    }
    return false;
}

std::vector<PathSegment> placeMarker(const Marker& marker, Point before, Point end) {
    double length = std::hypot(end.x - before.x, end.y - before.y);
    Point along{(end.x - before.x) / length, (end.y - before.y) / length};
    Point across{-along.y, along.x};
    double scale = marker.width / marker.viewWidth;
    // For example, with viewBox 0 0 10 10 and width 5, the scale is 0.5 and (5,0) lands on the end
    // itself. (0,10) lands 5 behind it and 2.5 to one side. When centred, back is 2.5, so the
    // view's middle row sits on the end.
    double back = marker.centred ? marker.viewHeight * scale / 2 : 0;
    auto place = [&](Point p) {
        double u = (p.x - (marker.viewX + marker.viewWidth / 2)) * scale;
        double v = (p.y - marker.viewY) * scale - back;
        return Point{end.x + across.x * u - along.x * v, end.y + across.y * u - along.y * v};
    };
    std::vector<PathSegment> placed;
    for (PathSegment s : marker.outline) {
        s.c1 = place(s.c1);
        s.c2 = place(s.c2);
        s.to = place(s.to);
        placed.push_back(s);
    }
    return placed;
}

}  // namespace qm::draw
