/*
 * GridRouter hides grid::Router behind the nested Grid, and makes none when there are no boxes;
 * then routeAll returns empty routes and keepOff, stopKeepingOff and keepOffLightly do nothing.
 * routeAll routes the links shortest first, each on the grid the earlier ones left, and stores
 * each route at its link's index.
 */
#include "draw/layout/GridRouter.h"

#include "draw/layout/GridRouting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace qm::draw {

struct GridRouter::Grid : grid::Router {
    using grid::Router::Router;
};

GridRouter::GridRouter(std::vector<Box> boxes, GridMoves moves, GridEnds ends) : boxes_(std::move(boxes)) {
    // The Grid is handed this object's own boxes_, and grid_ is declared after boxes_, so it is
    // destroyed first.
    if (!boxes_.empty()) grid_ = std::make_unique<Grid>(boxes_, moves, ends);
}

GridRouter::~GridRouter() = default;

std::vector<std::vector<Point>> GridRouter::routeAll(
    const std::vector<GridLink>& links, const std::function<void(std::size_t k, const std::vector<Point>& route)>& routed,
    const LayoutWatch& watch) {
    std::vector<std::vector<Point>> routes(links.size());
    if (links.empty() || !grid_) return routes;
    // Numbered in the links' order, routed short ones first: they have the fewest ways, long ones can go round.
    std::vector<std::size_t> order(links.size());
    std::iota(order.begin(), order.end(), 0);
    // Distance between the centres across plus up: centres (0,0) and (3,4) give a span of 7. The
    // stable sort keeps links of equal span in their given order.
    auto span = [&](const GridLink& l) {
        const Point a = boxes_[l.from].centre(), b = boxes_[l.to].centre();
        return std::abs(a.x - b.x) + std::abs(a.y - b.y);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return span(links[a]) < span(links[b]); });
    // Asked between routes and now and then within a long search.
    grid_->watchBy(&watch);
    // Clears the watch pointer on every way out of routeAll, an exception included, so the grid
    // never keeps a pointer to a watch that has gone.
    struct Unwatch {
        Grid& grid;
        ~Unwatch() { grid.watchBy(nullptr); }
    } unwatch{*grid_};
    std::size_t done = 0;
    for (std::size_t k : order) {
        watch.step(LayoutStage::Routing, done++, links.size());
        routes[k] = grid_->route(k, links[k]);
        if (routed) routed(k, routes[k]);
    }
    return routes;
}

std::vector<Point> GridRouter::routeOtherWay(std::size_t k) { return grid_->routeOtherWay(k); }

void GridRouter::keepOff(const Box& box) {
    if (grid_) grid_->keepOff(box);
}

void GridRouter::stopKeepingOff(const Box& box) {
    if (grid_) grid_->stopKeepingOff(box);
}

void GridRouter::keepOffLightly() {
    if (grid_) grid_->keepOffLightly();
}

std::vector<std::vector<Point>> routeOnGrid(const std::vector<Box>& boxes, const std::vector<GridLink>& links,
                                            GridMoves moves) {
    // A temporary router with any sides allowed, dropped once the routes are returned.
    return GridRouter(boxes, moves).routeAll(links);
}

}  // namespace qm::draw
