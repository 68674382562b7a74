#include "draw/layout/AroundShapesRouting.h"

#include "draw/layout/CalloutLeaders.h"
#include "draw/layout/ConnectorLabel.h"
#include "draw/layout/ConnectorRoute.h"
#include "draw/layout/GridRouter.h"
#include "draw/layout/LabelPlacement.h"
#include "draw/layout/LayoutPlan.h"
#include "draw/layout/LayoutShapes.h"
#include "draw/layout/LinesAlongOthers.h"
#include "draw/model/Page.h"

#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace qm::draw {

namespace {

constexpr double kSameLine = 0.022;   // lines this close and parallel are one
constexpr double kMeeting = 0.22;     // inches of common line that make two drawn routes meet
constexpr double kTooClose = 0.075;   // lines running alike closer than this are hard to follow by eye
constexpr double kCloseRun = 0.25;    // inches of such closeness that make two drawn routes too close
constexpr double kAlike = 0.26;       // sine of the angle under which two lines run alike: a little over 15 degrees
constexpr double kCornerReach = 0.25; // a rounded corner's curve keeps this close to the corner
constexpr double kLabelReach = 0.07;  // a label keeps this close to its line, well within what reads as beside it
constexpr std::size_t kMostLinksKeepingOffLabels = 600;  // pages with more keep off labels only lightly

// Whether a piece of the line passes through the box (Liang-Barsky clipping).
bool passesThrough(const std::vector<Point>& line, const Box& box) {
    for (std::size_t k = 1; k < line.size(); ++k) {
        const Point a = line[k - 1], b = line[k];
        double t0 = 0, t1 = 1;
        auto clip = [&](double p, double q) {
            if (std::abs(p) < 1e-12) return q >= 0;
            const double r = q / p;
            if (p < 0) t0 = std::max(t0, r);
            else t1 = std::min(t1, r);
            return t0 <= t1;
        };
        const double dx = b.x - a.x, dy = b.y - a.y;
        if (clip(-dx, a.x - box.left) && clip(dx, box.right - a.x) && clip(-dy, a.y - box.bottom) && clip(dy, box.top - a.y))
            return true;
    }
    return false;
}

// Makes the corner of the route nearest each place sharp, if one is near
// enough to have made it there. True when one was.
bool sharpenNearest(const std::vector<Point>& route, const std::vector<Point>& places, std::vector<bool>& sharp) {
    bool more = false;
    for (Point p : places) {
        std::size_t nearest = 0;
        double squared = kCornerReach * kCornerReach;
        for (std::size_t i = 1; i + 1 < route.size(); ++i) {
            if (sharp[i]) continue;
            const double dx = route[i].x - p.x, dy = route[i].y - p.y;
            if (dx * dx + dy * dy < squared) {
                nearest = i;
                squared = dx * dx + dy * dy;
            }
        }
        if (nearest == 0) continue;
        sharp[nearest] = true;
        more = true;
    }
    return more;
}

// Routes keep lines of their own, but a rounded corner can lie on a
// neighbour's line, or run close beside it: corners whose curves meet
// another line stay sharp, and so do those that run too close along one
// where the line's label stays beside it. The measures are a little
// stricter than the ones that count shared stretches and close runs; a
// curve that bends towards a line at a slant comes too close over part of
// a piece, and a few such curves add up along the same neighbour.
void keepMeetingCornersSharp(const std::vector<std::vector<Point>>& routes, const std::vector<std::optional<Box>>& labels,
                             std::vector<std::vector<Point>>& drawn, const LayoutWatch& watch) {
    std::vector<std::vector<bool>> sharp(routes.size());
    PathsAlongOthers lines(std::move(drawn), {{kSameLine, kMeeting}, {kTooClose, kCloseRun, kAlike}}, watch);
    for (int round = 0; round < 4; ++round) {
        const std::vector<std::vector<Point>> along = lines.places(0);
        const std::vector<std::vector<Point>> close = lines.places(1);
        std::vector<std::size_t> changed;
        for (std::size_t k = 0; k < routes.size(); ++k) {
            sharp[k].resize(routes[k].size());
            bool more = sharpenNearest(routes[k], along[k], sharp[k]);
            std::vector<bool> closer = sharp[k];
            if (sharpenNearest(routes[k], close[k], closer)) {
                const std::optional<Box>& label = labels[k];
                const Box reach = label ? Box{label->left - kLabelReach, label->bottom - kLabelReach, label->right + kLabelReach,
                                              label->top + kLabelReach}
                                        : Box{};
                // A line already off its label's reach loses nothing by them.
                if (!label || passesThrough(roundedPath(routes[k], closer), reach) ||
                    !passesThrough(roundedPath(routes[k], sharp[k]), reach)) {
                    sharp[k] = std::move(closer);
                    more = true;
                }
            }
            if (more) changed.push_back(k);
        }
        if (changed.empty()) break;
        for (std::size_t k : changed) {
            watch.checkStop();
            lines.change(k, roundedPath(routes[k], sharp[k]));
        }
    }
    drawn = lines.takePaths();
}

}  // namespace

void routeAroundShapes(Page& page, const LayoutPlan& plan, const LayoutWatch& watch) {
    // Every shape the page fits around is in the way: the laid-out ones and those that keep their place.
    std::vector<Box> boxes;
    std::unordered_map<int, int> boxById;
    for (const auto& s : page.shapes()) {
        if (s->isOneD() || isPageAnchored(*s)) continue;
        boxById[s->id()] = static_cast<int>(boxes.size());
        boxes.push_back(boxOf(*s));
    }
    std::vector<Shape*> connectors;
    std::vector<GridLink> links;
    std::vector<LabelSize> labels;
    for (const auto& s : page.shapes()) {
        if (!s->isOneD()) continue;
        const Connect* begin = page.connectOf(*s, true);
        const Connect* end = page.connectOf(*s, false);
        if (!begin || !end) continue;
        auto from = boxById.find(begin->toShape), to = boxById.find(end->toShape);
        if (from == boxById.end() || to == boxById.end()) continue;
        connectors.push_back(s.get());
        LabelSize label;
        if (!s->text().empty()) {
            label.width = s->textWidth();
            label.height = s->textHeight(label.width);
        }
        links.push_back({from->second, to->second, label.width, label.height});
        labels.push_back(label);
    }
    const GridMoves moves = plan.routing == Routing::Straight ? GridMoves::Straight : GridMoves::RightAngle;
    // Its grid is let go once every line has its way: the largest pages' grids hold hundreds of megabytes.
    // The one-bend styles leave across and enter from above or below, or the other way round.
    const GridEnds ends = plan.routing == Routing::OneBendHV   ? GridEnds::AcrossThenUpDown
                          : plan.routing == Routing::OneBendVH ? GridEnds::UpDownThenAcross
                                                               : GridEnds::AnySide;
    auto router = std::make_unique<GridRouter>(boxes, moves, ends);
    auto look = [&](const std::vector<Point>& route) { return plan.curved ? roundedPath(route) : route; };
    // Each label goes beside its line, near its arrowhead where no other line
    // runs close by or through it if it can, else anywhere free, as soon as its line is found, and the lines
    // found after it keep off it. On pages of more than a few hundred
    // connectors they keep off only where that costs little: the longer
    // searches round the labels cost too much there.
    if (links.size() > kMostLinksKeepingOffLabels) router->keepOffLightly();
    LabelPlacer placer(boxes);
    placer.setOtherLines(OtherLines::Avoid);
    // No port stands on a card's side that faces its callouts: the gap
    // between them is too narrow for a line.
    placer.keepOffLeaders(leadersBesideShapes(page));
    std::vector<std::size_t> homeless;
    std::vector<std::vector<Point>> drawn(links.size());
    auto placeLabel = [&](std::size_t k, const std::vector<Point>& route) {
        if (labels[k].width <= 0) return;
        std::optional<Box> box = placer.place(static_cast<int>(k), route, labels[k], &drawn[k]);
        if (!box) {
            placer.setOtherLines(OtherLines::Allow);
            box = placer.place(static_cast<int>(k), route, labels[k], &drawn[k]);
            placer.setOtherLines(OtherLines::Avoid);
        }
        if (!box) homeless.push_back(k);
        else router->keepOff(*box);
    };
    auto found = [&](std::size_t k, const std::vector<Point>& route) {
        drawn[k] = look(route);
        placer.setLine(static_cast<int>(k), drawn[k]);
        // Labels placed before that the line runs through or close by move to
        // better spots while the page still has room for them; the lines after keep off.
        for (int other : placer.labelsNear(static_cast<int>(k), drawn[k])) {
            const Box was = *placer.boxOf(other);
            if (!placer.moveToBetterSpot(other)) continue;
            router->stopKeepingOff(was);
            router->keepOff(*placer.boxOf(other));
        }
        placeLabel(k, route);
    };
    std::vector<std::vector<Point>> routes = router->routeAll(links, found, watch);
    // A label with no room beside its line moves labels that can go elsewhere,
    // first where no line runs through it, then anywhere free; failing that,
    // the line leaves its shapes on other sides, which gives it other room.
    for (std::size_t k : homeless) {
        watch.checkStop();
        const int key = static_cast<int>(k);
        if (placer.placeByMoving(key, routes[k], labels[k], &drawn[k])) continue;
        placer.setOtherLines(OtherLines::Allow);
        const bool placed = placer.placeByMoving(key, routes[k], labels[k], &drawn[k]).has_value();
        placer.setOtherLines(OtherLines::Avoid);
        if (placed) continue;
        routes[k] = router->routeOtherWay(k);
        drawn[k] = look(routes[k]);
        placer.setLine(key, drawn[k]);
        if (placer.placeByMoving(key, routes[k], labels[k], &drawn[k])) continue;
        placer.setOtherLines(OtherLines::Allow);
        if (!placer.placeByMoving(key, routes[k], labels[k], &drawn[k])) placer.placeAnyway(key, drawn[k], labels[k]);
        placer.setOtherLines(OtherLines::Avoid);
    }
    router.reset();
    placer.setLinesAllFound(true);
    // Lines routed again, or found after a label that had nowhere else to go,
    // may run through it or close by: it moves to a better spot, if it can,
    // or else takes a clear one near its arrowhead from labels that can go elsewhere.
    for (std::size_t k = 0; k < routes.size(); ++k) {
        watch.checkStop();
        const int key = static_cast<int>(k);
        if (labels[k].width > 0 && !placer.moveToBetterSpot(key)) placer.moveToClearSpotMakingRoom(key);
    }
    std::vector<std::optional<Box>> placed(routes.size());
    for (std::size_t k = 0; k < routes.size(); ++k) placed[k] = placer.boxOf(static_cast<int>(k));
    if (plan.curved) keepMeetingCornersSharp(routes, placed, drawn, watch);
    for (std::size_t k = 0; k < connectors.size(); ++k) {
        page.setRoute(connectors[k]->id(), std::move(drawn[k]));
        if (placed[k]) writeLabelBox(*connectors[k], *placed[k]);
    }
}

}  // namespace qm::draw
