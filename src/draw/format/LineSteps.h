#pragma once
// The steps a connector's line is written in. The layout gives a line as
// points, each rounded corner as five points evenly along a quadratic curve;
// such a corner is written as that one curve instead of four straight steps,
// which is less than half the path for the file reader to build and copy.
// Steps of no length are left out.

#include "draw/model/PageGeometry.h"

#include <optional>
#include <vector>

namespace qm::draw {

struct LineStep {
    Point to;
    // The control point of a quadratic curve from the step before; none for a straight step.
    std::optional<Point> control;
};

// The steps from the first point on; none for fewer than two points.
std::vector<LineStep> lineSteps(const std::vector<Point>& points);

}  // namespace qm::draw
