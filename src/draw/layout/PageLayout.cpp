#include "draw/layout/PageLayout.h"

#include "draw/layout/AroundShapesRouting.h"
#include "draw/layout/CalloutLeaders.h"
#include "draw/layout/ConnectorLabel.h"
#include "draw/layout/ConnectorRoute.h"
#include "draw/layout/GridPortRoom.h"
#include "draw/layout/GridRouter.h"
#include "draw/layout/JogsForNames.h"
#include "draw/layout/LayoutGraph.h"
#include "draw/layout/LabelPlacement.h"
#include "draw/layout/LayoutShapes.h"
#include "draw/layout/LevelPlacement.h"
#include "draw/layout/RankRouting.h"
#include "draw/layout/CalloutsBeside.h"
#include "draw/layout/WideLevels.h"
#include "draw/model/Page.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace qm::draw {

namespace {

// circo takes seconds beyond about this many shapes; larger pages go on circles of our own.
constexpr std::size_t kCircoLimit = 100;
// Beyond about this many links the rings twopi makes and the rings of one
// circle crowd the lines between their cards, and the router's searches
// flood: larger radial pages go on rings round their most central card, and
// larger circular ones on small circles of closely linked cards, those on
// rings; both with room for the lines that pass.
constexpr std::size_t kCrowdedLinks = 400;
constexpr double kShapeGap = 0.25;    // inches kept between shapes whatever Graphviz gives
constexpr double kRoutingGap = 0.8;   // on rings and circles: room for lines and labels between shapes
// Graphviz's rings, spread only to the least gap, leave the lines between
// their closest cards so little room that many searches of the router
// flood the grid round them (on a schema of some 200 records, most of the
// drawing's time): spread out by a tenth more, they find their way at once.
constexpr double kRadialRoom = 1.1;
constexpr double kGridStep = 0.125;   // pins snap to this when the page asks for a grid
constexpr int kMostPlacings = 3;      // placings again with cards grown for their ports: the page grows a little each time

struct Nodes {
    std::vector<Shape*> shapes;
    std::unordered_map<int, int> indexById;
};

// One link per pair of joined shapes: connectors glued at both ends, and
// callouts glued to their shape.
LayoutGraph graphOf(Page& page, const Nodes& nodes) {
    LayoutGraph graph;
    // A size that is no number (a failing formula) counts as none.
    auto size = [](double v) { return std::isfinite(v) ? std::abs(v) : 0.0; };
    for (Shape* s : nodes.shapes)
        graph.sizes.push_back({size(s->valueOf("Width").number), size(s->valueOf("Height").number)});
    std::set<std::pair<int, int>> joined;
    auto link = [&](int fromId, int toId) {
        auto from = nodes.indexById.find(fromId), to = nodes.indexById.find(toId);
        if (from == nodes.indexById.end() || to == nodes.indexById.end() || from->second == to->second) return;
        if (!joined.insert(std::minmax(from->second, to->second)).second) return;
        graph.links.push_back({from->second, to->second});
    };
    for (const auto& s : page.shapes()) {
        const Connect* begin = page.connectOf(*s, true);
        const Connect* end = page.connectOf(*s, false);
        if (s->isOneD() && begin && end) link(begin->toShape, end->toShape);
        else if (s->hasLeader() && begin) link(s->id(), begin->toShape);
    }
    return graph;
}

// Spreads the centres out from their middle until no two boxes come closer
// than the gap: a guard against any overlap the placement leaves.
void spreadApart(std::vector<Point>& centres, const LayoutGraph& graph, double gap) {
    const std::size_t n = centres.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (std::abs(centres[i].x - centres[j].x) < 1e-9 && std::abs(centres[i].y - centres[j].y) < 1e-9)
                centres[j].x += (graph.sizes[i].width + graph.sizes[j].width) / 2 + gap;
    double scale = 1;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            double dx = std::abs(centres[i].x - centres[j].x), dy = std::abs(centres[i].y - centres[j].y);
            double needX = (graph.sizes[i].width + graph.sizes[j].width) / 2 + gap;
            double needY = (graph.sizes[i].height + graph.sizes[j].height) / 2 + gap;
            if (dx >= needX || dy >= needY) continue;
            double s = std::numeric_limits<double>::infinity();
            if (dx > 1e-9) s = needX / dx;
            if (dy > 1e-9) s = std::min(s, needY / dy);
            scale = std::max(scale, s);
        }
    }
    if (scale <= 1) return;
    Point middle;
    for (Point p : centres) {
        middle.x += p.x / static_cast<double>(n);
        middle.y += p.y / static_cast<double>(n);
    }
    for (Point& p : centres) p = {middle.x + (p.x - middle.x) * scale, middle.y + (p.y - middle.y) * scale};
}

// How many connector ends each node has: a connector from a shape back to itself has two there.
std::vector<int> connectorEnds(Page& page, const Nodes& nodes) {
    std::vector<int> ends(nodes.shapes.size(), 0);
    for (const auto& s : page.shapes()) {
        if (!s->isOneD()) continue;
        const Connect* begin = page.connectOf(*s, true);
        const Connect* end = page.connectOf(*s, false);
        if (!begin || !end) continue;
        for (const Connect* c : {begin, end})
            if (auto at = nodes.indexById.find(c->toShape); at != nodes.indexById.end()) ++ends[at->second];
    }
    return ends;
}

std::vector<Point> placeFolded(const LayoutGraph& graph, const LayoutPlan& plan, const LayoutWatch& watch) {
    if (plan.placement == Placement::TopToBottom || plan.placement == Placement::LeftToRight)
        return placeInLevels(graph, plan.placement == Placement::LeftToRight, plan.spacing, watch);
    if (graph.links.size() > kCrowdedLinks && plan.placement == Placement::Circular)
        return placeOnCirclesOfLinkedCards(graph, plan.spacing, kRoutingGap);
    if (graph.links.size() > kCrowdedLinks) return placeOnRadialRings(graph, kRoutingGap, plan.spacing);
    if (plan.placement == Placement::Circular && graph.sizes.size() > kCircoLimit)
        return placeOnCircles(graph, plan.spacing, kRoutingGap);
    std::vector<Point> centres = placeWithGraphviz(graph, plan.placement, plan.spacing, watch);
    if (plan.placement == Placement::Radial) {
        spreadApart(centres, graph, kRoutingGap);
        for (Point& p : centres) p = {p.x * kRadialRoom, p.y * kRadialRoom};
    }
    return centres;
}

void placeShapes(Page& page, const Nodes& nodes, const LayoutPlan& plan, const LayoutWatch& watch) {
    // Each shape is placed with its callouts beside it, so that their leaders stay short.
    LayoutGraph whole = graphOf(page, nodes);
    const LayoutGraph asDrawn = whole;
    std::vector<bool> isCallout;
    for (Shape* s : nodes.shapes) isCallout.push_back(s->hasLeader());
    watch.step(LayoutStage::Placing, 0, 1);
    // A card with more connectors than the routing grid has ports beside it
    // grows wider, and the page is placed again: the grid's cells, and so
    // the ports, are the larger the larger the placed page.
    const std::vector<int> ends = connectorEnds(page, nodes);
    std::vector<int> sides(nodes.shapes.size(), 4);
    FoldedCallouts folded;
    UnfoldedPlacement unfolded;
    for (int placing = 0;; ++placing) {
        folded = foldCallouts(whole, isCallout, false);
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (folded.nodeOf[i] >= 0 && !folded.callouts[folded.nodeOf[i]].empty()) sides[i] = 3;
        std::vector<Point> foldedCentres = placeFolded(folded.graph, plan, watch);
        watch.checkStop();
        spreadApart(foldedCentres, folded.graph, kRoutingGap);
        unfolded = unfoldCallouts(folded, whole, foldedCentres, false, columnsAwayFromLinks(folded, foldedCentres));
        Box extent = unfolded.boxes[0];
        for (const Box& b : unfolded.boxes) extent.include(b);
        if (placing == kMostPlacings || !widenForGridPorts(whole.sizes, ends, sides, gridCellFor(extent))) break;
    }
    for (std::size_t i = 0; i < nodes.shapes.size(); ++i)
        if (whole.sizes[i].width != asDrawn.sizes[i].width)
            nodes.shapes[i]->writeValue("Width", FormulaValue::ofNumber(whole.sizes[i].width));
    std::vector<Point> centres;
    for (const Box& b : unfolded.boxes) centres.push_back(b.centre());

    // The arrangement goes to the middle of the page below the title band.
    Box placed = unfolded.boxes[0];
    for (const Box& b : unfolded.boxes) placed.include(b);
    Sheet& sheet = page.pageSheet();
    Point middle{sheet.valueOf("PageWidth").number / 2,
                 (sheet.valueOf("PageHeight").number - titleBandHeight(page)) / 2};
    double dx = middle.x - placed.centre().x, dy = middle.y - placed.centre().y;

    std::vector<Point> targets;
    for (Point c : centres) {
        Point target{c.x + dx, c.y + dy};
        if (plan.grid) target = {std::round(target.x / kGridStep) * kGridStep, std::round(target.y / kGridStep) * kGridStep};
        targets.push_back(target);
    }
    if (plan.grid) {
        // Snapping may close the narrow gap between a shape and its column of
        // callouts: a callout then goes one step further.
        for (std::size_t i = 0; i < nodes.shapes.size(); ++i) {
            if (isCallout[i]) continue;
            const double half = whole.sizes[i].width / 2;
            for (int c : folded.callouts[folded.nodeOf[i]]) {
                const double step = targets[c].x < targets[i].x ? -kGridStep : kGridStep;
                // The gap between the two, along the step.
                auto gap = [&] {
                    return step > 0 ? targets[c].x - whole.sizes[c].width / 2 - (targets[i].x + half)
                                    : targets[i].x - half - (targets[c].x + whole.sizes[c].width / 2);
                };
                while (gap() < kGridStep / 2) targets[c].x += step;
            }
        }
    }
    for (std::size_t i = 0; i < nodes.shapes.size(); ++i) placeCentreAt(*nodes.shapes[i], targets[i]);
}

// An owner with many members that have no other links would make one
// endless level: its members go on a few levels in turn instead.
void staggerLeaves(LayoutGraph& graph) {
    constexpr int kPerLevel = 6, kMostLevels = 4;
    std::vector<int> degree(graph.sizes.size(), 0);
    for (const auto& l : graph.links) ++degree[l.from], ++degree[l.to];
    std::map<int, std::vector<LayoutGraph::Link*>> leaves;
    for (auto& l : graph.links)
        if (degree[l.to] == 1) leaves[l.from].push_back(&l);
    for (auto& [owner, links] : leaves) {
        const int count = static_cast<int>(links.size());
        if (count < kPerLevel) continue;
        const int levels = std::min(kMostLevels, (count + kPerLevel - 1) / kPerLevel);
        for (int i = 0; i < count; ++i) links[i]->minlen = 1 + i % levels;
    }
}

// The connectors of the page, by their nodes, with the size of their labels.
struct PageLink {
    Shape* connector;
    RankLink link;
};

std::vector<PageLink> pageLinks(Page& page, const Nodes& nodes) {
    std::vector<PageLink> links;
    for (const auto& s : page.shapes()) {
        if (!s->isOneD()) continue;
        const Connect* begin = page.connectOf(*s, true);
        const Connect* end = page.connectOf(*s, false);
        if (!begin || !end) continue;
        auto from = nodes.indexById.find(begin->toShape), to = nodes.indexById.find(end->toShape);
        if (from == nodes.indexById.end() || to == nodes.indexById.end()) continue;
        RankLink link{from->second, to->second};
        if (!s->text().empty()) {
            link.labelWidth = s->textWidth();
            link.labelHeight = s->textHeight(link.labelWidth);
        }
        links.push_back({s.get(), link});
    }
    return links;
}

// A shape joined by more connectors than its side has room for, their ports
// a pitch apart, grows along its level: lines closer together would read as one.
void makeRoomForPorts(LayoutGraph& whole, const std::vector<PageLink>& links, bool acrossIsX) {
    constexpr double kPortPitch = 0.1;
    std::vector<int> ports(whole.sizes.size(), 0);
    for (const auto& l : links) ++ports[l.link.from], ++ports[l.link.to];
    for (std::size_t i = 0; i < whole.sizes.size(); ++i) {
        double& along = acrossIsX ? whole.sizes[i].height : whole.sizes[i].width;
        along = std::max(along, (ports[i] + 1) * kPortPitch);
    }
}

// Each link of the folded graph stands for the connectors between its two nodes.
void countLines(LayoutGraph& graph, const std::vector<RankLink>& links, const FoldedCallouts& folded) {
    std::map<std::pair<int, int>, int> lines;
    for (const RankLink& link : links) ++lines[std::minmax(folded.nodeOf[link.from], folded.nodeOf[link.to])];
    for (auto& link : graph.links)
        if (const auto found = lines.find(std::minmax(link.from, link.to)); found != lines.end()) link.lines = found->second;
}

// The links with the room the placement left for them through the levels
// they pass: the connectors between the same two nodes side by side, in
// their order, about the middle of their place.
std::vector<RankLink> withPassingPlaces(std::vector<RankLink> links, const PassingPlaces& passing,
                                        const FoldedCallouts& folded) {
    std::map<std::pair<int, int>, std::pair<int, int>> bundles;  // by the ends, the lower first: lines, lines given room so far
    for (const RankLink& link : links) ++bundles[std::minmax(folded.nodeOf[link.from], folded.nodeOf[link.to])].first;
    for (RankLink& link : links) {
        const int from = folded.nodeOf[link.from], to = folded.nodeOf[link.to];
        if (const auto down = passing.find({from, to}); down != passing.end()) {
            link.passes = down->second;
        } else if (const auto up = passing.find({to, from}); up != passing.end()) {
            link.passes.assign(up->second.rbegin(), up->second.rend());
        } else {
            continue;
        }
        auto& [lines, given] = bundles[std::minmax(from, to)];
        const double offset = (given++ - (lines - 1) / 2.0) * kLinePitch;
        for (double& p : link.passes) p += offset;
    }
    return links;
}

// Everything a levelled layout puts on the page: how many times longer
// along its levels than across them it is, its area, and how long its
// middle route is.
PageExtent extentOf(const RankLayout& layout, const LayoutGraph& graph, bool acrossIsX) {
    Box all = Box::around(layout.centres[0], graph.sizes[0].width, graph.sizes[0].height);
    for (std::size_t i = 1; i < layout.centres.size(); ++i)
        all.include(Box::around(layout.centres[i], graph.sizes[i].width, graph.sizes[i].height));
    for (const RankRoute& route : layout.routes) {
        for (Point p : route.points) all.include(p);
        if (route.label) all.include(*route.label);
    }
    const double ratio = acrossIsX ? all.height() / std::max(all.width(), 1e-9) : all.width() / std::max(all.height(), 1e-9);
    // The routes run at right angles: each one's length is the sum of its steps across and down.
    std::vector<double> lengths;
    for (const RankRoute& route : layout.routes) {
        double length = 0;
        for (std::size_t i = 1; i < route.points.size(); ++i)
            length += std::abs(route.points[i].x - route.points[i - 1].x) + std::abs(route.points[i].y - route.points[i - 1].y);
        lengths.push_back(length);
    }
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
    return {ratio, all.width() * all.height(), lengths.empty() ? 0 : lengths[lengths.size() / 2]};
}

// Levels by Graphviz, each shape placed with its callouts beside it, then
// routes of the engine's own through the channels between the levels. The
// page is placed again with its long levels spread over more levels, and
// the placement whose sets are shortest for its page kept (searchLevelBound);
// a large page only when it is much longer along its levels than across
// them, since each placement of it takes seconds.
void arrangeInLevels(Page& page, const Nodes& nodes, const LayoutPlan& plan, const LayoutWatch& watch) {
    // Placements again at most: a placement of a few hundred links takes
    // milliseconds, and on larger pages fewer are tried.
    constexpr int kMostTries = 12, kMostTriesWhenLarge = 3;
    constexpr std::size_t kLargePage = 2000;  // links
    const bool acrossIsX = plan.placement == Placement::LeftToRight;
    const std::vector<PageLink> links = pageLinks(page, nodes);
    LayoutGraph whole = graphOf(page, nodes);
    const LayoutGraph asDrawn = whole;
    makeRoomForPorts(whole, links, acrossIsX);
    std::vector<bool> isCallout;
    for (Shape* s : nodes.shapes) isCallout.push_back(s->hasLeader());
    FoldedCallouts folded = foldCallouts(whole, isCallout, acrossIsX, true);
    LayoutGraph& graph = folded.graph;
    staggerLeaves(graph);
    std::vector<RankLink> rankLinks;
    for (const auto& l : links) rankLinks.push_back(l.link);
    countLines(graph, rankLinks, folded);
    const bool large = links.size() > kLargePage;
    const int tries = large ? kMostTriesWhenLarge : kMostTries;
    // The first placement and up to that many more.
    std::size_t tried = 0;
    auto arrange = [&](std::vector<Point>& centres) {
        watch.step(LayoutStage::Placing, tried++, static_cast<std::size_t>(tries) + 1);
        PassingPlaces passing;
        centres = placeInLevels(graph, acrossIsX, plan.spacing, watch, &passing);
        watch.checkStop();
        const std::vector<Point> asPlaced = centres;
        spreadApart(centres, graph, kShapeGap);
        // Spread, the cards no longer leave that room where it was.
        if (!std::equal(centres.begin(), centres.end(), asPlaced.begin(), [](Point a, Point b) { return a.x == b.x && a.y == b.y; }))
            passing.clear();
        const UnfoldedPlacement placed = unfoldCallouts(folded, whole, centres, acrossIsX);
        return routeInRanks(placed.levelCentres, placed.boxes, withPassingPlaces(rankLinks, passing, folded), acrossIsX, watch,
                            isCallout);
    };
    std::vector<Point> centres;
    RankLayout layout = arrange(centres);
    const std::vector<Point> first = centres;
    const LayoutGraph given = graph;
    RankLayout again;
    searchLevelBound(
        extentOf(layout, whole, acrossIsX), widestLevel(graph, centres, acrossIsX), tries, large ? 0 : tries,
        [&](double bound) {
            graph = given;
            boundLevelWidth(graph, first, acrossIsX, bound);
            again = arrange(centres);
            return extentOf(again, whole, acrossIsX);
        },
        [&] { layout = std::move(again); });

    watch.checkStop();
    for (std::size_t i = 0; i < nodes.shapes.size(); ++i) {
        Shape& s = *nodes.shapes[i];
        if (whole.sizes[i].width != asDrawn.sizes[i].width) s.writeValue("Width", FormulaValue::ofNumber(whole.sizes[i].width));
        if (whole.sizes[i].height != asDrawn.sizes[i].height) s.writeValue("Height", FormulaValue::ofNumber(whole.sizes[i].height));
        placeCentreAt(s, layout.centres[i]);
    }
    // Labels move along their own line toward its arrowhead and off the other lines where they can.
    std::vector<Box> placed;
    for (std::size_t i = 0; i < nodes.shapes.size(); ++i)
        placed.push_back(Box::around(layout.centres[i], whole.sizes[i].width, whole.sizes[i].height));
    std::vector<std::vector<Point>> routes, drawn;
    std::vector<std::optional<Box>> labels;
    for (const RankRoute& route : layout.routes) {
        routes.push_back(route.points);
        labels.push_back(route.label);
    }
    // Names far up their lines go down to their arrowheads where the lines in their way can jog aside.
    levelled::jogLinesForNames(routes, labels, placed);
    for (const std::vector<Point>& route : routes) drawn.push_back(plan.curved ? roundedPath(route) : route);
    // The routes go on the page first: where lines meet the side of a card
    // that faces its callouts, their leaders run otherwise.
    for (std::size_t k = 0; k < links.size(); ++k) page.setRoute(links[k].connector->id(), drawn[k]);
    moveLabelsTowardTheirArrows(placed, routes, drawn, labels, leadersAsDrawn(page));
    for (std::size_t k = 0; k < links.size(); ++k)
        if (labels[k]) writeLabelBox(*links[k].connector, *labels[k]);
}

}  // namespace

void layoutPage(Page& page, const LayoutWatch& watch) {
    LayoutPlan plan = layoutPlanOf(page.pageSheet());
    Nodes nodes;
    for (const auto& s : page.shapes()) {
        if (!takesPartInLayout(page, *s)) continue;
        nodes.indexById[s->id()] = static_cast<int>(nodes.shapes.size());
        nodes.shapes.push_back(s.get());
    }
    const bool levels = plan.placement == Placement::TopToBottom || plan.placement == Placement::LeftToRight;
    if (levels && plan.routing == Routing::RightAngle && !plan.grid) {
        if (!nodes.shapes.empty()) arrangeInLevels(page, nodes, plan, watch);
        turnBracketsToLeaders(page);
        return;
    }
    if (!nodes.shapes.empty()) placeShapes(page, nodes, plan, watch);
    turnBracketsToLeaders(page);
    routeAroundShapes(page, plan, watch);
}

}  // namespace qm::draw
