// Routes on the cell grid and labels beside them: lines keep out of every
// shape but their own two, never run along one another, right-angle routes
// only run across and up, and labels touch their own line and nothing else.

#include "draw/layout/ConnectorRoute.h"
#include "draw/layout/FreeSteps.h"
#include "draw/layout/GridRouter.h"
#include "draw/layout/LabelPlacement.h"
#include "draw/layout/LinesAlongOthers.h"
#include "draw/layout/RoutingCorridor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace qm::draw;

namespace {

constexpr double kEps = 1e-6;

// Whether the segment passes through the box's interior (clipping against each side).
bool entersBox(Point a, Point b, const Box& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.bottom, box.top - a.y};
    for (int k = 0; k < 4; ++k) {
        if (std::abs(p[k]) < 1e-12) {
            if (q[k] <= 0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
    }
    return t1 - t0 > kEps;
}

// Length along which two segments lie on one line (0.02 in apart at most).
double sharedLength(Point a, Point b, Point c, Point d) {
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    if (l < kEps) return 0;
    const double ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
    auto off = [&](Point p) { return std::abs((p.x - a.x) * uy - (p.y - a.y) * ux); };
    if (off(c) > 0.02 || off(d) > 0.02) return 0;
    auto along = [&](Point p) { return (p.x - a.x) * ux + (p.y - a.y) * uy; };
    return std::max(0.0, std::min(l, std::max(along(c), along(d))) - std::max(0.0, std::min(along(c), along(d))));
}

bool onEdge(const Box& b, Point p) {
    const bool inside = p.x >= b.left - kEps && p.x <= b.right + kEps && p.y >= b.bottom - kEps && p.y <= b.top + kEps;
    return inside && (std::abs(p.x - b.left) < kEps || std::abs(p.x - b.right) < kEps || std::abs(p.y - b.bottom) < kEps ||
                      std::abs(p.y - b.top) < kEps);
}

// Two shapes with a wall of shapes between them, and shapes above and below the wall's gaps.
std::vector<Box> walledBoxes() {
    std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({12, 0.5}, 2, 1)};
    for (int k = -3; k <= 3; ++k) boxes.push_back(Box::around({6, k * 1.3}, 1.5, 1));
    boxes.push_back(Box::around({3, 2}, 1, 0.6));
    boxes.push_back(Box::around({9, -2}, 1, 0.6));
    return boxes;
}

struct Case {
    std::string name;
    GridMoves moves;
};

class GridRouterTest : public ::testing::TestWithParam<Case> {};

TEST_P(GridRouterTest, RoutesKeepOutOfForeignShapesAndOffEachOther) {
    const std::vector<Box> boxes = walledBoxes();
    // Three connectors between the same two shapes, one back the other way, and one across the wall.
    const std::vector<GridLink> links{{0, 1}, {0, 1}, {1, 0}, {0, 1}, {2, 8}};
    const auto routes = routeOnGrid(boxes, links, GetParam().moves);
    ASSERT_EQ(routes.size(), links.size());
    for (std::size_t k = 0; k < routes.size(); ++k) {
        SCOPED_TRACE("route " + std::to_string(k));
        const auto& r = routes[k];
        ASSERT_GE(r.size(), 2u);
        EXPECT_TRUE(onEdge(boxes[links[k].from], r.front()));
        EXPECT_TRUE(onEdge(boxes[links[k].to], r.back()));
        for (std::size_t i = 1; i < r.size(); ++i) {
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                if (static_cast<int>(b) == links[k].from || static_cast<int>(b) == links[k].to) continue;
                EXPECT_FALSE(entersBox(r[i - 1], r[i], boxes[b])) << "box " << b << " segment " << i;
            }
            // Nor back into its own shapes.
            EXPECT_FALSE(entersBox(r[i - 1], r[i], boxes[links[k].from])) << "segment " << i;
            EXPECT_FALSE(entersBox(r[i - 1], r[i], boxes[links[k].to])) << "segment " << i;
            if (GetParam().moves == GridMoves::RightAngle) {
                EXPECT_TRUE(std::abs(r[i].x - r[i - 1].x) < kEps || std::abs(r[i].y - r[i - 1].y) < kEps) << "segment " << i;
            }
        }
    }
    for (std::size_t k = 0; k < routes.size(); ++k)
        for (std::size_t l = k + 1; l < routes.size(); ++l) {
            double shared = 0;
            for (std::size_t i = 1; i < routes[k].size(); ++i)
                for (std::size_t j = 1; j < routes[l].size(); ++j)
                    shared += sharedLength(routes[k][i - 1], routes[k][i], routes[l][j - 1], routes[l][j]);
            EXPECT_LT(shared, 0.05) << "routes " << k << " and " << l;
            // Every end is a point of its own.
            for (Point p : {routes[k].front(), routes[k].back()})
                for (Point q : {routes[l].front(), routes[l].back()})
                    EXPECT_GT(std::hypot(p.x - q.x, p.y - q.y), 0.05) << "routes " << k << " and " << l;
        }
}

TEST_P(GridRouterTest, ALoopLeavesOnTheRightAndComesBackFromAbove) {
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({5, 0}, 2, 1)};
    const auto routes = routeOnGrid(boxes, {{0, 0}}, GetParam().moves);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_NEAR(routes[0].front().x, boxes[0].right, kEps);
    EXPECT_NEAR(routes[0].back().y, boxes[0].top, kEps);
    EXPECT_GE(routes[0].size(), 4u);
}

TEST_P(GridRouterTest, ARouteWhoseCorridorHasNoWayStillGoesRound) {
    // The gap in the long wall looks open from afar, but a small shape closes it
    // within: the one way round is past the wall's ends, far from the straight one.
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({12, 0}, 2, 1), Box::around({6, 4.4}, 1, 8),
                                 Box::around({6, -4.4}, 1, 8), Box::around({6, 0}, 0.3, 1.2)};
    const auto routes = routeOnGrid(boxes, {{0, 1}}, GetParam().moves);
    ASSERT_EQ(routes.size(), 1u);
    const auto& r = routes[0];
    EXPECT_TRUE(onEdge(boxes[0], r.front()));
    EXPECT_TRUE(onEdge(boxes[1], r.back()));
    double furthest = 0;
    for (std::size_t i = 1; i < r.size(); ++i) {
        for (std::size_t b = 2; b < boxes.size(); ++b) EXPECT_FALSE(entersBox(r[i - 1], r[i], boxes[b])) << "box " << b;
        furthest = std::max(furthest, std::abs(r[i].y));
    }
    EXPECT_GT(furthest, 8.4);
}

TEST_P(GridRouterTest, ARouteGivenBackAndRoutedAgainFindsItsFirstWayFree) {
    // Routed the other way and then back, the route finds its first way: the
    // second took nothing the first had kept, and gave all it took back.
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({7, 0.6}, 2, 1), Box::around({3.5, 3}, 1, 1),
                                 Box::around({3.5, -2.5}, 1, 1)};
    GridRouter router(boxes, GetParam().moves);
    const auto first = router.routeAll({{0, 1}, {2, 3}});
    const std::vector<Point> other = router.routeOtherWay(0);
    EXPECT_NEAR(other.front().y, boxes[0].top, kEps);
    const std::vector<Point> again = router.routeOtherWay(0);
    ASSERT_EQ(again.size(), first[0].size());
    for (std::size_t k = 0; k < again.size(); ++k) {
        EXPECT_NEAR(again[k].x, first[0][k].x, kEps) << "point " << k;
        EXPECT_NEAR(again[k].y, first[0][k].y, kEps) << "point " << k;
    }
}

TEST_P(GridRouterTest, AStopAskedForDuringALongSearchEndsTheRouting) {
    // The target stands inside a closed wall: every search for a way to it
    // runs until it has nothing more to look at.
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 1),       Box::around({40, 0}, 2, 1),
                                 Box::around({37, 0}, 0.5, 8),    Box::around({43, 0}, 0.5, 8),
                                 Box::around({40, 3.75}, 6.5, 0.5), Box::around({40, -3.75}, 6.5, 0.5)};
    GridRouter router(boxes, GetParam().moves);
    // The first check comes before the route; a stop asked for at the next
    // can only be seen within its searches.
    int checks = 0;
    LayoutWatch watch;
    watch.stopRequested = [&] { return ++checks > 1; };
    bool routed = false;
    EXPECT_THROW(router.routeAll({{0, 1}}, [&](std::size_t, const std::vector<Point>&) { routed = true; }, watch),
                 LayoutStopped);
    EXPECT_FALSE(routed);
    EXPECT_EQ(checks, 2);
}

TEST_P(GridRouterTest, ARouteRoundTheEndOfALongWallSearchesAlongItsWayNotTheGroundBeforeTheWall) {
    // The wall stands between the two shapes and reaches far up and down: the
    // way goes round its end, first away from the target. A search led by
    // the straight distance fills the ground before the wall, cell by cell,
    // before it turns away; the watch is asked once a route, and once every
    // some thousands of steps within a search.
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({12, 0}, 2, 1), Box::around({6, 6}, 1, 60)};
    GridRouter router(boxes, GetParam().moves);
    int checks = 0;
    LayoutWatch watch;
    watch.stopRequested = [&] { return ++checks < 0; };
    const auto routes = router.routeAll({{0, 1}}, {}, watch);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_TRUE(onEdge(boxes[1], routes[0].back()));
    EXPECT_EQ(checks, 1);
}

TEST_P(GridRouterTest, ARouteHemmedInByLabelsRunsUnderThemRatherThanAlongAnotherRoute) {
    // Labels fill the space between the two shapes but for a channel round
    // the first route: the second may not share the channel's line, so it
    // passes under the labels.
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({8, 0}, 2, 1)};
    GridRouter router(boxes, GetParam().moves);
    const auto routes = router.routeAll({{0, 1}, {0, 1}}, [&](std::size_t k, const std::vector<Point>& route) {
        if (k != 0) return;
        const double y = route[route.size() / 2].y;
        router.keepOff(Box{1.3, y + 0.2, 6.7, 4});
        router.keepOff(Box{1.3, -4, 6.7, y - 0.2});
    });
    ASSERT_EQ(routes.size(), 2u);
    double shared = 0;
    for (std::size_t i = 1; i < routes[0].size(); ++i)
        for (std::size_t j = 1; j < routes[1].size(); ++j)
            shared += sharedLength(routes[0][i - 1], routes[0][i], routes[1][j - 1], routes[1][j]);
    EXPECT_LT(shared, 0.05);
}

bool otherLineWithin(const std::vector<std::vector<Point>>& routes, std::size_t own, const Box& box, double reach);

// The length of the route from its point nearest the box's centre to its end.
double alongToEnd(const std::vector<Point>& route, const Box& box) {
    const Point c = box.centre();
    double best = std::numeric_limits<double>::infinity(), along = 0, total = 0;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const Point a = route[i - 1], b = route[i];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        const double t = l > 0 ? std::clamp(((c.x - a.x) * (b.x - a.x) + (c.y - a.y) * (b.y - a.y)) / (l * l), 0.0, 1.0) : 0;
        const double d = std::hypot(a.x + t * (b.x - a.x) - c.x, a.y + t * (b.y - a.y) - c.y);
        if (d < best) best = d, along = total + t * l;
        total += l;
    }
    return total - along;
}

TEST_P(GridRouterTest, OnALargePageARouteEndsWhereItsLabelFindsRoomAtTheArrowhead) {
    // Nine lines pass down 0.4 in apart just left of the member card, routed
    // first: a route straight into the card's left side would leave its label
    // no spot clear of them within four inches of the arrowhead. It comes in
    // from above or below instead, where its label has room beside it.
    std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({10, 0}, 2, 1)};
    std::vector<GridLink> links;
    for (int k = 0; k < 9; ++k) {
        const double x = 5.2 + 0.4 * k;
        boxes.push_back(Box::around({x, 4}, 0.3, 0.3));
        boxes.push_back(Box::around({x, -4}, 0.3, 0.3));
        links.push_back({static_cast<int>(boxes.size()) - 2, static_cast<int>(boxes.size()) - 1});
    }
    const LabelSize size{1.1, 0.5};
    links.push_back({0, 1, size.width, size.height});
    GridRouter router(boxes, GetParam().moves);
    router.keepOffLightly();
    const auto routes = router.routeAll(links);
    const std::size_t own = links.size() - 1;
    LabelPlacer placer(boxes);
    for (std::size_t k = 0; k < routes.size(); ++k) placer.setLine(static_cast<int>(k), routes[k]);
    placer.setOtherLines(OtherLines::Avoid);
    const auto label = placer.place(static_cast<int>(own), routes[own], size);
    ASSERT_TRUE(label);
    EXPECT_FALSE(otherLineWithin(routes, own, *label, 0.13));
    EXPECT_LE(alongToEnd(routes[own], *label), 3.0);
    double length = 0;
    for (std::size_t i = 1; i < routes[own].size(); ++i)
        length += std::hypot(routes[own][i].x - routes[own][i - 1].x, routes[own][i].y - routes[own][i - 1].y);
    EXPECT_LT(length, 8 + 4);
}

TEST_P(GridRouterTest, OnALargePageARouteGoesSomeInchesRoundALabelRatherThanThroughIt) {
    // A tall label kept off lightly stands across the straight way between
    // two cards: going round it below costs some three inches more.
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({8, 0}, 2, 1)};
    const Box label{3.85, -1.5, 4.15, 1.5};
    GridRouter router(boxes, GetParam().moves);
    router.keepOffLightly();
    router.keepOff(label);
    const auto routes = router.routeAll({{0, 1}});
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_FALSE(otherLineWithin(routes, 1, label, 0.1));
}

TEST_P(GridRouterTest, ARouteEntersTheSideOfItsCardTurnedToItsWayRatherThanHookRoundTheCard) {
    // The style asks for ends above or below the member, a flat card, but a
    // label kept off fills the room under it. Round the card into its top
    // costs fewer cells than a side the style does not ask for, but it runs
    // up past the card and hooks back down into it.
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 0.5), Box::around({0.5, -8}, 2, 1)};
    GridRouter router(boxes, GetParam().moves, GridEnds::AcrossThenUpDown);
    router.keepOff({-1.6, -1.2, 1.6, -0.33});
    const auto routes = router.routeAll({{1, 0}});
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_GT(routes[0].back().y, boxes[0].bottom + kEps);
    EXPECT_LT(routes[0].back().y, boxes[0].top - kEps);
}

// About what an arrowhead covers of its route's end: the last 0.12 in, 0.04 in either side.
Box arrowheadOf(const std::vector<Point>& route) {
    const Point tip = route.back(), before = route[route.size() - 2];
    const double l = std::hypot(tip.x - before.x, tip.y - before.y), t = std::min(1.0, 0.12 / l);
    const Point back{tip.x + (before.x - tip.x) * t, tip.y + (before.y - tip.y) * t};
    constexpr double kSide = 0.04;
    return {std::min(tip.x, back.x) - kSide, std::min(tip.y, back.y) - kSide, std::max(tip.x, back.x) + kSide, std::max(tip.y, back.y) + kSide};
}

TEST_P(GridRouterTest, NoLineRunsThroughAnotherRoutesArrowhead) {
    // Two cards side by side with a gap of two columns of cells between
    // them, each column beside one card and as near it as an arrowhead is
    // long; a connector crosses the gap from one card to the other. A route
    // from below the gap to above it passes one of the columns, through
    // one end of that connector: never through the end with the arrowhead,
    // whether the route comes before the arrowhead or after it.
    const Box left{-3, -0.5, -1.2, 0.5}, right{-0.8, -0.5, 1.2, 0.5}, wideLeft{-7, -0.5, -1.2, 0.5};
    struct Row {
        const char* name;
        bool routeFirst;  // the route through the gap is the shorter: it is found first
        bool leftward;    // the connector's arrow points at the left card
    };
    for (const Row& row : {Row{"arrowhead first, pointing right", false, false}, Row{"arrowhead first, pointing left", false, true},
                           Row{"line first, arrowhead pointing right", true, false}, Row{"line first, arrowhead pointing left", true, true}}) {
        SCOPED_TRACE(row.name);
        const double far = row.routeFirst ? 1.5 : 5;
        const std::vector<Box> boxes{row.routeFirst ? wideLeft : left, right, Box::around({-1, -far}, 1, 0.6), Box::around({-1, far}, 1, 0.6)};
        GridRouter router(boxes, GetParam().moves);
        const auto routes = router.routeAll({{row.leftward ? 1 : 0, row.leftward ? 0 : 1}, {2, 3}});
        ASSERT_EQ(routes.size(), 2u);
        ASSERT_GE(routes[0].size(), 2u);
        const Box arrowhead = arrowheadOf(routes[0]);
        for (std::size_t i = 1; i < routes[1].size(); ++i) EXPECT_FALSE(entersBox(routes[1][i - 1], routes[1][i], arrowhead));
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, GridRouterTest,
                         ::testing::Values(Case{"RightAngle", GridMoves::RightAngle}, Case{"Straight", GridMoves::Straight}),
                         [](const auto& info) { return info.param.name; });

// A grid of 10 x 6 blocks, free but where `covered` says.
RoutingCorridor blocksOf(int nx, int ny, const std::function<bool(int i, int j)>& covered) {
    RoutingCorridor corridor(nx, ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            if (!covered(i, j)) corridor.addFree(i, j);
    return corridor;
}

// The room of a block, all six figures at once, from one that tells them one by one.
RoutingCorridor::Room roomFrom(std::function<int(int bi, int bj, int d)> each) {
    return [each](int bi, int bj, RoutingCorridor::Rooms& room) {
        for (int d = 0; d < RoutingCorridor::kThrough + 2; ++d) room[d] = static_cast<std::int8_t>(each(bi, bj, d));
    };
}

TEST(RoutingCorridorTest, TheWayCrossesASideOnlyWhereItHasRoomAndMarksTheBlocksRoundIt) {
    constexpr int kSide = RoutingCorridor::kSide;
    RoutingCorridor corridor = blocksOf(10 * kSide, 6 * kSide, [](int, int) { return false; });
    // Between block columns 4 and 5 lines cross only in the top row of blocks: the way goes up to it and back.
    auto room = [](int bi, int bj, int d) {
        const bool wall = (bi == 4 && d == 0) || (bi == 5 && d == 2);
        return wall && bj != 5 ? 0 : kSide;
    };
    const int row = 2 * kSide + 3;
    ASSERT_TRUE(corridor.findWay({row * 10 * kSide + 2}, {row * 10 * kSide + 10 * kSide - 3}, false, 0, roomFrom(room)));
    corridor.mark(0);
    for (int bj = 3; bj < 6; ++bj) EXPECT_TRUE(corridor.inside(4 * kSide + 1, bj * kSide) && corridor.inside(5 * kSide + 1, bj * kSide)) << bj;
    EXPECT_FALSE(corridor.inside(3 * kSide, 5 * kSide) || corridor.inside(6 * kSide, 5 * kSide));
    EXPECT_TRUE(corridor.inside(1, row));
    // With room everywhere the way runs straight; widened by one block, the rows beside it are in too, not two away.
    RoutingCorridor open = blocksOf(10 * kSide, 6 * kSide, [](int, int) { return false; });
    ASSERT_TRUE(open.findWay({row * 10 * kSide + 2}, {row * 10 * kSide + 10 * kSide - 3}, false, 0,
                             roomFrom([](int, int, int) { return kSide; })));
    open.mark(1);
    for (int bi = 0; bi < 10; ++bi) {
        EXPECT_TRUE(open.inside(bi * kSide, 1 * kSide) && open.inside(bi * kSide, 3 * kSide)) << bi;
        EXPECT_FALSE(open.inside(bi * kSide, 0) || open.inside(bi * kSide, 4 * kSide)) << bi;
    }
    // Room that a route took is asked again once the corridor is told so.
    corridor.forget(4 * kSide + 1, 2 * kSide);
    corridor.forget(5 * kSide + 1, 2 * kSide);
    ASSERT_TRUE(corridor.findWay({row * 10 * kSide + 2}, {row * 10 * kSide + 10 * kSide - 3}, false, 0,
                                 roomFrom([](int, int, int) { return kSide; })));
    corridor.mark(0);
    EXPECT_FALSE(corridor.inside(4 * kSide + 1, 5 * kSide));
    // A cell on the side two blocks share: the room of both is asked again.
    RoutingCorridor walled = blocksOf(10 * kSide, 6 * kSide, [](int, int) { return false; });
    ASSERT_TRUE(walled.findWay({row * 10 * kSide + 2}, {row * 10 * kSide + 10 * kSide - 3}, false, 0, roomFrom(room)));
    walled.forget(5 * kSide, row);
    ASSERT_TRUE(walled.findWay({row * 10 * kSide + 2}, {row * 10 * kSide + 10 * kSide - 3}, false, 0,
                               roomFrom([](int, int, int) { return kSide; })));
    walled.mark(0);
    EXPECT_FALSE(walled.inside(4 * kSide + 1, 5 * kSide) || walled.inside(4 * kSide + 1, 3 * kSide));
}

TEST(RoutingCorridorTest, TheWayPassesABlockOnlyWhereItHasRoomWithinAndTellsWhenThereIsNone) {
    constexpr int kSide = RoutingCorridor::kSide;
    RoutingCorridor corridor = blocksOf(10 * kSide, 6 * kSide, [](int, int) { return false; });
    const int row = 2 * kSide + 3;
    const int from = row * 10 * kSide + 2, to = row * 10 * kSide + 10 * kSide - 3;
    // Every side has room, but the blocks of column 5 have none within to pass across, but in the top row.
    auto narrowWithin = [](int top) {
        return [top](int bi, int bj, int d) { return bi == 5 && bj < top && d == RoutingCorridor::kThrough ? 0 : kSide; };
    };
    ASSERT_TRUE(corridor.findWay({from}, {to}, false, 0, roomFrom(narrowWithin(5))));
    corridor.mark(0);
    EXPECT_TRUE(corridor.inside(5 * kSide + 1, 5 * kSide + 1));
    EXPECT_FALSE(corridor.inside(5 * kSide + 1, row));
    EXPECT_FALSE(corridor.wayIsCrowded());
    // No room within anywhere in the column: the way goes straight through, and says it found no room.
    RoutingCorridor shut = blocksOf(10 * kSide, 6 * kSide, [](int, int) { return false; });
    ASSERT_TRUE(shut.findWay({from}, {to}, false, 0, roomFrom(narrowWithin(6))));
    EXPECT_TRUE(shut.wayIsCrowded());
    // Where the way starts or ends, the room within is not asked: the route leaves or reaches its shape there.
    ASSERT_TRUE(shut.findWay({from}, {row * 10 * kSide + 5 * kSide + 2}, false, 0, roomFrom(narrowWithin(6))));
    EXPECT_FALSE(shut.wayIsCrowded());
}

TEST(RoutingCorridorTest, BlocksCoveredWhollyByShapesAreNeverPassed) {
    constexpr int kSide = RoutingCorridor::kSide;
    const RoutingCorridor::Room anyRoom = roomFrom([](int, int, int) { return kSide; });
    // A column of covered blocks with one free cell at the top: the way goes through that block.
    RoutingCorridor gap = blocksOf(10 * kSide, 6 * kSide, [](int i, int j) { return i / kSide == 5 && j != 6 * kSide - 1; });
    ASSERT_TRUE(gap.findWay({2}, {10 * kSide - 3}, true, 0, anyRoom));
    gap.mark(0);
    EXPECT_TRUE(gap.inside(5 * kSide, 6 * kSide - 1));
    EXPECT_FALSE(gap.inside(5 * kSide, 0));
    // Covered wholly: no way.
    RoutingCorridor wall = blocksOf(10 * kSide, 6 * kSide, [](int i, int) { return i / kSide == 5; });
    EXPECT_FALSE(wall.findWay({2}, {10 * kSide - 3}, true, 0, anyRoom));
}

TEST(RoutingCorridorTest, ALongWayFindsTheOnlyGapFarOffTheStraightLine) {
    // 48 x 32 blocks; between block columns 23 and 24 lines cross only in row 29, seven rows
    // above the ends: a way first found over larger blocks must still lead the search there.
    constexpr int kSide = RoutingCorridor::kSide, wide = 48, high = 32;
    auto wall = [](int bi, int bj, int d) {
        const bool side = (bi == 23 && d == 0) || (bi == 24 && d == 2);
        return side && bj != 29 ? 0 : kSide;
    };
    const int row = 22 * kSide + 4, from = row * wide * kSide + 2, to = row * wide * kSide + wide * kSide - 3;
    for (const bool diagonals : {false, true}) {
        SCOPED_TRACE(diagonals);
        RoutingCorridor corridor = blocksOf(wide * kSide, high * kSide, [](int, int) { return false; });
        ASSERT_TRUE(corridor.findWay({from}, {to}, diagonals, 0, roomFrom(wall)));
        EXPECT_FALSE(corridor.wayIsCrowded());
        corridor.mark(0);
        EXPECT_TRUE(corridor.inside(23 * kSide + 1, 29 * kSide + 1));
        for (const int bj : {3, 15, 31}) EXPECT_FALSE(corridor.inside(23 * kSide + 1, bj * kSide + 1)) << bj;
        // With room everywhere the way runs straight along the row of its ends.
        RoutingCorridor open = blocksOf(wide * kSide, high * kSide, [](int, int) { return false; });
        ASSERT_TRUE(open.findWay({from}, {to}, diagonals, 0, roomFrom([](int, int, int) { return kSide; })));
        open.mark(0);
        for (int bi = 0; bi < wide; bi += 5) EXPECT_TRUE(open.inside(bi * kSide + 1, row)) << bi;
        EXPECT_FALSE(open.inside(24 * kSide + 1, 29 * kSide + 1));
    }
}

TEST(RoutingCorridorTest, StepsToTheEndFollowTheCorridorRoundAWall) {
    constexpr int kSide = RoutingCorridor::kSide, wide = 12, high = 8;
    const RoutingCorridor::Room anyRoom = roomFrom([](int, int, int) { return kSide; });
    const int row = kSide + 3, from = row * wide * kSide + 2 * kSide + 2, to = row * wide * kSide + 8 * kSide + 5;
    // Open ground: the count is the steps across to the end's block, and 0 in it.
    RoutingCorridor open = blocksOf(wide * kSide, high * kSide, [](int, int) { return false; });
    ASSERT_TRUE(open.findWay({from}, {to}, false, 0, anyRoom));
    open.mark(1);
    open.measureToEnds();
    EXPECT_EQ(open.stepsToEnd(3 * kSide + 2, row), 8 * kSide - (3 * kSide + 2));
    EXPECT_EQ(open.stepsToEnd(7 * kSide + 7, row + 1), 1);
    EXPECT_EQ(open.stepsToEnd(8 * kSide + 1, row), 0);
    // A wall of shapes in block column 5 up to row 5: the way goes over it, and
    // the count beside the wall is the way round, not the few blocks through it.
    RoutingCorridor walled = blocksOf(wide * kSide, high * kSide, [](int i, int j) { return i / kSide == 5 && j < 6 * kSide; });
    ASSERT_TRUE(walled.findWay({from}, {to}, false, 0, anyRoom));
    walled.mark(1);
    walled.measureToEnds();
    ASSERT_TRUE(walled.inside(4 * kSide + 6, row));
    // Up 5 blocks, across 2, down 5, and across to the end's block.
    EXPECT_GE(walled.stepsToEnd(4 * kSide + 6, row), 13 * kSide);
    EXPECT_EQ(walled.stepsToEnd(8 * kSide + 1, row), 0);
    // Blocks out of the corridor, or that a way within it cannot reach, tell nothing.
    EXPECT_EQ(walled.stepsToEnd(0, high * kSide - 1), 0);
}

TEST(FreeStepsTest, ABlocksRoomCountsItsFreeStepsBySideAndWhereItIsNarrowest) {
    constexpr int kSide = RoutingCorridor::kSide;
    // Two blocks across and two up, the last cut short by the grid's edge: 4 cells wide, 2 high.
    FreeSteps steps(kSide + 4, kSide + 2);
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) steps.set(i, j, 0, !(i == 3 && j < 5));  // across: 3 free from column 3
    steps.set(0, 2, 2, true);
    steps.set(0, 5, 2, true);
    steps.set(1, 0, 3, true);
    for (int i = 0; i < kSide; ++i) steps.set(i, kSide - 1, 1, i % 2 == 0);  // up only out of the top row
    RoutingCorridor::Rooms room{};
    steps.roomOf(0, 0, true, room);
    EXPECT_EQ(room, (RoutingCorridor::Rooms{kSide, kSide / 2, 2, 1, 3, 0}));
    // Where the room through is not asked, it is a block's width; a step given back counts again.
    steps.set(3, 0, 0, true);
    steps.set(kSide - 1, 0, 0, false);
    steps.roomOf(0, 0, false, room);
    EXPECT_EQ(room, (RoutingCorridor::Rooms{kSide - 1, kSide / 2, 2, 1, kSide, kSide}));
    // The cut block: only the gaps between its own columns and rows count.
    for (int j = kSide; j < kSide + 2; ++j)
        for (int i = kSide; i < kSide + 3; ++i) steps.set(i, j, 0, true);
    steps.set(kSide, kSide, 1, true);
    steps.set(kSide + 1, kSide, 1, true);
    steps.roomOf(1, 1, true, room);
    EXPECT_EQ(room, (RoutingCorridor::Rooms{0, 0, 0, 0, 2, 2}));
}

TEST(FreeStepsTest, StepsBetweenFreeCellsAreThoseSetOneByOne) {
    constexpr int kSide = RoutingCorridor::kSide;
    // Three blocks across and two up, the last of each cut short; free cells in a scattered pattern.
    const int nx = 2 * kSide + 3, ny = kSide + 5, bx = 3, by = 2;
    auto isFree = [](int i, int j) { return (i * 7 + j * 13 + i * j) % 5 != 0; };
    std::vector<std::uint64_t> freeCells(bx * by);
    FreeSteps oneByOne(nx, ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            if (!isFree(i, j)) continue;
            freeCells[(j / kSide) * bx + i / kSide] |= std::uint64_t{1} << ((j % kSide) * kSide + i % kSide);
            for (int d = 0; d < 4; ++d) {
                const int ni = i + (d == 0) - (d == 2), nj = j + (d == 1) - (d == 3);
                if (ni >= 0 && nj >= 0 && ni < nx && nj < ny && isFree(ni, nj)) oneByOne.set(i, j, d, true);
            }
        }
    FreeSteps together(nx, ny);
    together.stepsBetween(freeCells);
    for (int bj = 0; bj < by; ++bj)
        for (int bi = 0; bi < bx; ++bi) {
            RoutingCorridor::Rooms expected{}, room{};
            oneByOne.roomOf(bi, bj, true, expected);
            together.roomOf(bi, bj, true, room);
            EXPECT_EQ(room, expected) << bi << ", " << bj;
        }
}

TEST(GridRouterStraightTest, StraightRoutesCutTheCornersTheyCanSeePast) {
    // Nothing between: one slanted line from edge to edge but for the short stubs at the ends.
    const std::vector<Box> boxes{Box::around({0, 0}, 2, 1), Box::around({8, 5}, 2, 1)};
    const auto routes = routeOnGrid(boxes, {{0, 1}}, GridMoves::Straight);
    EXPECT_LE(routes[0].size(), 4u);
}

// Length of the route outside the box and nearer it than `near`, sampled
// every hundredth of an inch.
double lengthBeside(const std::vector<Point>& route, const Box& box, double near) {
    constexpr double kStep = 0.01;
    double beside = 0;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const Point a = route[i - 1], b = route[i];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        for (double s = kStep / 2; s < l; s += kStep) {
            const Point p{a.x + (b.x - a.x) * s / l, a.y + (b.y - a.y) * s / l};
            const double off = std::hypot(std::max({box.left - p.x, 0.0, p.x - box.right}), std::max({box.bottom - p.y, 0.0, p.y - box.top}));
            if (off > 0 && off < near) beside += kStep;
        }
    }
    return beside;
}

TEST(GridRouterStraightTest, ACutCornerDoesNotRunAlongTheRoutesOwnCard) {
    // A label kept off above the owner sends its route out by the right side
    // and up past the label to a wide member. Cut straight from its port to
    // where it clears the label, the line would climb the side no further
    // off it than the port, past the side's other ports, and read as
    // leaving the card at its corner. Turned away at the port, it is off
    // the port's line within a few hundredths of an inch.
    const std::vector<Box> boxes{Box::around({0, 0}, 1.3, 1.2), Box::around({-0.15, 5.5}, 4.8, 0.5)};
    GridRouter router(boxes, GridMoves::Straight);
    router.keepOff({-0.7, 0.62, 0.7, 1.0});
    const auto routes = router.routeAll({{0, 1}});
    ASSERT_EQ(routes.size(), 1u);
    const std::vector<Point>& route = routes[0];
    ASSERT_GE(route.size(), 3u);
    EXPECT_NEAR(route[0].x, boxes[0].right, kEps) << "leaves by the right side";
    // From the port on, within 0.05 in more than the port's own distance.
    const Point port = route[1];
    EXPECT_LT(lengthBeside({route.begin() + 1, route.end()}, boxes[0], port.x - boxes[0].right + 0.05), 0.15);
}

// Length of the first line that runs within 15 degrees of a segment of the
// second and closer to it than 0.07 in, sampled every hundredth of an inch.
double closeAlongside(const std::vector<Point>& line, const std::vector<Point>& other) {
    constexpr double kStep = 0.01, kClose = 0.07, kWithin = 0.2588;
    double close = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Point a = line[i - 1], b = line[i];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        if (l < kEps) continue;
        for (double s = kStep / 2; s < l; s += kStep) {
            const Point p{a.x + (b.x - a.x) * s / l, a.y + (b.y - a.y) * s / l};
            for (std::size_t j = 1; j < other.size(); ++j) {
                const Point c = other[j - 1], d = other[j];
                const double m = std::hypot(d.x - c.x, d.y - c.y);
                if (m < kEps || std::abs((b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x)) / (l * m) > kWithin) continue;
                const double f = std::clamp(((p.x - c.x) * (d.x - c.x) + (p.y - c.y) * (d.y - c.y)) / (m * m), 0.0, 1.0);
                if (std::hypot(c.x + f * (d.x - c.x) - p.x, c.y + f * (d.y - c.y) - p.y) < kClose) {
                    close += kStep;
                    break;
                }
            }
        }
    }
    return close;
}

TEST(GridRouterStraightTest, StraightRoutesCrossingAtAShallowAngleDoNotRunCloseAlongEachOther) {
    // The second line would cross the first at 13 degrees, running within
    // 0.07 in of it for more than half an inch.
    const std::vector<Box> boxes{Box::around({0, 0}, 1, 0.6), Box::around({20, 0}, 1, 0.6), Box::around({0, -2.3}, 1, 0.6),
                                 Box::around({20, 2.3}, 1, 0.6)};
    const auto routes = routeOnGrid(boxes, {{0, 1}, {2, 3}}, GridMoves::Straight);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_LT(closeAlongside(routes[1], routes[0]), 0.25);
}

// Corners of the route where two short slanted legs meet at a right angle
// or sharper: the teeth of a saw that runs along something.
int sawTeeth(const std::vector<Point>& route) {
    constexpr double kShort = 0.6;
    auto slanted = [](double dx, double dy, double l) { return std::abs(dx) > 0.2 * l && std::abs(dy) > 0.2 * l; };
    int teeth = 0;
    for (std::size_t k = 2; k < route.size(); ++k) {
        const double ax = route[k - 1].x - route[k - 2].x, ay = route[k - 1].y - route[k - 2].y;
        const double bx = route[k].x - route[k - 1].x, by = route[k].y - route[k - 1].y;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la < kEps || lb < kEps || la > kShort || lb > kShort || !slanted(ax, ay, la) || !slanted(bx, by, lb)) continue;
        if ((ax * bx + ay * by) / (la * lb) < 0.01) ++teeth;
    }
    return teeth;
}

TEST(GridRouterStraightTest, RoutesAmongShallowLinesRunStraightNotInASawTooth) {
    // A bundle of lines of a shallow slope between two tall cards, then a
    // route between two small cards beyond them whose way runs along the
    // bundle: no step across the bundle's cells may run along it, and steps
    // turning from one diagonal to the other would weave along it unseen.
    struct Bundle {
        double slope;
        int lines;
        double fromY, toY;  // of the small cards, against the tall ones
    };
    for (const Bundle& c : {Bundle{0.15, 6, 0, 0}, Bundle{0.2, 8, 0.5, -0.5}}) {
        const std::vector<Box> boxes{Box::around({0, 0}, 1, 2), Box::around({20, 20 * c.slope}, 1, 2),
                                     Box::around({-4, c.fromY}, 1, 0.6), Box::around({24, 20 * c.slope + c.toY}, 1, 0.6)};
        std::vector<GridLink> links(static_cast<std::size_t>(c.lines), GridLink{0, 1});
        links.push_back({2, 3});
        const auto routes = routeOnGrid(boxes, links, GridMoves::Straight);
        for (std::size_t k = 0; k < routes.size(); ++k) EXPECT_EQ(sawTeeth(routes[k]), 0) << "slope " << c.slope << ", route " << k;
    }
}

// Each label with a size has its size, overlaps no box and no other label, and lies within 0.1 in of its line.
void expectLabelsBesideTheirLines(const std::vector<Box>& boxes, const std::vector<std::vector<Point>>& routes,
                                  const std::vector<LabelSize>& sizes, const std::vector<std::optional<Box>>& labels) {
    ASSERT_EQ(labels.size(), routes.size());
    for (std::size_t k = 0; k < routes.size(); ++k) {
        SCOPED_TRACE("label " + std::to_string(k));
        if (sizes[k].width <= 0) {
            EXPECT_FALSE(labels[k].has_value());
            continue;
        }
        ASSERT_TRUE(labels[k].has_value());
        const Box& l = *labels[k];
        EXPECT_NEAR(l.width(), sizes[k].width, kEps);
        EXPECT_NEAR(l.height(), sizes[k].height, kEps);
        for (const Box& b : boxes) EXPECT_FALSE(l.overlaps(b));
        for (std::size_t j = 0; j < k; ++j)
            if (labels[j]) {
                EXPECT_FALSE(l.overlaps(*labels[j]));
            }
        // Within 0.1 in of its line: the line passes through the label grown by that much.
        const Box reach{l.left - 0.1, l.bottom - 0.1, l.right + 0.1, l.top + 0.1};
        bool near = false;
        for (std::size_t i = 1; i < routes[k].size(); ++i) near = near || entersBox(routes[k][i - 1], routes[k][i], reach);
        EXPECT_TRUE(near);
    }
}

TEST(LabelPlacementTest, LabelsTouchTheirLineAndOverlapNoShapeOrOtherLabel) {
    const std::vector<Box> boxes = walledBoxes();
    const std::vector<GridLink> links{{0, 1}, {0, 1}, {1, 0}, {2, 8}};
    const auto routes = routeOnGrid(boxes, links, GridMoves::RightAngle);
    const std::vector<LabelSize> sizes{{1.2, 0.3}, {1.2, 0.3}, {0.8, 0.4}, {0, 0}};
    expectLabelsBesideTheirLines(boxes, routes, sizes, placeLabels(boxes, routes, sizes));
}

TEST(LabelPlacementTest, ALabelWithRoomOnlyWhereAnotherSitsMovesThatOneAside) {
    // The first label takes the spot above the middle of its long line; the
    // second line is short, with a shape over it, so its label only fits below
    // it, where the first label sits. The first one moves to make room.
    const std::vector<Box> boxes{{0, 0.55, 6, 2}};
    const std::vector<std::vector<Point>> routes{{{0, 0}, {6, 0}}, {{2.5, 0.5}, {3.5, 0.5}}};
    const std::vector<LabelSize> sizes{{1.0, 0.4}, {1.0, 0.2}};
    expectLabelsBesideTheirLines(boxes, routes, sizes, placeLabels(boxes, routes, sizes));
}

TEST(LabelPlacementTest, ALabelWithNoFreeSpotStillKeepsOffTheShapes) {
    // A shape over the whole line and labels taken all along below
    // it: the label that finds no free spot goes over a label, not the shape.
    const std::vector<Box> boxes{{-1.5, 0.05, 5.5, 2}};
    const std::vector<Point> route{{0, 0}, {4, 0}};
    LabelPlacer placer(boxes);
    for (int k = 1; k <= 7; ++k) placer.placeAt(k, route, {k - 2.5, -0.4, k - 1.55, -0.03});
    const LabelSize size{1.0, 0.3};
    ASSERT_FALSE(placer.place(0, route, size));
    const Box label = placer.placeAnyway(0, route, size);
    EXPECT_FALSE(label.overlaps(boxes[0]));
    const Box reach{label.left - 0.1, label.bottom - 0.1, label.right + 0.1, label.top + 0.1};
    EXPECT_TRUE(entersBox(route[0], route[1], reach));
}

// Whether a line of `routes` other than route `own` comes within `reach` of the box.
// How near the segment comes to the box: 0 through it, else at an end of the segment or a corner of the box.
double boxSegmentDistance(const Box& box, Point a, Point b) {
    if (entersBox(a, b, box)) return 0;
    auto toSegment = [&](Point p) {
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
        return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
    };
    auto toBox = [&](Point p) {
        return std::hypot(std::max({0.0, box.left - p.x, p.x - box.right}), std::max({0.0, box.bottom - p.y, p.y - box.top}));
    };
    return std::min({toBox(a), toBox(b), toSegment({box.left, box.bottom}), toSegment({box.right, box.bottom}),
                     toSegment({box.right, box.top}), toSegment({box.left, box.top})});
}

bool otherLineWithin(const std::vector<std::vector<Point>>& routes, std::size_t own, const Box& box, double reach) {
    for (std::size_t k = 0; k < routes.size(); ++k)
        for (std::size_t i = 1; k != own && i < routes[k].size(); ++i)
            if (boxSegmentDistance(box, routes[k][i - 1], routes[k][i]) < reach - kEps) return true;
    return false;
}

TEST(LabelPlacementTest, ALabelsOwnLineNeverRunsThroughIt) {
    // Lines that bend just before their member's card at x 12, with a shape
    // over the room above the last piece: the spot below that piece, nearest
    // the arrowhead, lies across the bend, and a name there reads struck out.
    struct Row {
        const char* name;
        std::vector<Point> route;
    };
    const std::vector<Row> rows{
        {"a step up 0.6 in before the card", {{0, 0}, {11.4, 0}, {11.4, 0.4}, {12, 0.4}}},
        {"a step down 0.6 in before the card", {{0, 1}, {11.4, 1}, {11.4, 0.4}, {12, 0.4}}},
        {"a rounded turn", {{11.0, -3}, {11.0, -0.2}, {11.1, 0.15}, {11.35, 0.35}, {11.7, 0.4}, {12, 0.4}}},
    };
    const std::vector<Box> boxes{{12, -1, 14, 2}, {9, 0.45, 12, 3}};
    for (const Row& row : rows) {
        LabelPlacer placer(boxes);
        placer.setLine(0, row.route);
        const std::optional<Box> label = placer.place(0, row.route, {1.0, 0.6});
        ASSERT_TRUE(label) << row.name;
        const Box inside{label->left + 0.01, label->bottom + 0.01, label->right - 0.01, label->top - 0.01};
        for (std::size_t i = 1; i < row.route.size(); ++i)
            EXPECT_FALSE(entersBox(row.route[i - 1], row.route[i], inside)) << row.name << ", piece " << i;
        EXPECT_FALSE(label->overlaps(boxes[0]) || label->overlaps(boxes[1])) << row.name;
    }
}

TEST(LabelPlacementTest, ANameAtACardsCornerKeepsOffTheLeadersOfTheCalloutsBesideIt) {
    // A card 2.03 in wide with two 2-in callouts in a column right of it,
    // 0.1 in off, their leaders from the middles of their left sides across
    // that gap to the card's right side. A line comes into the card's top or
    // bottom an inch from its left side; its name, 1.05 in wide, right of the
    // line would reach 0.05 in into the gap, where a leader runs through it.
    const Box card{10, 0, 12.03, 1};
    const Box upper{12.13, 0.55, 14.13, 2.55}, lower{12.13, -1.55, 14.13, 0.45};
    const std::vector<Box> boxes{card, upper, lower};
    const std::vector<Leader> leaders{{leaderStart(upper, card), leaderEndBeside(card, upper)},
                                      {leaderStart(lower, card), leaderEndBeside(card, lower)}};
    struct Row {
        const char* name;
        std::vector<Point> route;
        bool placedBefore;  // by another layout, right of the line at the card, and moved from there
    };
    const std::vector<Row> rows{
        {"into the top", {{11, 6}, {11, 1}}, false},
        {"into the bottom", {{11, -5}, {11, 0}}, false},
        {"into the top, placed before across a leader", {{11, 6}, {11, 1}}, true},
        {"into the bottom, placed before across a leader", {{11, -5}, {11, 0}}, true},
    };
    const LabelSize size{1.05, 0.5};
    for (const Row& row : rows) {
        const bool intoTop = row.route.front().y > card.top;
        std::optional<Box> label;
        if (row.placedBefore) {
            std::vector<std::optional<Box>> labels{intoTop ? Box{11.03, 1.05, 12.08, 1.55} : Box{11.03, -0.55, 12.08, -0.05}};
            moveLabelsTowardTheirArrows(boxes, {row.route}, {row.route}, labels, leaders);
            label = labels[0];
        } else {
            LabelPlacer placer(boxes);
            placer.keepOffLeaders(leaders);
            placer.setLine(0, row.route);
            label = placer.place(0, row.route, size);
        }
        ASSERT_TRUE(label) << row.name;
        for (const Leader& leader : leaders) EXPECT_FALSE(entersBox(leader.from, leader.to, *label)) << row.name;
        for (const Box& b : boxes) EXPECT_FALSE(label->overlaps(b)) << row.name;
        // Still at the arrowhead: beside the line's last inch.
        EXPECT_LT(intoTop ? label->bottom - card.top : card.bottom - label->top, 1.0) << row.name;
        EXPECT_LT(std::abs(label->centre().x - 11), size.width) << row.name;
    }
}

TEST(LabelPlacementTest, ALabelSitsAtItsArrowheadSteppingBackOnlyPastWhatIsInTheWay) {
    // A 20-in line into its member's card at x 20; other lines in the way
    // near that end. The label stays clear of them by 0.1 in and sits as
    // near the arrowhead as that allows, while that is within about four
    // inches; further back, it sits at the arrowhead beside lines that pass
    // close by but not through it.
    struct Row {
        const char* name;
        std::vector<std::vector<Point>> others;
        double rightAtMost, rightAtLeast;  // where the label's right side may lie
        bool clear = true;
    };
    auto besideTheEnd = [](double from, double off) {
        return std::vector<std::vector<Point>>{{{from, off}, {20, off}}, {{from, -off}, {20, -off}}};
    };
    const std::vector<Row> rows{
        {"nothing in the way", {}, 20, 17.5},
        {"lines close beside its last two inches", besideTheEnd(18, 0.2), 17.9, 16.4},
        {"a line across it an inch from the card", {{{19, -3}, {19, 3}}}, 18.9, 17.4},
        {"lines near beside its last three inches", besideTheEnd(17, 0.5), 16.9, 16.0},
        {"lines near beside its last five inches", besideTheEnd(15, 0.5), 20, 18.5, false},
    };
    const std::vector<Box> boxes{{20, -1, 22, 1}};
    for (const Row& row : rows) {
        std::vector<std::vector<Point>> routes{{{0, 0}, {20, 0}}};
        routes.insert(routes.end(), row.others.begin(), row.others.end());
        std::vector<LabelSize> sizes(routes.size(), LabelSize{});
        sizes[0] = {1.0, 0.4};
        const auto labels = placeLabels(boxes, routes, sizes);
        expectLabelsBesideTheirLines(boxes, routes, sizes, labels);
        ASSERT_TRUE(labels[0]) << row.name;
        EXPECT_LE(labels[0]->right, row.rightAtMost + kEps) << row.name;
        EXPECT_GE(labels[0]->right, row.rightAtLeast) << row.name;
        EXPECT_EQ(otherLineWithin(routes, 0, *labels[0], 0.1), !row.clear) << row.name;
    }
}

TEST(LabelPlacementTest, ALabelAnotherLayoutPlacedMovesTowardItsArrowheadOnlyToABetterSpot) {
    // A 30-in line ending at x 30; a label another layout placed on it, and
    // perhaps lines in the way. A far label, or one another line runs
    // through or close by, moves near the arrowhead where that is free; a
    // label clear of other lines does not move beside one to come nearer,
    // but comes as near as it stays clear, when that is an inch or more.
    struct Row {
        const char* name;
        Box was;
        std::vector<std::vector<Point>> others;
        bool moves;
        double rightAtLeast;  // where a label that moves ends up
    };
    const Box far{5, 0.03, 6, 0.33}, near{28, 0.03, 29, 0.33};
    const std::vector<std::vector<Point>> closeBesideTheEnd{{{25, 0.15}, {31, 0.15}}, {{25, -0.15}, {31, -0.15}}};
    const std::vector<Row> rows{
        {"far, nothing in the way", far, {}, true, 28.9},
        {"far and crossed, nothing at the end", far, {{{5.5, -2}, {5.5, 2}}}, true, 28.9},
        {"far and crossed, lines close beside the end", far, {{{5.5, -2}, {5.5, 2}}, closeBesideTheEnd[0], closeBesideTheEnd[1]}, true, 23.4},
        {"far and clear, lines close beside the end", far, closeBesideTheEnd, true, 23.4},
        {"clear, less than an inch from the lines beside the end", {23.3, 0.03, 24.3, 0.33}, closeBesideTheEnd, false, 0},
        {"near and clear", near, {}, false, 0},
        {"near with a line close by, room nearer still", {27, 0.03, 28, 0.33}, {{{27.5, 0.4}, {27.5, 2}}}, true, 28.9},
    };
    for (const Row& row : rows) {
        std::vector<std::vector<Point>> routes{{{0, 0}, {30, 0}}};
        routes.insert(routes.end(), row.others.begin(), row.others.end());
        std::vector<std::optional<Box>> labels(routes.size());
        labels[0] = row.was;
        moveLabelsTowardTheirArrows({}, routes, routes, labels);
        ASSERT_TRUE(labels[0]) << row.name;
        const Box& now = *labels[0];
        if (!row.moves) {
            EXPECT_EQ(now.left, row.was.left) << row.name;
            EXPECT_EQ(now.bottom, row.was.bottom) << row.name;
            continue;
        }
        EXPECT_GE(now.right, row.rightAtLeast) << row.name;
        EXPECT_FALSE(otherLineWithin(routes, 0, now, 0.1)) << row.name;
        std::vector<LabelSize> sizes(routes.size(), LabelSize{});
        sizes[0] = {1.0, 0.3};
        expectLabelsBesideTheirLines({}, routes, sizes, labels);
    }
}

// How far a reader follows the line back from its end to the label: to the
// point of the line nearest the box, of several as near the one nearest the end.
double alongFromArrow(const std::vector<Point>& line, const Box& box) {
    auto away = [&](Point p) { return std::hypot(std::max({0.0, box.left - p.x, p.x - box.right}), std::max({0.0, box.bottom - p.y, p.y - box.top})); };
    double nearest = std::numeric_limits<double>::infinity(), along = 0, walked = 0;
    for (std::size_t k = line.size() - 1; k > 0; --k) {
        const Point a = line[k - 1], b = line[k];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (double t = 0; t <= length; t += 0.005) {
            const double d = away({b.x + (a.x - b.x) * t / length, b.y + (a.y - b.y) * t / length});
            if (d < nearest - 1e-6) {
                nearest = d;
                along = walked + t;
            }
        }
        walked += length;
    }
    return along;
}

TEST(LabelPlacementTest, ANameCountsAsAtItsArrowheadByItsNearestEdgeNotItsMiddle) {
    // A line runs 10 in along, 3.5 in up and 0.2 in into its card's side;
    // other lines leave its name room beside the upright stretch only low
    // down, right of it. Its name, placed 3.2 in from the arrowhead, moves up
    // to within 3 in by its upper edge, though its middle stays more than 3
    // in away.
    const std::vector<Box> cards{{10.2, 3.0, 12.2, 4.0}};
    const std::vector<std::vector<Point>> routes{{{0, 0}, {10, 0}, {10, 3.5}, {10.2, 3.5}},
                                                 {{9.5, 0.05}, {9.5, 6}},
                                                 {{10.6, 1.09}, {10.6, 2.95}}};
    const Box was{10.03, 0.5 - 0.59, 11.17, 0.5};
    ASSERT_GT(alongFromArrow(routes[0], was), 3.0);
    std::vector<std::optional<Box>> labels{was, std::nullopt, std::nullopt};
    moveLabelsTowardTheirArrows(cards, routes, routes, labels);
    ASSERT_TRUE(labels[0]);
    EXPECT_LE(alongFromArrow(routes[0], *labels[0]), 3.0);
    EXPECT_FALSE(otherLineWithin(routes, 0, *labels[0], 0.1));
    std::vector<LabelSize> sizes(routes.size(), LabelSize{});
    sizes[0] = {was.width(), was.height()};
    expectLabelsBesideTheirLines(cards, routes, sizes, labels);
}

TEST(LabelPlacementTest, ANameAnotherLayoutLeftFarFromItsArrowheadTakesTheSpotThereFromANameThatCanGoElsewhere) {
    // The name of the line into the card stands 8 in up it; near its arrow
    // the lines crossing below it leave room above it only where the other
    // line's name stands, which has as good a spot on the far side of its
    // own line. The two names make room for each other; neither ends crossed
    // or beside another line.
    const std::vector<Box> cards{{10, -1, 12, 1}};
    const std::vector<std::vector<Point>> routes{
        {{0, 0}, {10, 0}},      {{3, 0.5}, {9.9, 0.5}},     {{0, -0.2}, {9.9, -0.2}},
        {{8.4, -1}, {8.4, 0.25}}, {{7.2, -1}, {7.2, 0.25}}, {{6.0, -1}, {6.0, 0.25}}};
    std::vector<std::optional<Box>> labels(routes.size());
    labels[0] = Box{1, 0.03, 2, 0.33};
    labels[1] = Box{8.8, 0.17, 9.8, 0.47};
    moveLabelsTowardTheirArrows(cards, routes, routes, labels);
    for (std::size_t k : {0, 1}) {
        ASSERT_TRUE(labels[k]) << k;
        EXPECT_LE(alongFromArrow(routes[k], *labels[k]), 3.0) << k;
        EXPECT_FALSE(otherLineWithin(routes, k, *labels[k], 0.1)) << k;
    }
    std::vector<LabelSize> sizes(routes.size(), LabelSize{});
    sizes[0] = sizes[1] = {1.0, 0.3};
    expectLabelsBesideTheirLines(cards, routes, sizes, labels);
}

TEST(LabelPlacementTest, ALabelLooksForAFreeSpotOnlyWithinAHundredInchesOfItsArrowhead) {
    // Two lines run beside a 400-in line on both sides from its end back to
    // `blocked` inches from it; its label, crossed near its start, moves to
    // the first free spot past them while that lies within a hundred inches
    // of the arrowhead; further off it stays where it was.
    for (const double blocked : {60.0, 150.0}) {
        const std::vector<std::vector<Point>> routes{{{0, 0}, {400, 0}},
                                                     {{400 - blocked, 0.2}, {405, 0.2}},
                                                     {{400 - blocked, -0.2}, {405, -0.2}},
                                                     {{1.5, -2}, {1.5, 2}}};
        const Box was{1, 0.03, 2, 0.33};
        std::vector<std::optional<Box>> labels{was, std::nullopt, std::nullopt, std::nullopt};
        moveLabelsTowardTheirArrows({}, routes, routes, labels);
        ASSERT_TRUE(labels[0]);
        if (blocked < 100) {
            EXPECT_LT(labels[0]->right, 400 - blocked + 0.01) << blocked;
            EXPECT_GT(labels[0]->right, 400 - blocked - 1.5) << blocked;
        } else {
            EXPECT_EQ(labels[0]->left, was.left) << blocked;
            EXPECT_EQ(labels[0]->bottom, was.bottom) << blocked;
        }
    }
}

TEST(LabelPlacementTest, AnyOtherLineThroughALabelIsSeenWhereverItStarts) {
    // Lines of every direction, long and short, through a label far from
    // their ends or beside it, on both sides of the page's origin.
    struct Row {
        const char* name;
        Point from, to;
        bool crosses, near;  // runs through the label; runs through it or within 0.1 in of it
    };
    const std::vector<Row> rows{
        {"up the page from far below", {0.5, -200}, {0.5, 300}, true, true},
        {"across the page from far left", {-300, 0.2}, {200, 0.2}, true, true},
        {"steeply, over many cells", {-19.5, -189.8}, {20.5, 190.2}, true, true},
        {"shallowly, over many cells", {-189.5, -19.8}, {190.5, 20.2}, true, true},
        {"short, inside the label", {0.2, 0.1}, {0.4, 0.3}, true, true},
        {"ending just before it", {0.5, -50}, {0.5, -0.01}, false, true},
        {"along its edge", {-9, 0.4}, {9, 0.4}, false, true},
        {"beside it, up the page", {1.05, -50}, {1.05, 50}, false, true},
        {"a little further beside it", {1.15, -50}, {1.15, 50}, false, false},
        {"ending a little further before it", {0.5, -50}, {0.5, -0.15}, false, false},
    };
    for (const Box& label : {Box{0, 0, 1, 0.4}, Box{-17.3, -33.9, -16.3, -33.5}, Box{41.95, 7.99, 42.95, 8.39}}) {
        for (const Row& row : rows) {
            LabelPlacer placer({});
            const Point shift{label.left, label.bottom};
            placer.setLine(0, {{0, 0}, {1, 0}});
            const std::vector<Point> line{{row.from.x + shift.x, row.from.y + shift.y}, {row.to.x + shift.x, row.to.y + shift.y}};
            placer.setLine(1, line);
            EXPECT_EQ(placer.crossedByOtherLine(0, label), row.crosses) << row.name << " at " << label.left;
            EXPECT_FALSE(placer.crossedByOtherLine(1, label)) << row.name << ": its own line";
            // The line finds the label it runs through or close by among those placed.
            placer.placeAt(0, {{0, 0}, {1, 0}}, label);
            EXPECT_EQ(placer.labelsNear(1, line), row.near ? std::vector<int>{0} : std::vector<int>{}) << row.name;
            EXPECT_TRUE(placer.labelsNear(0, line).empty()) << row.name << ": its own label";
            // A line replaced by another no longer counts.
            placer.setLine(1, {{shift.x + 5, shift.y + 5}, {shift.x + 6, shift.y + 5}});
            EXPECT_FALSE(placer.crossedByOtherLine(0, label)) << row.name << " replaced";
        }
    }
}

TEST(LabelPlacementTest, ALabelFurtherFromItsDrawnLineKeepsOtherLinesAsMuchFurther) {
    // A 10-in line drawn 0.05 in below where it was routed, as beside a
    // rounded corner, with a card below it: its label sits above, 0.08 in
    // from the line as drawn. Another line runs over the last two inches at
    // `above` inches over the label's top. Where that is within 0.1 in of
    // how near the label's own line is, the label steps back past it, still
    // within three inches of the arrowhead, once that is counted; until
    // then it keeps to the arrowhead.
    struct Row {
        double above;
        bool counted, atArrowhead;
    };
    const std::vector<Row> rows{{0.12, true, false}, {0.16, true, false}, {0.25, true, true}, {0.16, false, true}};
    const std::vector<Point> route{{0, 0}, {10, 0}}, drawn{{0, -0.05}, {10, -0.05}};
    const LabelSize size{1.0, 0.3};
    for (const Row& row : rows) {
        LabelPlacer placer({{0, -3, 10, -0.07}});
        placer.setOtherLines(OtherLines::Avoid);
        placer.setLinesAllFound(row.counted);
        placer.setLine(0, drawn);
        const double y = 0.03 + size.height + row.above;
        const std::vector<std::vector<Point>> lines{drawn, {{8, y}, {11, y}}};
        placer.setLine(1, lines[1]);
        const std::optional<Box> label = placer.place(0, route, size, &drawn);
        ASSERT_TRUE(label) << row.above;
        const double own = label->bottom - drawn[0].y;
        EXPECT_LE(own, 0.08 + kEps) << row.above;
        EXPECT_EQ(otherLineWithin(lines, 0, *label, own + 0.1), !row.counted) << row.above;
        EXPECT_EQ(label->right > 9.9, row.atArrowhead) << row.above;
        EXPECT_GT(label->right, 7.0) << row.above;
    }
}

TEST(LabelPlacementTest, ALineOnTheSlantPastALabelsCornerLeavesItClearAsFarOffAsPastItsSide) {
    // A 10-in line into its card at x 10, between cards above and below it
    // that leave room for its 0.9 x 0.3 in label only right at the arrowhead
    // and in a window 3 to 4 in back. Another line comes down at 45 degrees
    // past the top right corner of the spots at the arrowhead. Where it
    // keeps more than 0.14 in off that corner, as a line passing a side must,
    // the label reads as its own line's there and stays at the arrowhead,
    // though the line runs through the box grown 0.14 in every way; nearer,
    // the label takes the window. While lines are still found the
    // clearance is square, and the label takes the window too.
    struct Row {
        double across;  // the diagonal is x + y = across
        bool allFound, atArrowhead;
    };
    const std::vector<Row> rows{{10.52, true, true}, {10.44, true, false}, {10.52, false, false}};
    const std::vector<Box> cards{{10, -1, 12, 0.2}, {0, -3, 10, -0.07}, {0, 0.34, 6, 3}, {7.2, 0.34, 9, 3}};
    const LabelSize size{0.9, 0.3};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.across << (row.allFound ? " once lines are all found" : " while lines are found"));
        const std::vector<std::vector<Point>> lines{{{0, 0}, {10, 0}}, {{row.across - 1.3, 1.3}, {row.across - 0.22, 0.22}}};
        LabelPlacer placer(cards);
        placer.setOtherLines(OtherLines::Avoid);
        placer.setLinesAllFound(row.allFound);
        placer.setLine(0, lines[0]);
        placer.setLine(1, lines[1]);
        const std::optional<Box> label = placer.place(0, lines[0], size);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->right > 9.9, row.atArrowhead);
        if (!row.atArrowhead) {
            EXPECT_GT(label->left, 6.0);
            EXPECT_LT(label->right, 7.2);
            continue;
        }
        EXPECT_FALSE(otherLineWithin(lines, 0, *label, 0.14));
        EXPECT_FALSE(placer.crossedByOtherLine(0, *label));
    }
}

TEST(LabelPlacementTest, ALabelBesideAnotherLineTakesAClearSpotFromALabelThatCanGoElsewhere) {
    // A 10-in line into its card at x 10, with other lines 0.45 in beside it
    // all along, but for a window over it from x 6 to 8.2. Its label sits at
    // the arrowhead, close beside the line above. The only clear spots
    // within three inches are in the window, where the label of a line coming
    // down into the window from above sits beside that line's end. That
    // label moves up its own line, when it can (not with a card over that
    // label and its line), and the first takes the window.
    const std::vector<std::vector<Point>> lines{{{0, 0}, {10, 0}},       {{0, 0.45}, {6, 0.45}}, {{8.2, 0.45}, {10, 0.45}},
                                                {{0, -0.45}, {10, -0.45}}, {{7.6, 5}, {7.6, 0.95}}};
    const Box atArrowhead{8.97, 0.03, 9.97, 0.33}, inWindow{6.57, 0.3, 7.57, 0.9};
    for (const bool hemmedIn : {false, true}) {
        const bool moves = !hemmedIn;
        const char* name = hemmedIn ? "a card over the other label" : "room up the other line";
        LabelPlacer placer(hemmedIn ? std::vector<Box>{{6.0, 0.92, 9.0, 6.0}} : std::vector<Box>{});
        placer.setOtherLines(OtherLines::Avoid);
        for (std::size_t k = 0; k < lines.size(); ++k) placer.setLine(static_cast<int>(k), lines[k]);
        placer.placeAt(4, lines[4], inWindow);
        placer.placeAt(0, lines[0], atArrowhead);
        EXPECT_FALSE(placer.moveToBetterSpot(0)) << name;
        EXPECT_EQ(placer.moveToClearSpotMakingRoom(0), moves) << name;
        const Box label = *placer.boxOf(0), other = *placer.boxOf(4);
        if (!moves) {
            EXPECT_EQ(label.left, atArrowhead.left) << name;
            EXPECT_EQ(other.left, inWindow.left) << name;
            EXPECT_EQ(other.bottom, inWindow.bottom) << name;
            continue;
        }
        EXPECT_GE(label.right, 7.5) << name;
        EXPECT_FALSE(otherLineWithin(lines, 0, label, 0.13)) << name;
        EXPECT_FALSE(otherLineWithin(lines, 4, other, 0.13)) << name;
        EXPECT_LT(other.bottom, 3.0) << name;
        const std::vector<LabelSize> sizes{{1.0, 0.3}, {}, {}, {}, {1.0, 0.6}};
        expectLabelsBesideTheirLines({}, lines, sizes, {label, std::nullopt, std::nullopt, std::nullopt, other});
    }
}

// A path beside a first one, and whether the two meet under the measure looked at.
struct OtherPathRow {
    const char* name;
    std::vector<Point> other;
    bool meet;
};

TEST(LinesAlongOthersTest, OnlyParallelLinesThatShareEnoughOfAStretchMeet) {
    // The first path runs from (0, 0) to (2, 0) in two segments; the second is the other path.
    const std::vector<OtherPathRow> rows{
        {"on the line for half an inch", {{0.5, 0.01}, {1.0, 0.01}}, true},
        {"too far off the line", {{0.5, 0.05}, {1.0, 0.05}}, false},
        {"on the line for too short a stretch", {{0.5, 0.0}, {0.55, 0.0}}, false},
        {"across the line", {{1.5, -1}, {1.5, 1}}, false},
    };
    for (const OtherPathRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto along = PathsAlongOthers({{{0, 0}, {1.2, 0}, {2, 0}}, row.other}, {{0.03, 0.1}}).places(0);
        ASSERT_EQ(along[0].size(), row.meet ? 1u : 0u);
        ASSERT_EQ(along[1].size(), along[0].size());
        if (row.meet) {
            // The middle of the common stretch.
            EXPECT_NEAR(along[0][0].x, 0.75, 0.01);
            EXPECT_NEAR(along[0][0].y, 0.0, 0.01);
        }
    }
    // Segments of one path never meet each other.
    EXPECT_TRUE(PathsAlongOthers({{{0, 0}, {1, 0}, {0.5, 0}}}, {{0.03, 0.1}}).places(0)[0].empty());
}

TEST(LinesAlongOthersTest, LinesAtASlantCountThePartThatComesClose) {
    // Two long lines that cross at a slight slant, or a line whose corners bend
    // towards another, run too close to follow over part of a piece only: that
    // part counts, at most 15 degrees apart; lines further apart only cross.
    // The first path runs from (0, 0) to (3, 0); the second is the other.
    const std::vector<OtherPathRow> rows{
        {"crossing at 5 degrees", {{0.5, -0.1}, {2.5, 0.075}}, true},
        {"crossing at 30 degrees", {{1.0, -0.3}, {1.52, 0.0}, {2.04, 0.3}}, false},
        {"two corners bending within 0.06 in", {{0.3, 0.1}, {0.6, 0.06}, {0.9, 0.1}, {1.5, 0.1}, {1.8, 0.06}, {2.1, 0.1}}, true},
        {"one corner bending within 0.06 in", {{0.3, 0.1}, {0.6, 0.06}, {0.9, 0.1}, {2.1, 0.1}}, false},
        {"beside it 0.1 in off", {{0.3, 0.1}, {2.7, 0.1}}, false},
    };
    for (const OtherPathRow& row : rows) {
        SCOPED_TRACE(row.name);
        PathsAlongOthers lines({{{0, 0}, {1.5, 0}, {3, 0}}, row.other}, {{0.075, 0.25, 0.26}});
        const auto close = lines.places(0);
        EXPECT_EQ(!close[0].empty(), row.meet);
        EXPECT_EQ(!close[1].empty(), row.meet);
        for (Point p : close[0]) EXPECT_LT(std::abs(p.y), 0.075);  // the middles of the parts that come close
    }
}

TEST(LinesAlongOthersTest, ChangedPathsAreMeasuredAgainUnderEachMeasure) {
    // Path 1 runs 0.05 in beside path 0: close, but not on its line.
    PathsAlongOthers lines({{{0, 0}, {2, 0}}, {{0.5, 0.05}, {1.5, 0.05}}, {{0, 3}, {2, 3}}}, {{0.03, 0.1}, {0.075, 0.25}});
    auto count = [&](std::size_t measure) {
        std::vector<std::size_t> counts;
        for (const auto& places : lines.places(measure)) counts.push_back(places.size());
        return counts;
    };
    EXPECT_EQ(count(0), (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_EQ(count(1), (std::vector<std::size_t>{1, 1, 0}));
    // Path 1 moves away and path 2 onto path 0's line, in two pieces.
    lines.change(1, {{0.5, 2}, {1.5, 2}});
    lines.change(2, {{0.2, 0.01}, {0.6, 0.01}, {1.4, 0.01}});
    EXPECT_EQ(count(0), (std::vector<std::size_t>{2, 0, 2}));
    EXPECT_EQ(count(1), (std::vector<std::size_t>{2, 0, 2}));
    const auto places = lines.places(0);
    EXPECT_NEAR(places[0][0].x, 0.4, 1e-9);  // along the lower-numbered path
    EXPECT_NEAR(places[0][1].x, 1.0, 1e-9);
    // Back where it was, path 2 meets nothing again.
    lines.change(2, {{0, 3}, {2, 3}});
    EXPECT_EQ(count(1), (std::vector<std::size_t>{0, 0, 0}));
    // Far off where the paths were at first, slanting, two still meet.
    lines.change(1, {{-40, 50}, {-30, 60}});
    lines.change(2, {{-35, 55.01}, {-20, 70.01}});
    EXPECT_EQ(count(0), (std::vector<std::size_t>{0, 1, 1}));
}

TEST(LinesAlongOthersTest, ChangedPathsMeetAsIfMeasuredAfresh) {
    // Rounded routes along a line and beside one another; their changes keep
    // some pieces, drop others and bring new ones, some twice before a measuring.
    const std::vector<Point> along{{0.5, 1}, {0.5, 0.01}, {5.5, 0.01}, {5.5, 1}}, beside{{1, -1}, {1, -0.05}, {3, -0.05}, {3, -1}};
    std::vector<std::vector<Point>> paths{{{0, 0}, {2, 0}, {4, 0}, {6, 0}}, roundedPath(along), roundedPath(beside), {{0, 5}, {6, 5}}};
    const std::vector<AlongMeasure> measures{{0.022, 0.22}, {0.075, 0.25}, {0.075, 0.25, 0.26}};
    PathsAlongOthers lines(paths, measures);
    auto same = [](const std::vector<std::vector<Point>>& p, const std::vector<std::vector<Point>>& q) {
        return std::equal(p.begin(), p.end(), q.begin(), q.end(), [](const auto& a, const auto& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](Point u, Point v) { return u.x == v.x && u.y == v.y; });
        });
    };
    auto expectAsIfAfresh = [&] {
        for (std::size_t m = 0; m < measures.size(); ++m) EXPECT_TRUE(same(lines.places(m), PathsAlongOthers(paths, measures).places(m)));
    };
    expectAsIfAfresh();
    const std::vector<std::pair<std::size_t, std::vector<Point>>> changes{
        {1, roundedPath(along, {false, true, false, false})},
        {2, roundedPath(beside, {false, false, true, false})},
        {2, roundedPath(beside, {false, true, true, false})},
        {0, {{0, 0}, {2, 0}, {6, 0}}},
        {3, {{0, 5}, {6, 5}}},
        {1, roundedPath(along)},
    };
    for (std::size_t c = 0; c < changes.size(); ++c) {
        SCOPED_TRACE(c);
        paths[changes[c].first] = changes[c].second;
        lines.change(changes[c].first, changes[c].second);
        // The third change comes before the second is measured.
        if (c != 1) expectAsIfAfresh();
    }
    EXPECT_FALSE(lines.places(0)[0].empty());
    EXPECT_FALSE(lines.places(1)[2].empty());
    EXPECT_FALSE(lines.places(2)[2].empty());
}

TEST(LinesAlongOthersTest, AStopIsSeenWhileThePathsAreFiledAndMeasured) {
    // Twenty lines an inch apart, with a twenty-first close along the first.
    std::vector<std::vector<Point>> paths;
    for (int k = 0; k < 20; ++k) paths.push_back({{0, 1.0 * k}, {2, 1.0 * k}});
    paths.push_back({{0.5, 0.05}, {1.5, 0.05}});
    int checks = 0;
    bool stop = false;
    LayoutWatch watch;
    watch.stopRequested = [&] {
        ++checks;
        return stop;
    };
    PathsAlongOthers lines(paths, {{0.075, 0.25}}, watch);
    EXPECT_GE(checks, 20);
    checks = 0;
    const auto close = lines.places(0);
    EXPECT_GE(checks, 20);
    EXPECT_EQ(close[0].size(), 1u);
    EXPECT_EQ(close[20].size(), 1u);
    // Once asked, a stop ends the measuring of the paths changed since.
    lines.change(3, {{0, 5.05}, {2, 5.05}});
    stop = true;
    checks = 0;
    EXPECT_THROW(lines.places(0), LayoutStopped);
    EXPECT_EQ(checks, 1);
}

TEST(RoundedPathTest, CornersMarkedSharpStayAsTheyAre) {
    const std::vector<Point> path{{0, 0}, {2, 0}, {2, 2}, {4, 2}};
    auto has = [](const std::vector<Point>& points, Point corner) {
        return std::any_of(points.begin(), points.end(), [&](Point p) { return p.x == corner.x && p.y == corner.y; });
    };
    const auto rounded = roundedPath(path);
    EXPECT_FALSE(has(rounded, path[1]));
    EXPECT_FALSE(has(rounded, path[2]));
    const auto oneSharp = roundedPath(path, {false, true, false, false});
    EXPECT_TRUE(has(oneSharp, path[1]));
    EXPECT_FALSE(has(oneSharp, path[2]));
}

}  // namespace
