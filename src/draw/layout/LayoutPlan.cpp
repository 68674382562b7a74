/*
 * Turns the page sheet's layout row into a LayoutPlan. Each cell goes through layoutCell, which
 * rounds its result to an int and gives 0 when the value is not finite or the read throws. Each
 * switch maps the codes it knows and sends every other value, 0 included, to its default.
 */
#include "draw/layout/LayoutPlan.h"

#include "draw/model/Sheet.h"

#include <cmath>
#include <exception>

namespace qm::draw {

namespace {

int layoutCell(Sheet& sheet, int column) {
    try {
        double v = sheet.cellSRC(1, 24, column).resultIU();
        // A result of 2.4 rounds to 2, so column 8 then gives left-to-right; NaN or infinity gives
        // 0, the default.
        return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

LayoutPlan layoutPlanOf(Sheet& pageSheet) {
    LayoutPlan plan;
    switch (layoutCell(pageSheet, 8)) {
    case 2: plan.placement = Placement::LeftToRight; break;
    case 3: plan.placement = Placement::Radial; break;
    case 6: plan.placement = Placement::Circular; break;
    default: plan.placement = Placement::TopToBottom; break;
    }
    switch (layoutCell(pageSheet, 10)) {
    case 2: plan.spacing = 1.5; break;   // deep
    case 3: plan.spacing = 0.6; break;   // shallow
    default: plan.spacing = 1.0; break;  // 1 medium, or the default
    }
    // Only the default routing below depends on this.
    bool hierarchy = plan.placement == Placement::TopToBottom || plan.placement == Placement::LeftToRight;
    switch (layoutCell(pageSheet, 9)) {
    case 1:  // right angle
    case 3:  // organisation chart
    case 5:  // flowchart
        plan.routing = Routing::RightAngle;
        break;
    case 2: plan.routing = Routing::Straight; break;
    case 21: plan.routing = Routing::OneBendHV; break;
    case 22: plan.routing = Routing::OneBendVH; break;
    default:
        // The placement's own routing: right angles between levels, straight across circles.
        plan.routing = hierarchy ? Routing::RightAngle : Routing::Straight;
        break;
    }
    // Only 2 makes lines curved, while any nonzero grid cell turns the grid on.
    plan.curved = layoutCell(pageSheet, 29) == 2;
    plan.grid = layoutCell(pageSheet, 1) != 0;
    return plan;
}

}  // namespace qm::draw
