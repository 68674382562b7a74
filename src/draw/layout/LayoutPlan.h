#pragma once
// What the page's layout cells ask of a layout: the arrangement of the
// shapes, their spacing, how connectors run and whether pins snap to a grid.

namespace qm::draw {

class Sheet;

enum class Placement { TopToBottom, LeftToRight, Radial, Circular };
// OneBendHV leaves the first shape across and enters the second from above or below.
enum class Routing { Straight, RightAngle, OneBendHV, OneBendVH };

struct LayoutPlan {
    Placement placement = Placement::TopToBottom;
    double spacing = 1.0;  // 1 for medium depth; deep spreads wider, shallow packs closer
    Routing routing = Routing::RightAngle;
    bool curved = false;
    bool grid = false;
};

// Reads the page sheet's layout row (placement style 8, placement depth 10,
// routing style 9, line appearance 29, grid 1). Values it does not know, and
// cells it cannot read, give the default top-to-bottom layout.
LayoutPlan layoutPlanOf(Sheet& pageSheet);

}  // namespace qm::draw
