#pragma once
// Right-angle routes for a page arranged in levels (top to bottom or left to
// right): every connector leaves and enters its shapes at points of their
// own spread along the facing sides, crosses the levels in between through
// free gaps, and runs across each channel between two levels on a track of
// its own; its label sits beside the connector's last stretch, right by its
// member card where the card leaves room in its level, else in rows across
// the channel kept free for labels, at the channel's edge or between two
// tracks, where no other line runs through it if it can. The levels are
// moved apart as far as their channels need.

#include "draw/layout/LayoutWatch.h"
#include "draw/model/PageGeometry.h"

#include <optional>
#include <vector>

namespace qm::draw {

struct RankLink {
    int from = 0, to = 0;  // node indexes; equal for a connector from a shape to itself
    double labelWidth = 0, labelHeight = 0;  // page inches; 0 when the connector shows no text
    // Where the placement left room for the link at each level it passes,
    // from its `from` end on; empty where it left none.
    std::vector<double> passes{};
};

struct RankRoute {
    std::vector<Point> points;  // from the point on the first shape's edge to the one on the last's
    std::optional<Box> label;
};

struct RankLayout {
    std::vector<Point> centres;  // the nodes' centres after the levels were moved apart
    std::vector<RankRoute> routes;  // one per link, in the links' order
};

// `boxes` are the placed nodes (page inches, y upwards); `centres` give
// each node's level: nodes of one level share their centre on the level
// axis, though a box may lie off it (a callout beside its shape).
// `acrossIsX` is true when the levels run left to right. `watch` is told of
// each link as its way through the levels is planned. Nodes marked in
// `reachOut` (callouts) do not set their level's depth: where they reach
// past it into a channel, the lines and labels there keep clear of them.
RankLayout routeInRanks(const std::vector<Point>& centres, const std::vector<Box>& boxes,
                        const std::vector<RankLink>& links, bool acrossIsX, const LayoutWatch& watch = {},
                        const std::vector<bool>& reachOut = {});

}  // namespace qm::draw
