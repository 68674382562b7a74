#pragma once
// The graph a layout places: one box size per shape and one link per
// connector, by position in the node list.

#include "draw/layout/LayoutPlan.h"
#include "draw/layout/LayoutWatch.h"
#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

struct LayoutGraph {
    struct Size {
        double width = 0, height = 0;  // inches
    };
    struct Link {
        int from = 0, to = 0;
        int minlen = 1;  // levels at least between the two ends, in the hierarchies
        int lines = 1;   // connectors it stands for: those between the same two nodes are one link
    };
    std::vector<Size> sizes;
    std::vector<Link> links;  // no self-links, no repeats
};

// Centres (inches, y upwards) for the graph's nodes, by Graphviz: twopi for
// radial, circo for circular (the hierarchies are placed by placeInLevels).
// Calls are serialised, since Graphviz keeps global state. Throws DrawError
// when Graphviz fails and LayoutStopped when the watch asks for a stop: a
// large placement, which may take seconds, is ended at once, in the middle
// of Graphviz's work.
std::vector<Point> placeWithGraphviz(const LayoutGraph& graph, Placement placement, double spacing,
                                     const LayoutWatch& watch = {});

// Centres on circles, one circle per connected part (rings round each other
// for large parts), the parts side by side: the circular arrangement for
// graphs too large for circo to place quickly. Boxes keep at least `leastGap`
// inches apart.
std::vector<Point> placeOnCircles(const LayoutGraph& graph, double spacing, double leastGap = 0);

// Centres on rings round a centre, each node on the ring of its distance in
// links from it, one arrangement per connected part, the parts side by side:
// the radial arrangement for graphs of many links. The room between
// neighbours on a ring and between rings grows with the lines that pass
// there; boxes keep at least `leastGap` inches apart, and rings that much
// times `spacing` more. Links may repeat: each is a line that passes.
std::vector<Point> placeOnRadialRings(const LayoutGraph& graph, double leastGap, double spacing = 1.0);

// Centres on small circles of closely linked nodes, the circles on rings as
// placeOnRadialRings puts nodes: the circular arrangement for graphs of many
// links. Boxes keep at least `leastGap` inches apart, more for deep spacing.
std::vector<Point> placeOnCirclesOfLinkedCards(const LayoutGraph& graph, double spacing, double leastGap);

}  // namespace qm::draw
