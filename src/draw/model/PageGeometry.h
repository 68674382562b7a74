#pragma once
// Points and boxes in page inches (y upwards), where a line from a box's
// centre leaves the box, and where a callout's leader meets it.

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::draw {

struct Point {
    double x = 0;
    double y = 0;
};

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;

    static Box around(Point centre, double width, double height) {
        return {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
    }
    double width() const { return right - left; }
    double height() const { return top - bottom; }
    Point centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
    bool contains(Point p) const { return p.x > left && p.x < right && p.y > bottom && p.y < top; }
    // Boxes that only touch do not overlap.
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    void include(const Box& o) {
        left = std::min(left, o.left);
        bottom = std::min(bottom, o.bottom);
        right = std::max(right, o.right);
        top = std::max(top, o.top);
    }
    void include(Point p) { include(Box{p.x, p.y, p.x, p.y}); }
    void translate(double dx, double dy) {
        left += dx;
        right += dx;
        bottom += dy;
        top += dy;
    }
};

// Where the ray from the box's centre towards a point crosses the box's edge,
// also when the point lies inside the box; the centre when they coincide.
inline Point edgeTowards(const Box& box, Point toward) {
    Point c = box.centre();
    double dx = toward.x - c.x, dy = toward.y - c.y;
    if (dx == 0 && dy == 0) return c;
    double t = std::numeric_limits<double>::infinity();
    if (dx != 0) t = std::min(t, std::abs(box.width()) / 2 / std::abs(dx));
    if (dy != 0) t = std::min(t, std::abs(box.height()) / 2 / std::abs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

// Where a leader from `from` ends on the box: on the side facing `from`,
// level with it as far as the side reaches, a quarter of the side in from
// the corners. Callouts stand beside their shape, so the leader keeps to
// the gap between them; one aimed at the shape's centre from a callout
// above or below it would cross the room over the shape, where the names of
// the lines into it stand. A point inside the box gives the edge towards it.
inline Point sideFacing(const Box& box, Point from) {
    const auto within = [](double v, double lo, double hi) {
        const double quarter = (hi - lo) / 4;
        return std::clamp(v, lo + quarter, hi - quarter);
    };
    if (from.x >= box.right) return {box.right, within(from.y, box.bottom, box.top)};
    if (from.x <= box.left) return {box.left, within(from.y, box.bottom, box.top)};
    if (from.y >= box.top) return {within(from.x, box.left, box.right), box.top};
    if (from.y <= box.bottom) return {within(from.x, box.left, box.right), box.bottom};
    return edgeTowards(box, from);
}

// Where a callout's leader starts: the middle of its left side, or of its
// right side when it stands left of its shape, so that the leader never
// crosses the callout's own text.
inline Point leaderStart(const Box& callout, const Box& shape) {
    return {callout.right <= shape.left ? callout.right : callout.left, callout.centre().y};
}

// In the callout's own coordinates (0 to `width` across), the side its
// leader leaves from for a leader that ends at `endX`.
inline double leaderSideX(double endX, double width) { return endX > width ? width : 0; }

// Where a callout's leader ends on its shape where no line meets the shape's
// side that faces it: on that side (sideFacing); from a callout that lies
// over its shape, at the edge towards the callout's middle.
inline Point leaderEndBeside(const Box& shape, const Box& callout) {
    return callout.overlaps(shape) ? edgeTowards(shape, callout.centre()) : sideFacing(shape, leaderStart(callout, shape));
}

}  // namespace qm::draw
