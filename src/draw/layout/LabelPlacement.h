#pragma once
// Places connector labels beside their own lines: each label slides along
// its route, on either side of it, to the spot nearest the route's middle
// where it overlaps no shape and no label placed before it.

#include "draw/model/PageGeometry.h"

#include <optional>
#include <vector>

namespace qm::draw {

struct LabelSize {
    double width = 0, height = 0;  // inches; 0 when the connector shows no text
};

// One box per route (none where the size is 0), in the routes' order. A label
// that finds no free spot goes beside the middle of its route.
std::vector<std::optional<Box>> placeLabels(const std::vector<Box>& obstacles,
                                            const std::vector<std::vector<Point>>& routes,
                                            const std::vector<LabelSize>& sizes);

}  // namespace qm::draw
