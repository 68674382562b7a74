#pragma once
// How a page's glue is written into the package, so that the drawing
// application keeps glued ends on their shapes when a shape is moved:
//  - a connector end glued to a whole shape is walking glue: its X and Y
//    cells walk along the shape's outline, worked out afresh whenever its
//    trigger cell sees that shape's transform change;
//  - a callout is a 2-D shape, whose leader starts at a control handle;
//    the handle is glued to a connection point that the card gets at the
//    leader's start, and follows that point.

#include "draw/model/PageGeometry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm::draw {

class Page;
class Shape;

// The X and Y cells of a connector end glued with walking glue.
std::string walkingGlueFormula(bool begin);
// The trigger cell of a glued end: re-evaluated when the shape moves or resizes.
std::string transformTriggerFormula(int shapeId);
// A control handle's X or Y cell glued to a connection point of another shape.
std::string connectionPointFormula(int shapeId, int oneBasedRow);

// The connection cell names and parts a Connect row gives.
constexpr const char* kLeaderCell = "Controls.Row_1";
constexpr int kLeaderPart = 100;           // the first control handle
constexpr int kConnectionPointPart = 100;  // plus the connection point's row

// Where a callout's leader is glued.
struct LeaderGlue {
    int card = 0;
    int row = 0;        // the card's connection point, counted from 0
    Point onCallout;    // the leader's start in the callout's own inches
};

class PageGlue {
public:
    explicit PageGlue(Page& page);

    // The formula of a connector end's X and Y cells; none when the end is free.
    std::optional<std::string> endFormula(const Shape& connector, bool begin) const;
    // The trigger formula naming the shape a connector end is glued to.
    std::optional<std::string> triggerFormula(const Shape& connector, bool begin) const;
    // A card's connection points as fractions of its width and height, in row order.
    const std::vector<Point>* connectionPointsOf(int cardId) const;
    const LeaderGlue* leaderOf(int calloutId) const;

private:
    Page& page_;
    std::map<int, std::vector<Point>> points_;
    std::map<int, LeaderGlue> leaders_;
};

}  // namespace qm::draw
