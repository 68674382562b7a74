#pragma once
// The bends of a connector between two placed shapes, for the routing a
// layout chose. The connector's ends are not part of the route: each end
// leaves its shape's box towards the nearest bend (see edgeTowards).

#include "draw/layout/LayoutPlan.h"
#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

// Which way right-angle routes leave their shapes: along the levels of a
// hierarchy, or along whichever way the other shape lies further.
enum class RouteAxis { Vertical, Horizontal, Dominant };

struct RouteRequest {
    Box from, to;
    Routing routing = Routing::Straight;
    RouteAxis axis = RouteAxis::Dominant;
    bool curved = false;
    // 0 for the first connector between the same two shapes, 1, 2, ... for the
    // others, which run beside it.
    int lane = 0;
};

std::vector<Point> routeBetween(const RouteRequest& request);
// The path with each corner replaced by a short curve; its ends stay.
std::vector<Point> roundedPath(const std::vector<Point>& path);
// A connector from a shape back to itself: out of the right side, round the
// corner and into the top.
std::vector<Point> loopRoute(const Box& box, bool curved, int lane);

}  // namespace qm::draw
