#pragma once
// Callouts beside their shapes in a levelled layout: each shape and the
// callouts glued to it are placed as one box, so the callouts keep to their
// own shape's side (after it along the level; for levels that run left to
// right, past its far side, in turn below and above it, clear of the ports
// there) and their leaders stay short and cross nothing.

#include "draw/layout/LayoutGraph.h"
#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

struct FoldedCallouts {
    LayoutGraph graph;                       // one node per shape with its callouts, and per free callout
    std::vector<int> nodeOf;                 // node of the whole graph: its node here
    std::vector<std::vector<int>> callouts;  // node here: the callouts folded into it
};

// `isCallout` marks the nodes of `whole` that are callouts; a callout's link
// goes to the shape it is glued to. With `intoChannels` (levels), a folded
// box is only as deep across the levels as its shape: the callouts reach
// past it into the channels on either side, and the routing keeps clear of
// them there, so a shape with many callouts does not deepen its level.
FoldedCallouts foldCallouts(const LayoutGraph& whole, const std::vector<bool>& isCallout, bool acrossIsX,
                            bool intoChannels = false);

struct UnfoldedPlacement {
    std::vector<Point> levelCentres;  // every node: its box's centre across the levels, the folded node's along
    std::vector<Box> boxes;           // every node's own box
};

// For each folded node placed at its centre, whether its column of callouts
// goes left of its shape: where fewer of the lines to its linked nodes leave,
// so that they need not go round the column's end to reach the shape.
std::vector<bool> columnsAwayFromLinks(const FoldedCallouts& folded, const std::vector<Point>& centres);

// The boxes of the whole graph's nodes from the folded nodes' centres; a
// node marked in `columnLeft` has its column left of its shape, else right.
UnfoldedPlacement unfoldCallouts(const FoldedCallouts& folded, const LayoutGraph& whole,
                                 const std::vector<Point>& centres, bool acrossIsX,
                                 const std::vector<bool>& columnLeft = {});

}  // namespace qm::draw
