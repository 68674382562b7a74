#include "draw/layout/GridRouting.h"

namespace qm::draw::grid {

namespace {

constexpr double kNearShape = 1.0;   // inches: a way farther than this from a shape has yet to come to it
constexpr double kLongestLook = 12;  // inches followed back at most: a way that long beside its shape comes from there

}  // namespace

// Whether the way the search reached the port by (its state there) comes
// from beyond the far side of the port's shape: where it last came within
// an inch of the shape, it lay behind it, so that it runs past the shape
// and hooks round into the side turned away from it.
bool Router::comesFromBehind(int state, int port) {
    const Box& box = boxes_[ports_[port].box];
    auto [i, j] = placeOf(state);
    int d = state & (directions_ - 1);
    Point from = centreOf(cellAt(i, j));
    for (double walked = 0, step = 0; walked < kLongestLook; walked += step) {
        if ((step = stepBack(i, j, d)) == 0) break;
        from = centreOf(cellAt(i, j));
        const double dx = std::max({box.left - from.x, 0.0, from.x - box.right});
        const double dy = std::max({box.bottom - from.y, 0.0, from.y - box.top});
        if (dx * dx + dy * dy > kNearShape * kNearShape) break;
    }
    switch (ports_[port].inward) {
    case 0: return from.x > box.right;    // a port on the left side
    case 1: return from.y > box.top;      // below
    case 2: return from.x < box.left;     // right
    default: return from.y < box.bottom;  // above
    }
}

double Router::stepBack(int& i, int& j, int& d) {
    const std::uint8_t previous = states_[stateOf(i, j, d)].previous;
    if (previous >= directions_) return 0;
    const double length = std::hypot(kDx[d], kDy[d]) * cell_;
    i -= kDx[d];
    j -= kDy[d];
    d = previous;
    return length;
}

}  // namespace qm::draw::grid
