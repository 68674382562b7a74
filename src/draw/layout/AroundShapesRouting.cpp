#include "draw/layout/AroundShapesRouting.h"

#include "draw/layout/ConnectorLabel.h"
#include "draw/layout/ConnectorRoute.h"
#include "draw/layout/GridRouter.h"
#include "draw/layout/LabelPlacement.h"
#include "draw/layout/LayoutPlan.h"
#include "draw/layout/LayoutShapes.h"
#include "draw/layout/LinesAlongOthers.h"
#include "draw/model/Page.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace qm::draw {

namespace {

constexpr double kSameLine = 0.022;   // lines this close and parallel are one
constexpr double kMeeting = 0.22;     // inches of common line that make two drawn routes meet
constexpr double kTooClose = 0.075;   // lines running alike closer than this are hard to follow by eye
constexpr double kCloseRun = 0.25;    // inches of such closeness that make two drawn routes too close
constexpr double kCornerReach = 0.25; // a rounded corner's curve keeps this close to the corner
constexpr std::size_t kMostLinksKeepingOffLabels = 600;  // pages with more place labels after routing

// Routes keep lines of their own, but a rounded corner can lie on a
// neighbour's line, or run close beside it: corners whose curves meet
// another line, or run too close along it, stay sharp. The measures are a
// little stricter than the ones that count shared stretches and close runs.
void keepMeetingCornersSharp(const std::vector<std::vector<Point>>& routes, std::vector<std::vector<Point>>& drawn) {
    std::vector<std::vector<bool>> sharp(routes.size());
    for (int round = 0; round < 4; ++round) {
        std::vector<std::vector<Point>> along = placesAlongOthers(drawn, kSameLine, kMeeting);
        const std::vector<std::vector<Point>> close = placesAlongOthers(drawn, kTooClose, kCloseRun);
        for (std::size_t k = 0; k < along.size(); ++k) along[k].insert(along[k].end(), close[k].begin(), close[k].end());
        std::vector<std::size_t> changed;
        for (std::size_t k = 0; k < routes.size(); ++k) {
            sharp[k].resize(routes[k].size());
            bool more = false;
            // The rounded corner nearest each meeting place, if one is near enough to have made it.
            for (Point p : along[k]) {
                std::size_t nearest = 0;
                double distance = kCornerReach;
                for (std::size_t i = 1; i + 1 < routes[k].size(); ++i) {
                    const double d = std::hypot(routes[k][i].x - p.x, routes[k][i].y - p.y);
                    if (!sharp[k][i] && d < distance) {
                        nearest = i;
                        distance = d;
                    }
                }
                if (nearest == 0) continue;
                sharp[k][nearest] = true;
                more = true;
            }
            if (more) changed.push_back(k);
        }
        if (changed.empty()) return;
        for (std::size_t k : changed) drawn[k] = roundedPath(routes[k], sharp[k]);
    }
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
        links.push_back({from->second, to->second, label.width});
        labels.push_back(label);
    }
    const GridMoves moves = plan.routing == Routing::Straight ? GridMoves::Straight : GridMoves::RightAngle;
    GridRouter router(boxes, moves);
    auto look = [&](const std::vector<Point>& route) { return plan.curved ? roundedPath(route) : route; };
    // Each label goes beside its line where no other line runs through it if
    // it can, else anywhere free. On pages of up to a few hundred connectors
    // it goes there as soon as its line is found, and the lines found after it
    // keep off it; the searches round the labels cost too much on larger ones,
    // whose labels are placed once all lines are found.
    const bool routesKeepOffLabels = links.size() <= kMostLinksKeepingOffLabels;
    LabelPlacer placer(boxes);
    placer.setOtherLines(OtherLines::Avoid);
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
        else if (routesKeepOffLabels) router.keepOff(*box);
    };
    auto found = [&](std::size_t k, const std::vector<Point>& route) {
        drawn[k] = look(route);
        placer.setLine(static_cast<int>(k), drawn[k]);
        if (routesKeepOffLabels) placeLabel(k, route);
    };
    std::vector<std::vector<Point>> routes = router.routeAll(links, found, watch);
    if (!routesKeepOffLabels)
        for (std::size_t k = 0; k < routes.size(); ++k) placeLabel(k, routes[k]);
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
        routes[k] = router.routeOtherWay(k);
        drawn[k] = look(routes[k]);
        placer.setLine(key, drawn[k]);
        if (placer.placeByMoving(key, routes[k], labels[k], &drawn[k])) continue;
        placer.setOtherLines(OtherLines::Allow);
        if (!placer.placeByMoving(key, routes[k], labels[k], &drawn[k])) placer.placeAnyway(key, drawn[k], labels[k]);
        placer.setOtherLines(OtherLines::Avoid);
    }
    // Lines routed again, or found after a label that had nowhere else to go,
    // may run through it: it moves where none does, if it can.
    for (std::size_t k = 0; k < routes.size(); ++k)
        if (labels[k].width > 0) placer.moveOffOtherLines(static_cast<int>(k));
    // Labels lie beside the routes as found, so sharp corners leave them beside their lines.
    if (plan.curved) keepMeetingCornersSharp(routes, drawn);
    std::vector<std::optional<Box>> placed(routes.size());
    for (std::size_t k = 0; k < routes.size(); ++k) placed[k] = placer.boxOf(static_cast<int>(k));
    for (std::size_t k = 0; k < connectors.size(); ++k) {
        page.setRoute(connectors[k]->id(), drawn[k]);
        if (placed[k]) writeLabelBox(*connectors[k], *placed[k]);
    }
}

}  // namespace qm::draw
