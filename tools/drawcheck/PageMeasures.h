#pragma once
// The measures of what following a set costs a reader, each filling its own
// figures. They share the connectors' segments and a grid that finds the
// segments near a point (each segment is in the cells within kSegmentReach
// of it).

#include "drawcheck/DrawingCheck.h"

#include <vector>

namespace qm::drawcheck {

constexpr double kSegmentReach = 0.02;

struct PageSegments {
    std::vector<Segment> segments;  // of every connector, in order; owner is the connector's index
    Grid grid{1.0};
};

// Route lengths and the distances between owner and member cards.
void measureRoutes(const DrawnPage& page, DrawingFigures& figures);

// The 16 x 10 in windows that show lines but no card.
void measureWindows(const DrawnPage& page, DrawingFigures& figures);

// How far labels sit from their arrowheads, and labels another line or another
// set's arrowhead is as near to as their own.
void measureLabelPlaces(const DrawnPage& page, const PageSegments& lines, DrawingFigures& figures);

// Lines running close beside each other at any angle, away from cards.
void measureCloseRuns(const DrawnPage& page, const PageSegments& lines, DrawingFigures& figures);

}  // namespace qm::drawcheck
