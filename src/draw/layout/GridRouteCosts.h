#pragma once
// What a grid route pays beyond its length in cells (one a step across or
// up, the root of two a diagonal one, and a share of a cell per eighth of a
// turn): the searches add these as a way passes what lies on the grid.

namespace qm::draw::grid {

constexpr double kCrossing = 0.3;     // cost of crossing a cell another route passes
constexpr double kForeignPort = 1.5;  // cost of passing a cell that is a port of another shape
constexpr double kPortUnderArrowhead = 4;  // the same where an arrowhead ending there would cover the line
constexpr double kOwnSide = 4;       // the same of one of the route's own shapes: a way that runs along its card pays for it
constexpr double kOtherSide = 12;     // cost of a port on a side other than the one-bend styles ask for
constexpr double kTaken = 150;        // cost of a stretch or port another route already has
constexpr double kTakenInACrowd = 60; // the same where keeping off it needs too large a search
constexpr double kTakenInAHurry = 300;  // the same in a search that hurries, so that it still keeps off them
constexpr double kTakenAtLast = 1;    // the same in the last search, where the others found no way at all
constexpr double kCornerCell = 3;     // cost of passing a cell where another route turns
constexpr double kNoLabelRoom = 25;   // cost of ending where the route's label finds no clear spot at the arrowhead
constexpr double kFromBehind = 20;    // cost of ending at a side that faces away from where the way comes from
// Cost of ending where another route's line would run through the
// arrowhead: a little less than hooking round to the far side.
constexpr double kArrowOnLine = 18;
constexpr double kOffLabels = -1;     // a search that does not pass labels at all
constexpr double kLabelCell = 50;     // cost of passing a cell under a label, where it must
constexpr double kLightLabelCell = 15; // the same where routes keep off labels only lightly

}  // namespace qm::draw::grid
