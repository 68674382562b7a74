// Layout styles and the page operations behind them: the cells each style
// writes, and what every style leaves on pages of different graphs: shapes
// apart, connector ends on their shapes, the page around the drawing with
// the title band free, sizes untouched.

#include "LayoutFixtures.h"
#include "SampleDrawing.h"

#include "draw/model/BuiltInLibrary.h"
#include "draw/layout/LayoutGraph.h"
#include "draw/layout/LayoutShapes.h"
#include "draw/layout/LayoutPlan.h"
#include "draw/layout/LayoutStyle.h"
#include "draw/layout/CalloutsBeside.h"
#include "draw/layout/ChannelStacking.h"
#include "draw/layout/ChannelTracks.h"
#include "draw/layout/JogsForNames.h"
#include "draw/layout/RankRouting.h"
#include "drawcheck/DrawingCheck.h"
#include "drawcheck/DrawnPage.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <stdexcept>

using namespace qm::draw;
using namespace qm::draw::test;

namespace {

constexpr double kEps = 1e-6;
constexpr double kUntouched = 77;  // written before a style, so a cell left alone shows

double layoutCell(Page& page, int cell) { return page.pageSheet().cellSRC(1, 24, cell).resultIU(); }

// Every order of `count` stacked items kept: each lies below all before it that it meets.
std::vector<std::pair<std::size_t, std::size_t>> everyOrder(std::size_t count) {
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    for (std::size_t b = 0; b < count; ++b)
        for (std::size_t a = 0; a < b; ++a) kept.push_back({a, b});
    return kept;
}

// Every order kept but those of item `free` with the items from `from` to `until`.
std::vector<std::pair<std::size_t, std::size_t>> everyOrderBut(std::size_t count, std::size_t free, std::size_t from, std::size_t until) {
    std::vector<std::pair<std::size_t, std::size_t>> kept = everyOrder(count);
    std::erase_if(kept, [&](auto pair) {
        const std::size_t other = pair.first == free ? pair.second : pair.second == free ? pair.first : count;
        return other >= from && other < until;
    });
    return kept;
}

void markLayoutCells(Page& page) {
    for (int cell : {1, 8, 9, 10, 29}) page.pageSheet().cellSRC(1, 24, cell).setResultIU(kUntouched);
}

struct CellRow {
    int style;
    std::optional<int> c8, c10, c9, c29, c1;  // nullopt: left as it was
};

const CellRow kCellTable[] = {
    {0, 1, {}, 5, {}, {}},   {1, 3, 2, 2, 2, {}},    {2, 3, 3, 1, 1, {}},   {3, 3, 3, 22, 2, {}},
    {4, 1, 1, 3, 1, {}},     {5, 2, 1, 1, 2, {}},    {6, 6, 2, 21, 2, {}},  {7, 6, 2, 0, {}, 1},
    {-1, 0, 0, 0, 0, {}},    {9, 0, 0, 0, 0, {}},    {8, 0, 0, 0, 0, {}},   {-32768, 0, 0, 0, 0, {}},
};

class LayoutStyleCellsTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
    Application app{measurer};
    Page& page = buildGraphPage(app, treeGraph());
};

TEST_F(LayoutStyleCellsTest, EachStyleWritesItsRowOfTheTable) {
    for (const CellRow& row : kCellTable) {
        SCOPED_TRACE("style " + std::to_string(row.style));
        markLayoutCells(page);
        applyLayoutStyle(page, static_cast<std::int16_t>(row.style));
        EXPECT_EQ(layoutCell(page, 8), row.c8.value_or(kUntouched));
        EXPECT_EQ(layoutCell(page, 10), row.c10.value_or(kUntouched));
        EXPECT_EQ(layoutCell(page, 9), row.c9.value_or(kUntouched));
        EXPECT_EQ(layoutCell(page, 29), row.c29.value_or(kUntouched));
        EXPECT_EQ(layoutCell(page, 1), row.c1.value_or(kUntouched));
    }
}

TEST_F(LayoutStyleCellsTest, EveryCallStartsFromZeros) {
    applyLayoutStyle(page, 3);
    applyLayoutStyle(page, 9);
    for (int cell : {8, 9, 10, 29}) EXPECT_EQ(layoutCell(page, cell), 0) << cell;
}

TEST_F(LayoutStyleCellsTest, YieldFallsBetweenTheSecondAndThirdCell) {
    markLayoutCells(page);
    int yields = 0;
    applyLayoutStyle(page, 4, [&] {
        ++yields;
        EXPECT_EQ(layoutCell(page, 10), 1);
        EXPECT_EQ(layoutCell(page, 9), kUntouched);
    });
    EXPECT_EQ(yields, 1);
    applyLayoutStyle(page, 0, [&] { ++yields; });
    applyLayoutStyle(page, -1, [&] { ++yields; });
    EXPECT_EQ(yields, 2);
}

TEST_F(LayoutStyleCellsTest, DepthCellReadsOneAsMediumTwoAsDeepThreeAsShallow) {
    struct Depth { int cell; double spacing; };
    for (const Depth d : {Depth{0, 1.0}, Depth{1, 1.0}, Depth{2, 1.5}, Depth{3, 0.6}}) {
        setPageLayoutCell(page, 10, static_cast<std::int16_t>(d.cell));
        EXPECT_DOUBLE_EQ(layoutPlanOf(page.pageSheet()).spacing, d.spacing) << d.cell;
    }
}

TEST_F(LayoutStyleCellsTest, SetPageLayoutCellWritesInchesAndSkipsCellsThePageLacks) {
    setPageLayoutCell(page, 10, 3);
    EXPECT_EQ(layoutCell(page, 10), 3);
    EXPECT_NO_THROW(setPageLayoutCell(page, 99, 1));
}

// ---- what every style leaves on the page ----

struct Case {
    RecordGraph graph;
    int style;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string style = info.param.style < 0 ? "minus" + std::to_string(-info.param.style) : std::to_string(info.param.style);
    return info.param.graph.name + "_style_" + style;
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const RecordGraph& g : {treeGraph(), cycleGraph(), oneRecordGraph(), emptyGraph(), largeGraph(300, 450)})
        for (int style : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 9}) cases.push_back({g, style});
    return cases;
}

struct Sizes {
    std::string widthFormula, heightFormula;
    double width, height;
};

bool onBoundary(const Box& b, Point p) {
    bool insideX = p.x >= b.left - kEps && p.x <= b.right + kEps;
    bool insideY = p.y >= b.bottom - kEps && p.y <= b.top + kEps;
    bool onSide = std::abs(p.x - b.left) < kEps || std::abs(p.x - b.right) < kEps;
    bool onTopOrBottom = std::abs(p.y - b.bottom) < kEps || std::abs(p.y - b.top) < kEps;
    return insideX && insideY && (onSide || onTopOrBottom);
}

class LayoutResultTest : public ::testing::TestWithParam<Case> {
protected:
    FixedTextMeasurer measurer;
    Application app{measurer};
};

TEST_P(LayoutResultTest, ShapesApartEndsOnShapesPageAroundAndSizesKept) {
    Page& page = buildGraphPage(app, GetParam().graph);
    std::vector<Shape*> records;
    std::vector<Sizes> before;
    for (const auto& s : page.shapes()) {
        if (s->isOneD() || isPageAnchored(*s)) continue;
        records.push_back(s.get());
        before.push_back({s->cell("Width").formula(), s->cell("Height").formula(), s->valueOf("Width").number,
                          s->valueOf("Height").number});
    }
    // As the page routine does: the style, then fit and centre once more.
    applyLayoutStyle(page, static_cast<std::int16_t>(GetParam().style));
    page.resizeToFitContents();
    page.centerDrawing();

    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->cell("Width").formula(), before[i].widthFormula);
        EXPECT_EQ(records[i]->cell("Height").formula(), before[i].heightFormula);
        EXPECT_DOUBLE_EQ(records[i]->valueOf("Width").number, before[i].width);
        EXPECT_DOUBLE_EQ(records[i]->valueOf("Height").number, before[i].height);
    }
    std::vector<Box> boxes;
    for (Shape* s : records) boxes.push_back(boxOf(*s));
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            ASSERT_FALSE(boxes[i].overlaps(boxes[j])) << records[i]->name() << " overlaps " << records[j]->name();

    for (const auto& s : page.shapes()) {
        if (!s->isOneD()) continue;
        std::vector<Point> path = page.connectorPath(*s);
        for (bool begin : {true, false}) {
            const Connect* c = page.connectOf(*s, begin);
            ASSERT_NE(c, nullptr);
            Point end = begin ? path.front() : path.back();
            EXPECT_TRUE(onBoundary(boxOf(page.itemFromID(c->toShape)), end))
                << s->name() << (begin ? " begin " : " end ") << end.x << "," << end.y;
        }
    }

    double width = page.pageSheet().valueOf("PageWidth").number;
    double height = page.pageSheet().valueOf("PageHeight").number;
    double band = titleBandHeight(page);
    EXPECT_GT(band, 0);
    Box content;
    if (contentBox(page, content)) {
        EXPECT_GE(content.left, -kEps);
        EXPECT_GE(content.bottom, -kEps);
        EXPECT_LE(content.right, width + kEps);
        EXPECT_LE(content.top, height - band + kEps);
    }
    // The background follows the page; the title block stays inside its top edge.
    for (const auto& s : page.shapes()) {
        if (!isPageAnchored(*s)) continue;
        Box b = boxOf(*s);
        EXPECT_LE(b.top, height + kEps) << s->name();
        if (s->name() == "Title block deco") continue;
        EXPECT_NEAR(b.width(), width, kEps);
        EXPECT_NEAR(b.height(), height, kEps);
    }
}

INSTANTIATE_TEST_SUITE_P(StylesOverGraphs, LayoutResultTest, ::testing::ValuesIn(allCases()), caseName);

// ---- arrangement and routes ----

class LayoutShapeTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
    Application app{measurer};

    Page& laidOut(const RecordGraph& graph, int style) {
        Page& page = buildGraphPage(app, graph);
        applyLayoutStyle(page, static_cast<std::int16_t>(style));
        return page;
    }
    static Point centre(Page& page, const char* name) {
        for (const auto& s : page.shapes())
            if (s->name() == name) return boxOf(*s).centre();
        ADD_FAILURE() << name;
        return {};
    }
};

TEST_F(LayoutShapeTest, HierarchiesPutOwnersAboveOrLeftOfTheirMembers) {
    for (int style : {-1, 0, 4}) {
        Page& page = laidOut(treeGraph(), style);
        EXPECT_GT(centre(page, "REC-000").y, centre(page, "REC-001").y) << style;
        EXPECT_GT(centre(page, "REC-008").y, centre(page, "REC-009").y) << style;
    }
    Page& page = laidOut(treeGraph(), 5);
    EXPECT_LT(centre(page, "REC-000").x, centre(page, "REC-001").x);
    EXPECT_LT(centre(page, "REC-008").x, centre(page, "REC-009").x);
}

// Two owners of the same sixty members would make one level sixty cards long:
// the levelled styles spread them over more levels instead.
TEST_F(LayoutShapeTest, LevelledStylesKeepABroadNetworkWithinFourToOne) {
    RecordGraph broad{"broad", 62, {}};
    for (int member = 2; member < 62; ++member) broad.sets.insert(broad.sets.end(), {{0, member}, {1, member}});
    for (int style : {0, 5}) {
        Page& page = laidOut(broad, style);
        std::optional<Box> all;
        for (const auto& s : page.shapes()) {
            if (s->isOneD() || isPageAnchored(*s) || s->name().rfind("REC-", 0) != 0) continue;
            if (all) all->include(boxOf(*s));
            else all = boxOf(*s);
        }
        ASSERT_TRUE(all);
        const double along = style == 5 ? all->height() : all->width(), across = style == 5 ? all->width() : all->height();
        EXPECT_LE(along, 4 * across) << style;
        if (style == 5) EXPECT_LT(centre(page, "REC-000").x, centre(page, "REC-061").x);
        else EXPECT_GT(centre(page, "REC-000").y, centre(page, "REC-061").y);
    }
}

// No stretch of one set's line lies on another's: where a line comes down
// into a channel at the point another leaves it, the first ends above.
TEST_F(LayoutShapeTest, LevelledStylesGiveNoTwoSetsAStretchOfOneLine) {
    struct Stretch {
        Point a, b;
        int connector;
    };
    for (int style : {0, 5}) {
        Page& page = laidOut(largeGraph(300, 450), style);
        std::vector<Stretch> across, down;
        int connector = 0;
        for (const auto& s : page.shapes()) {
            if (!s->isOneD()) continue;
            const std::vector<Point> path = page.connectorPath(*s);
            for (std::size_t i = 1; i < path.size(); ++i) {
                Point a = path[i - 1], b = path[i];
                if (std::abs(a.y - b.y) < kEps && std::abs(a.x - b.x) > kEps) across.push_back({a, b, connector});
                if (std::abs(a.x - b.x) < kEps && std::abs(a.y - b.y) > kEps) down.push_back({a, b, connector});
            }
            ++connector;
        }
        auto shared = [](const std::vector<Stretch>& stretches, bool vertical) {
            int count = 0;
            for (std::size_t i = 0; i < stretches.size(); ++i)
                for (std::size_t j = i + 1; j < stretches.size(); ++j) {
                    const Stretch &s = stretches[i], &t = stretches[j];
                    if (s.connector == t.connector) continue;
                    auto line = [&](Point p) { return vertical ? p.x : p.y; };
                    auto along = [&](Point p) { return vertical ? p.y : p.x; };
                    if (std::abs(line(s.a) - line(t.a)) >= 0.02) continue;
                    const double lo = std::max(std::min(along(s.a), along(s.b)), std::min(along(t.a), along(t.b)));
                    const double hi = std::min(std::max(along(s.a), along(s.b)), std::max(along(t.a), along(t.b)));
                    if (hi - lo > 0.02) ++count;
                }
            return count;
        };
        EXPECT_EQ(shared(across, false), 0) << style;
        EXPECT_EQ(shared(down, true), 0) << style;
    }
}

TEST_F(LayoutShapeTest, RightAngleStylesRunOnlyAcrossAndDown) {
    for (int style : {0, 2, 4}) {
        Page& page = laidOut(cycleGraph(), style);
        for (const auto& s : page.shapes()) {
            if (!s->isOneD()) continue;
            std::vector<Point> path = page.connectorPath(*s);
            for (std::size_t i = 1; i < path.size(); ++i) {
                bool across = std::abs(path[i].y - path[i - 1].y) < kEps;
                bool down = std::abs(path[i].x - path[i - 1].x) < kEps;
                EXPECT_TRUE(across || down) << "style " << style << " " << s->name() << " segment " << i;
            }
        }
    }
}

TEST_F(LayoutShapeTest, DuplicateConnectorsAndSelfLoopsGetRoutesOfTheirOwn) {
    for (int style : {0, 1, 7}) {
        Page& page = laidOut(cycleGraph(), style);
        std::vector<std::vector<Point>> paths;
        for (const auto& s : page.shapes())
            if (s->isOneD()) paths.push_back(page.connectorPath(*s));
        // Sets 0-1 (first and fifth) differ; the self-loop (fourth) has bends.
        ASSERT_EQ(paths.size(), 6u);
        auto same = [](const std::vector<Point>& a, const std::vector<Point>& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (std::abs(a[i].x - b[i].x) > kEps || std::abs(a[i].y - b[i].y) > kEps) return false;
            return true;
        };
        EXPECT_FALSE(same(paths[0], paths[4])) << style;
        EXPECT_GE(paths[3].size(), 4u) << style;
    }
}

TEST_F(LayoutShapeTest, FitAndCentreChangeNothingTheSecondTime) {
    Page& page = laidOut(treeGraph(), 1);
    auto snapshot = [&] {
        std::vector<double> v{page.pageSheet().valueOf("PageWidth").number, page.pageSheet().valueOf("PageHeight").number};
        for (const auto& s : page.shapes())
            for (Point p : s->isOneD() ? page.connectorPath(*s) : std::vector<Point>{boxOf(*s).centre()}) {
                v.push_back(p.x);
                v.push_back(p.y);
            }
        return v;
    };
    page.resizeToFitContents();
    page.centerDrawing();
    std::vector<double> once = snapshot();
    page.resizeToFitContents();
    page.centerDrawing();
    page.centerDrawing();
    std::vector<double> twice = snapshot();
    ASSERT_EQ(once.size(), twice.size());
    for (std::size_t i = 0; i < once.size(); ++i) EXPECT_NEAR(once[i], twice[i], 1e-9) << i;
}

TEST_F(LayoutShapeTest, ShapesOnALockedLayerKeepTheirPlace) {
    Page& page = buildGraphPage(app, treeGraph());
    Shape& fixed = page.item(3);
    Layer& locked = page.addLayer("Pinned");
    locked.add(fixed, 0);
    locked.cellsC(7).setFormulaU("TRUE");
    Point before = boxOf(fixed).centre();
    page.layout();
    EXPECT_DOUBLE_EQ(boxOf(fixed).centre().x, before.x);
    EXPECT_DOUBLE_EQ(boxOf(fixed).centre().y, before.y);
    EXPECT_NE(boxOf(page.item(4)).centre().y, 9);
}

TEST_F(LayoutShapeTest, GridSnapsPinsOfTheCircularDeepStyle) {
    Page& page = laidOut(cycleGraph(), 7);
    page.layout();  // once more, without the fit and centre that follow the style
    for (const auto& s : page.shapes()) {
        if (s->isOneD() || isPageAnchored(*s)) continue;
        Point c = boxOf(*s).centre();
        EXPECT_NEAR(std::remainder(c.x, 0.125), 0, kEps) << s->name();
        EXPECT_NEAR(std::remainder(c.y, 0.125), 0, kEps) << s->name();
    }
}

// No stretch down of one route runs beside one of another closer than a
// reader can tell apart (0.07 in).
void expectNoLinesDownSideBySide(const RankLayout& layout) {
    for (std::size_t a = 0; a < layout.routes.size(); ++a)
        for (std::size_t b = a + 1; b < layout.routes.size(); ++b) {
            const auto& ra = layout.routes[a].points;
            const auto& rb = layout.routes[b].points;
            for (std::size_t i = 1; i < ra.size(); ++i)
                for (std::size_t j = 1; j < rb.size(); ++j) {
                    if (std::abs(ra[i].x - ra[i - 1].x) > kEps || std::abs(rb[j].x - rb[j - 1].x) > kEps) continue;
                    if (std::abs(ra[i].x - rb[j].x) >= 0.07) continue;
                    const double overlap = std::min(std::max(ra[i].y, ra[i - 1].y), std::max(rb[j].y, rb[j - 1].y)) -
                                           std::max(std::min(ra[i].y, ra[i - 1].y), std::min(rb[j].y, rb[j - 1].y));
                    EXPECT_LE(overlap, 0) << "sets " << a << " and " << b << " at x " << ra[i].x << ", " << rb[j].x;
                }
        }
}

// A set from one card to another three levels down and well aside, with
// the levels between free: one jog half way in the first channel, straight
// down through both levels, the rest in the last channel.
TEST(RankRoutingTest, ASetAcrossFreeLevelsGoesStraightThroughThem) {
    const std::vector<Point> centres{{0, 0}, {-20, -3}, {-20, -6}, {10, -9}};
    std::vector<Box> boxes;
    for (Point c : centres) boxes.push_back(Box::around(c, 2, 1));
    const RankLayout layout = routeInRanks(centres, boxes, {{0, 3}}, false);
    const std::vector<Point>& route = layout.routes.at(0).points;
    ASSERT_EQ(route.size(), 6u);
    EXPECT_NEAR(route[2].x, route[3].x, kEps);
    EXPECT_NEAR(route[2].x, 5, 0.1);
}

// The same set told where the placement left room for it through the two
// levels between: it passes there, on the grid of tracks; room less than
// an inch off its line through the level before is not worth a jog (short
// jogs of neighbouring lines put their corners too close to tell apart);
// room for another number of levels than it passes is no room. A second
// set given the same room, as sets between the same two cards are, passes
// a track beside the first.
TEST(RankRoutingTest, ASetPassesTheLevelsWhereThePlacementLeftRoomForIt) {
    const std::vector<Point> centres{{0, 0}, {-20, -3}, {-20, -6}, {10, -9}};
    std::vector<Box> boxes;
    for (Point c : centres) boxes.push_back(Box::around(c, 2, 1));
    struct Case {
        std::vector<double> room;
        double first, second;  // where the set passes the two levels between
    };
    const std::vector<Case> cases{
        {{7.03, 7.03}, 7.0, 7.0},  // straight, on the grid
        {{7.0, 7.3}, 7.0, 7.0},    // a jog too small to take
        {{7.0, 7.8}, 7.0, 7.0},    // and another
        {{7.0, 9.0}, 7.0, 9.0},    // a jog
        {{-3.0}, 5.0, 5.0},        // one place for two levels: half way, as with none
    };
    // Where a route runs down through the level centred at y.
    auto crossing = [](const std::vector<Point>& route, double y) {
        for (std::size_t i = 1; i < route.size(); ++i)
            if (std::abs(route[i].x - route[i - 1].x) < kEps && std::min(route[i].y, route[i - 1].y) < y &&
                std::max(route[i].y, route[i - 1].y) > y)
                return route[i].x;
        return std::numeric_limits<double>::quiet_NaN();
    };
    for (const Case& c : cases) {
        std::vector<RankLink> links{{0, 3}, {0, 3}};
        links[0].passes = c.room;
        links[1].passes = c.room;
        const RankLayout layout = routeInRanks(centres, boxes, links, false);
        const std::vector<Point>& route = layout.routes.at(0).points;
        EXPECT_NEAR(crossing(route, layout.centres[1].y), c.first, kEps) << c.room.front();
        EXPECT_NEAR(crossing(route, layout.centres[2].y), c.second, kEps) << c.room.front();
        const std::vector<Point>& beside = layout.routes.at(1).points;
        for (std::size_t level : {1u, 2u})
            EXPECT_NEAR(std::abs(crossing(beside, layout.centres[level].y) - crossing(route, layout.centres[level].y)), 0.1, kEps)
                << c.room.front() << " at level " << level;
    }
}

// A set passing four levels, each with a card straight between its ends,
// told by the placement to pass them left, right, left, right of those
// cards: it goes round them all on one side, the room asked for at two of
// the levels given up, rather than swinging from side to side.
TEST(RankRoutingTest, ASetPassingSeveralLevelsKeepsToOneSideOfTheCardsInItsWay) {
    std::vector<Point> centres{{0, 0}};
    for (int l = 1; l <= 4; ++l) centres.push_back({0, -3.0 * l});
    centres.push_back({0, -15});
    std::vector<Box> boxes;
    for (Point c : centres) boxes.push_back(Box::around(c, 2, 1));
    const std::vector<std::vector<double>> rooms{{-1.5, 1.5, -1.5, 1.5}, {1.5, -1.5, 1.5, -1.5}, {-1.5, -1.5, 1.5, 1.5}, {-2, 2, 2, -2}};
    for (const std::vector<double>& room : rooms) {
        std::vector<RankLink> links{{0, 5}};
        links[0].passes = room;
        const RankLayout layout = routeInRanks(centres, boxes, links, false);
        const std::vector<Point>& route = layout.routes.at(0).points;
        // Out to one side of the cards and back, at most 3 in each way; a
        // line swinging round them from side to side goes 12 in or more across.
        double across = 0;
        for (std::size_t i = 1; i < route.size(); ++i) across += std::abs(route[i].x - route[i - 1].x);
        EXPECT_LE(across, 2 * 3.0) << room.front() << ", " << room.back();
    }
}

// A set leaving its owner 0.065 in beside where another comes down into its
// member, with three sets whose tracks lie between theirs: the two lines
// must not run side by side down the channel, too close to tell apart.
TEST(RankRoutingTest, LinesDownANarrowGapDoNotRunSideBySide) {
    // Upper level: owners at x -4, -3, -2.4, -1.8 and 1.0; lower level: members at 1.065, 5, 2.5, 3.1, 3.7.
    const std::vector<double> upper{-4, -3, -2.4, -1.8, 1.0}, lower{1.065, 5, 2.5, 3.1, 3.7};
    std::vector<Point> centres;
    std::vector<Box> boxes;
    for (double x : upper) centres.push_back({x, 0});
    for (double x : lower) centres.push_back({x, -3});
    for (Point c : centres) boxes.push_back(Box::around(c, 0.4, 0.5));
    // Owner 0 to the member at 1.065, owner at 1.0 to the one far right, and three across both.
    const std::vector<RankLink> links{{0, 5}, {4, 6}, {1, 7}, {2, 8}, {3, 9}};
    const RankLayout layout = routeInRanks(centres, boxes, links, false);
    expectNoLinesDownSideBySide(layout);
}

// Two sets that cross in one channel, each coming down into it where the
// other leaves it: a set from an owner straight above where a long set
// passes the member level, to a member straight below where that long set
// passed the owner level. One of them must not run down the other's line.
TEST(RankRoutingTest, SetsCrossingInAChannelDoNotShareALine) {
    // Levels 3 in apart: the long set's owner and member stand at x 0 on the
    // first and last level; the owner at -1.08 sits where the long set must
    // step aside to pass the 2-in member at x 0 on the level below it.
    const std::vector<Point> centres{{0, 0}, {-1.08, -3}, {0, -6}, {0, -9}};
    const std::vector<double> widths{1, 1, 2, 1};
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < centres.size(); ++i) boxes.push_back(Box::around(centres[i], widths[i], 0.5));
    const RankLayout layout = routeInRanks(centres, boxes, {{0, 3}, {1, 2}}, false);
    expectNoLinesDownSideBySide(layout);
}

// Sets between the first and the last of 70 levels, down and up, all
// wanting to pass the levels between at one x: each goes straight down
// through them, a track (0.1 in) off every other at every level.
TEST(RankRoutingTest, LongSetsThroughManyLevelsStayATrackApart) {
    constexpr int kLevels = 70;
    std::vector<Point> centres;
    for (double x : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}) centres.push_back({x, 0});
    for (double x : {5.0, 4.0, 3.0, 2.0, 1.0, 0.0}) centres.push_back({x, -3.0 * (kLevels - 1)});
    for (int l = 1; l + 1 < kLevels; ++l) centres.push_back({-30, -3.0 * l});  // a card far aside on each level between
    std::vector<Box> boxes;
    for (Point c : centres) boxes.push_back(Box::around(c, 0.5, 0.5));
    // Three down, three up; each pair's middle is x 2.5.
    const std::vector<RankLink> links{{0, 6}, {1, 7}, {2, 8}, {9, 3}, {10, 4}, {11, 5}};
    const RankLayout layout = routeInRanks(centres, boxes, links, false);
    // Where each route crosses the centre of each level between.
    auto crossing = [&](const std::vector<Point>& route, double y) -> std::optional<double> {
        for (std::size_t i = 1; i < route.size(); ++i)
            if (std::abs(route[i].x - route[i - 1].x) < kEps && std::min(route[i].y, route[i - 1].y) < y &&
                std::max(route[i].y, route[i - 1].y) > y)
                return route[i].x;
        return std::nullopt;
    };
    for (int l = 1; l + 1 < kLevels; ++l) {
        const double y = layout.centres.at(static_cast<std::size_t>(11 + l)).y;
        std::vector<double> xs;
        for (std::size_t k = 0; k < links.size(); ++k) {
            const std::optional<double> x = crossing(layout.routes.at(k).points, y);
            ASSERT_TRUE(x) << "set " << k << " at level " << l;
            EXPECT_NEAR(*x, *crossing(layout.routes.at(k).points, layout.centres.at(12).y), kEps) << "set " << k << " bends at level " << l;
            xs.push_back(*x);
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 0.1 - 1e-6) << "level " << l;
        EXPECT_NEAR(xs.front() + xs.back(), 5, 0.3) << "level " << l;
    }
}

// Two sets through the first and the last half of 70 levels, a few
// hundredths apart along them (within a track-wide cell of the router's),
// and a third through all the levels wanting to pass beside them: it keeps
// a track off each at every level.
TEST(RankRoutingTest, ASetThroughAllLevelsKeepsATrackOffSetsThroughSomeOfThem) {
    constexpr int kLevels = 70;
    auto y = [](int level) { return -3.0 * level; };
    std::vector<Point> centres{{1.96, y(0)}, {2.96, y(30)}, {2.02, y(35)}, {3.02, y(69)}, {0.5, y(0)}, {4.5, y(69)}};
    for (int l = 1; l + 1 < kLevels; ++l) centres.push_back({-30, y(l)});  // a card far aside on each level between
    std::vector<Box> boxes;
    for (Point c : centres) boxes.push_back(Box::around(c, 0.5, 0.5));
    const std::vector<RankLink> links{{0, 1}, {2, 3}, {4, 5}};
    const RankLayout layout = routeInRanks(centres, boxes, links, false);
    for (int l = 1; l + 1 < kLevels; ++l) {
        const double at = layout.centres.at(static_cast<std::size_t>(5 + l)).y;
        std::vector<double> xs;
        for (const RankRoute& route : layout.routes)
            for (std::size_t i = 1; i < route.points.size(); ++i)
                if (std::abs(route.points[i].x - route.points[i - 1].x) < kEps &&
                    std::min(route.points[i].y, route.points[i - 1].y) < at && std::max(route.points[i].y, route.points[i - 1].y) > at)
                    xs.push_back(route.points[i].x);
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 0.1 - 1e-6) << "level " << l;
    }
}

// A set straight down from its owner into its member on the next level:
// its label sits beside the line, on the right unless another set's line
// runs straight down through that spot or close enough by it that a reader
// could give the label to that line. Its own line is no line through it.
TEST(RankRoutingTest, ALabelCountsOtherLinesStraightAcrossItsChannelButNotItsOwn) {
    struct Case {
        const char* what;
        std::optional<double> other;  // x of another set straight down
        bool right;
    };
    const std::vector<Case> cases{
        {"alone", std::nullopt, true},
        {"another line through the right", 4.6, false},
        {"another line 0.07 in right of it", 5.2, false},
        {"another line 0.27 in right of it", 5.4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> centres{{4, 0}, {4, -3}};
        std::vector<RankLink> links{{0, 1}};
        links[0].labelWidth = 1.1;
        links[0].labelHeight = 0.45;
        if (c.other) {
            centres.insert(centres.end(), {{*c.other, 0}, {*c.other, -3}});
            links.push_back({2, 3});
        }
        std::vector<Box> boxes;
        for (Point p : centres) boxes.push_back(Box::around(p, 0.5, 0.5));
        const RankLayout layout = routeInRanks(centres, boxes, links, false);
        const std::vector<Point>& own = layout.routes.at(0).points;
        ASSERT_EQ(own.size(), 2u);
        const std::optional<Box> label = layout.routes.at(0).label;
        ASSERT_TRUE(label);
        if (c.right) {
            EXPECT_GE(label->left, own[0].x) << "right of its line";
            EXPECT_LT(label->left, own[0].x + 0.1) << "beside it";
        } else {
            EXPECT_LE(label->right, own[0].x) << "left of its line, clear of the other";
            EXPECT_GT(label->right, own[0].x - 0.1) << "beside it";
        }
    }
}

// A channel is as deep as the most lines that run along it past one point:
// lines whose stretches lie apart share a track, and a line that comes
// down where another goes on down takes the track above the other's.
TEST(ChannelTracksTest, LinesShareATrackWhereTheirStretchesLieApart) {
    using levelled::Horizontal;
    // A line from where it meets the upper level to where it meets the lower one.
    auto line = [](int link, double upper, double lower) {
        return Horizontal{link, std::min(upper, lower), std::max(upper, lower), {upper}, lower};
    };
    struct Case {
        const char* what;
        std::vector<Horizontal> lines;
        int tracks;
    };
    const std::vector<Case> cases{
        {"two apart", {line(0, 0, 2), line(1, 3, 5)}, 1},
        {"two overlapping", {line(0, 0, 3), line(1, 2, 5)}, 2},
        {"one across two apart", {line(0, 0, 2), line(1, 3, 5), line(2, 1, 4)}, 2},
        {"five in a row and one across all", {line(0, 0, 1), line(1, 1.5, 2.5), line(2, 3, 4), line(3, 4.5, 5.5),
                                              line(4, 6, 7), line(5, -1, 8)}, 2},
        {"a staircase, each over the next", {line(0, 0, 2), line(1, 1.5, 3.5), line(2, 3, 5), line(3, 4.5, 6.5), line(4, 6, 8)}, 2},
        {"nested", {line(0, 0, 9), line(1, 1, 8), line(2, 2, 3), line(3, 5, 7)}, 3},
        {"within a track of each other", {line(0, 0, 2), line(1, 2.05, 4), line(2, 4.2, 6)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> tracks = levelled::assignTracks(c.lines);
        EXPECT_EQ(*std::max_element(tracks.begin(), tracks.end()) + 1, c.tracks);
    }
    // Line 1 goes on down at x 2, where line 0 comes down: line 0 runs above it.
    const std::vector<int> tracks = levelled::assignTracks({line(0, 2, 4), line(1, 0, 2)});
    EXPECT_LT(tracks[0], tracks[1]);
}

// A callout column of the upper level reaching an inch or three into a
// channel, and lines that pass it along the level: the line that meets the
// column runs beyond it on a track of its own, and the lines that merely
// pass it keep above its reach rather than being carried beyond it too. A
// column of the lower level: the line over it runs above the lines beside it.
TEST(ChannelTracksTest, LinesThatMeetACalloutColumnTakeTheTracksBeyondIt) {
    using levelled::Horizontal;
    using levelled::Overhang;
    using levelled::Stacked;
    constexpr double kClear = levelled::kClear, kTrack = levelled::kTrack;
    auto line = [](int link, double upper, double lower) {
        return Horizontal{link, std::min(upper, lower), std::max(upper, lower), {upper}, lower};
    };
    // Lines 1..n passing from x 3 to beyond 10, past a column over x 0 to 2.
    auto passing = [&](int n) {
        std::vector<Horizontal> lines;
        for (int i = 1; i <= n; ++i) lines.push_back(line(i, 3, 10 + i));
        return lines;
    };
    auto with = [](std::vector<Horizontal> lines, Horizontal more) {
        lines.insert(lines.begin(), more);
        return lines;
    };
    struct Case {
        const char* what;
        std::vector<Horizontal> lines;
        Overhang column;
        double depth;  // the channel's, as shallow as it can be
    };
    const std::vector<Case> cases{
        {"four lines past a column an inch deep, one meeting it", with(passing(4), line(0, 1, 5)), {0, 2, 1.0, false},
         1.0 + kClear + kTrack + kClear},
        {"five lines past a column three inches deep, one meeting it", with(passing(5), line(0, 1, 5)), {0, 2, 3.0, false},
         3.0 + kClear + kTrack + kClear},
        {"five lines past a column, none meeting it", passing(5), {0, 2, 3.0, false}, 3.0 + kClear},
        {"a column from the lower level under all of them", with(passing(4), line(0, 1, 5)), {4, 6, 1.0, true},
         kClear + 5 * kTrack + kClear + 1.0},
        {"four lines beside a column from the lower level an inch deep, one over it",
         {line(0, 2, 12), line(1, -10, 3.2), line(2, -10, 3.4), line(3, -10, 3.6), line(4, -10, 3.8)}, {6, 8, 1.0, true},
         kClear + kTrack + kClear + 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> tracks = levelled::assignTracks(c.lines, {}, {c.column});
        std::vector<std::size_t> order(c.lines.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return tracks[a] < tracks[b]; });
        std::vector<Stacked> items;
        for (std::size_t i : order) items.push_back({c.lines[i].lo, c.lines[i].hi, false});
        EXPECT_NEAR(levelled::stackAcross(items, 0.5, items.size(), everyOrder(items.size()), {c.column}).depth, c.depth, kEps);
    }
    // A line that comes down beside the column where a passing line goes on
    // down still runs above that line.
    const std::vector<Horizontal> ordered = with(passing(4), line(0, 11, 1));
    const std::vector<int> tracks = levelled::assignTracks(ordered, {}, {{0, 2, 1.0, false}});
    EXPECT_LT(tracks[0], tracks[1]);
}

// Lines and labels across a channel, in their order from the upper level:
// each lies below the things before it that it meets along the level, and
// beside those it does not meet, so one label or one long line deepens the
// channel only where it lies.
TEST(ChannelStackingTest, ThingsLieBelowOnlyWhatTheyMeetAlongTheLevel) {
    using levelled::Stacked;
    constexpr double kClear = levelled::kClear, kTrack = levelled::kTrack, kRowGap = levelled::kRowGap, kLabel = 0.5;
    auto line = [](double lo, double hi) { return Stacked{lo, hi, false}; };
    auto label = [](double lo, double hi) { return Stacked{lo, hi, true}; };
    struct Case {
        const char* what;
        std::vector<Stacked> items;
        std::vector<double> tops;
    };
    const double firstLine = kClear + kTrack, belowLabel = kClear + kLabel + kRowGap + kTrack;
    const std::vector<Case> cases{
        {"lines that overlap, a track apart", {line(0, 3), line(2, 5)}, {firstLine, firstLine + kTrack}},
        {"a line past a label", {label(0, 1), line(1.2, 5)}, {kClear, firstLine}},
        {"a line too near a label to pass it", {label(0, 1), line(1.1, 5)}, {kClear, belowLabel}},
        {"a line under a label", {label(0, 1), line(0.5, 5)}, {kClear, belowLabel}},
        {"a label under a line", {line(0, 5), label(1, 2)}, {firstLine, firstLine + kTrack + kRowGap}},
        {"labels a row's gap apart", {label(0, 1), label(1.06, 2)}, {kClear, kClear}},
        {"labels nearer than that", {label(0, 1), label(1.04, 2)}, {kClear, kClear + kLabel + kRowGap}},
        // The third line lies past the label, though after the line below it.
        {"a line past a label and the line under it", {label(0, 1), line(0.5, 2), line(3, 5)}, {kClear, belowLabel, firstLine}},
        {"a chain through long lines", {label(0, 1), line(0.5, 10), line(9, 20)}, {kClear, belowLabel, belowLabel + kTrack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const levelled::Stacking stacking = levelled::stackAcross(c.items, kLabel, c.items.size(), everyOrder(c.items.size()));
        ASSERT_EQ(stacking.tops.size(), c.tops.size());
        for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_NEAR(stacking.tops[i], c.tops[i], kEps) << "item " << i;
        double deepest = 0;
        for (std::size_t i = 0; i < c.items.size(); ++i)
            deepest = std::max(deepest, stacking.tops[i] + (c.items[i].label ? kLabel : kTrack) + kClear);
        EXPECT_NEAR(stacking.depth, deepest, kEps);
    }
    // Labels settled at the lower edge of a channel ten tracks deep: the
    // last lowest, the one it meets a row above it.
    std::vector<Stacked> items(10, line(0, 5));
    items.insert(items.end(), {label(6, 7), label(6.5, 8)});
    const levelled::Stacking settled = levelled::stackAcross(items, kLabel, 10, everyOrder(items.size()));
    EXPECT_NEAR(settled.depth, firstLine + 10 * kTrack + kClear, kEps);
    EXPECT_NEAR(settled.tops[11], settled.depth - kClear - kLabel, kEps);
    EXPECT_NEAR(settled.tops[10], settled.tops[11] - kRowGap - kLabel, kEps);
    // A label at the lower edge between tracks settles past the lines after
    // it that it does not meet, down to the edge or to the first it meets.
    auto settling = [](double lo, double hi) { return Stacked{lo, hi, true, true}; };
    std::vector<Stacked> between{line(0, 5), settling(1, 2)};
    between.insert(between.end(), 10, line(3, 5));
    const levelled::Stacking toEdge = levelled::stackAcross(between, kLabel, between.size(), everyOrder(between.size()));
    EXPECT_NEAR(toEdge.tops[1], toEdge.depth - kClear - kLabel, kEps);
    between[5] = line(0.5, 5);
    const levelled::Stacking toLine = levelled::stackAcross(between, kLabel, between.size(), everyOrder(between.size()));
    EXPECT_NEAR(toLine.tops[1], toLine.tops[5] - kTrack - kRowGap - kLabel, kEps);
    // A track that sinks (a line down into its member card) lies as near the
    // lower edge as the label beside it there and the things after it allow.
    auto sinking = [](double lo, double hi) { return Stacked{lo, hi, false, true}; };
    std::vector<Stacked> intoCard{sinking(1, 3), settling(1.5, 2.6)};
    intoCard.insert(intoCard.end(), 10, line(4, 9));
    const levelled::Stacking sunk = levelled::stackAcross(intoCard, kLabel, intoCard.size(), everyOrder(intoCard.size()));
    EXPECT_NEAR(sunk.tops[1], sunk.depth - kClear - kLabel, kEps);
    EXPECT_NEAR(sunk.tops[0], sunk.tops[1] - kTrack - kRowGap, kEps) << "right above the label";
    intoCard[6] = line(3, 9);
    const levelled::Stacking stopped = levelled::stackAcross(intoCard, kLabel, intoCard.size(), everyOrder(intoCard.size()));
    EXPECT_NEAR(stopped.tops[0], stopped.tops[6] - kTrack, kEps) << "a track above the line it meets";
    EXPECT_NEAR(stopped.depth, sunk.depth, kEps);
}

// A label free to run above the tracks before it takes the first room
// between them deep enough for it, so a long track that only passes it does
// not carry it, and what follows it, a row further down the channel.
TEST(ChannelStackingTest, ALabelTakesARoomBetweenTheThingsItNeedNotLieBelow) {
    using levelled::Stacked;
    constexpr double kClear = levelled::kClear, kTrack = levelled::kTrack, kRowGap = levelled::kRowGap, kLabel = 0.5;
    auto line = [](double lo, double hi) { return Stacked{lo, hi, false}; };
    auto label = [](double lo, double hi) { return Stacked{lo, hi, true}; };
    const double firstLine = kClear + kTrack, belowLabel = kClear + kLabel + kRowGap + kTrack;
    const double belowTwoLabels = belowLabel + kLabel + kRowGap;
    struct Case {
        const char* what;
        std::vector<Stacked> items;
        std::size_t freeFrom;  // the last item need not lie below those from here on
        std::vector<double> tops;
    };
    const std::vector<Case> cases{
        {"above a long line held down by a label far along it", {label(0, 1), line(0, 10), label(5, 6)}, 0, {kClear, belowLabel, kClear}},
        {"no room above a line at the top", {line(0, 10), label(5, 6)}, 0, {firstLine, firstLine + kTrack + kRowGap}},
        {"below a line it must lie under, in the room above the next",
         {line(4, 8), label(0, 1), label(0, 1), line(0, 10), label(5, 6)},
         1,
         {firstLine, kClear, kClear + kLabel + kRowGap, belowTwoLabels, firstLine + kTrack + kRowGap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t last = c.items.size() - 1;
        const levelled::Stacking stacking =
            levelled::stackAcross(c.items, kLabel, c.items.size(), everyOrderBut(c.items.size(), last, c.freeFrom, last));
        ASSERT_EQ(stacking.tops.size(), c.tops.size());
        for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_NEAR(stacking.tops[i], c.tops[i], kEps) << "item " << i;
    }
    // A line after it that must lie below it does.
    const std::vector<Stacked> after{label(0, 1), line(0, 10), label(5, 6), line(5.5, 7)};
    const levelled::Stacking below = levelled::stackAcross(after, kLabel, after.size(), everyOrderBut(after.size(), 2, 0, 2));
    EXPECT_NEAR(below.tops[2], kClear, kEps);
    EXPECT_NEAR(below.tops[3], belowLabel + kTrack, kEps);
}

// What settles toward the lower level (a name at its arrowhead there, the
// track of a line down into its member) goes below the long lines it may lie
// either way round with, into the lowest room left between those it meets:
// the line then turns near its card and its name stands at the arrow, not
// above every line that passes the card. What it must lie above still holds
// it up.
TEST(ChannelStackingTest, WhatSettlesPassesBelowTheLinesItNeedNotLieAbove) {
    using levelled::Stacked;
    constexpr double kClear = levelled::kClear, kTrack = levelled::kTrack, kRowGap = levelled::kRowGap, kLabel = 0.5;
    constexpr double kDeep = 3.0;
    auto line = [](double lo, double hi) { return Stacked{lo, hi, false}; };
    auto label = [](double lo, double hi) { return Stacked{lo, hi, true}; };
    auto settling = [](double lo, double hi) { return Stacked{lo, hi, true, true}; };
    auto sinking = [](double lo, double hi) { return Stacked{lo, hi, false, true}; };
    const double lowestLine = kDeep - kClear - kTrack, lowestLabel = kDeep - kClear - kLabel;
    struct Case {
        const char* what;
        std::vector<Stacked> items;
        std::size_t settledFrom;
        std::vector<std::pair<std::size_t, std::size_t>> kept;
        std::vector<double> tops;  // of the first items
    };
    const std::vector<Case> cases{
        {"a name past a long line to the edge", {label(0, 1), line(0, 10), settling(5, 6)}, 3, {{0, 1}}, {kClear, kClear + kLabel + kRowGap + kTrack, lowestLabel}},
        {"a line into its card past two long lines", {sinking(5, 6), line(0, 10), line(0, 12)}, 3, {{1, 2}}, {lowestLine}},
        {"a line into its card and the name beside it past a long line", {sinking(5, 6), settling(4.6, 5.5), line(0, 10)}, 1, {{0, 1}},
         {lowestLabel - kRowGap - kTrack, lowestLabel}},
        {"held up by the line it must lie above", {sinking(5, 6), line(0, 10), line(5.5, 7)}, 3, {{0, 2}, {1, 2}}, {kClear + kTrack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const levelled::Stacking stacking = levelled::stackAcross(c.items, kLabel, c.settledFrom, c.kept, {}, nullptr, kDeep);
        for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_NEAR(stacking.tops[i], c.tops[i], kEps) << "item " << i;
    }
}

// A name far up its line, where another line of the card side runs down
// past every spot near its arrowhead, moves down to its arrowhead when that
// line can jog out of its way: the jogging line keeps its ends and its
// length, and the checker finds every name clear of the other lines and its
// own. A line that would leave its own name behind does not jog; a name with
// a free spot near its arrowhead moves there with no line jogging.
TEST(NameJogTest, ALineJogsOutOfTheWayOfANameThatGoesDownToItsArrowhead) {
    const std::vector<Box> cards{{0, 0, 3, 1}, {0.6, 20, 1.4, 21}, {6, 20, 8, 21}, {-0.5, 20, 0.5, 21}};
    const Box farUp{1.03, 12, 2.23, 12.5};  // the first set's name, beside its line 11 in up
    struct Case {
        const char* what;
        double passing;            // where the second set's line comes down to the card
        std::optional<Box> other;  // its name
        bool nearArrow, jogs;      // whether the first name ends near its arrowhead, and the second line jogs
    };
    const std::vector<Case> cases{
        {"the line past the spot jogs", 1.6, Box{7.03, 18, 8.23, 18.5}, true, true},
        {"a line whose name stands by the stretch it would leave stays", 1.6, Box{1.63, 5, 2.83, 5.5}, false, false},
        {"a name with a free spot moves with no jog", 2.8, Box{7.03, 18, 8.23, 18.5}, true, false},
    };
    auto length = [](const std::vector<Point>& line) {
        double sum = 0;
        for (std::size_t i = 1; i < line.size(); ++i) sum += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
        return sum;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first set straight down; the second from the right along a
        // track 7 in above the card; a third straight down left of the first.
        std::vector<std::vector<Point>> routes{{{1.0, 20}, {1.0, 1}}, {{7, 20}, {7, 8}, {c.passing, 8}, {c.passing, 1}}, {{0.4, 20}, {0.4, 1}}};
        std::vector<std::optional<Box>> labels{farUp, c.other, std::nullopt};
        const auto before = routes;
        levelled::jogLinesForNames(routes, labels, cards);

        EXPECT_EQ(labels[0]->top < 1 + 3, c.nearArrow);
        EXPECT_EQ(routes[1].size() != before[1].size(), c.jogs);
        for (std::size_t k = 0; k < routes.size(); ++k) {
            EXPECT_NEAR(length(routes[k]), length(before[k]), kEps) << "set " << k;
            EXPECT_NEAR(routes[k].front().x, before[k].front().x, kEps);
            EXPECT_NEAR(routes[k].back().x, before[k].back().x, kEps);
            for (std::size_t i = 1; i < routes[k].size(); ++i)
                EXPECT_TRUE(routes[k][i].x == routes[k][i - 1].x || routes[k][i].y == routes[k][i - 1].y) << "set " << k << " stretch " << i;
        }
        qm::drawcheck::DrawnPage page;
        for (const Box& b : cards) page.cards.push_back({b.left, b.bottom, b.right, b.top});
        const std::vector<std::pair<int, int>> ends{{1, 0}, {2, 0}, {3, 0}};
        for (std::size_t k = 0; k < routes.size(); ++k) {
            qm::drawcheck::DrawnConnector connector;
            for (Point p : routes[k]) connector.path.push_back({p.x, p.y});
            connector.from = ends[k].first;
            connector.to = ends[k].second;
            connector.endArrow = true;
            if (labels[k]) connector.label = qm::drawcheck::Box{labels[k]->left, labels[k]->bottom, labels[k]->right, labels[k]->top};
            page.connectors.push_back(connector);
        }
        const qm::drawcheck::DrawingFigures f = qm::drawcheck::measureDrawing(page);
        EXPECT_TRUE(f.readable());
        EXPECT_EQ(f.labelsCrossed, 0);
        EXPECT_EQ(f.labelsAmbiguous, 0);
        EXPECT_EQ(f.labelsStruckByOwnLine, 0);
        EXPECT_EQ(f.closeRuns, 0);
        EXPECT_EQ(f.closeRunsAnyAngle, 0);
        EXPECT_EQ(f.arrowheadsStruckByLines, 0);
    }
}

// A label at its owner's end that lets the lines after it pass above it
// (they come near it nowhere) is stacked after them where that leaves the
// channel shallower: a long line then no longer carries it down to what the
// line meets far along the channel. It stays above the line it must not pass.
TEST(ChannelStackingTest, ALabelLetsTheLinesThatPassItRunAboveIt) {
    using levelled::Stacked;
    using levelled::kTrack, levelled::kRowGap;
    constexpr double kLabel = 0.5, kTop = levelled::kClear;
    auto atOwner = [](double lo, double hi) { return Stacked{lo, hi, true, false, 0, true}; };
    const Stacked longLine{0.5, 20, false}, ownLine{0.2, 5, false}, farLabel{19, 20, true};
    const double firstLine = kTop + kTrack, belowLine = firstLine + kTrack + kRowGap;
    const struct {
        const char* what;
        std::vector<Stacked> items;
        std::size_t passedUntil;  // the lines the first item need not lie above
        std::vector<double> tops;
    } cases[]{
        {"a long line above it, and a label far along that line", {atOwner(0, 1), longLine, farLabel}, 3, {belowLine, firstLine, belowLine}},
        {"above the line it must not pass", {atOwner(0, 1), longLine, ownLine, farLabel}, 2,
         {belowLine, firstLine, belowLine + kLabel + kRowGap + kTrack, belowLine}},
        {"in its place where that is as shallow", {atOwner(0, 1), Stacked{0.5, 2, false}}, 2, {kTop, kTop + kLabel + kRowGap + kTrack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const levelled::Stacking stacking =
            levelled::stackAcross(c.items, kLabel, c.items.size(), everyOrderBut(c.items.size(), 0, 1, c.passedUntil));
        ASSERT_EQ(stacking.tops.size(), c.tops.size());
        double deepest = 0;
        for (std::size_t i = 0; i < c.tops.size(); ++i) {
            EXPECT_NEAR(stacking.tops[i], c.tops[i], kEps) << "item " << i;
            deepest = std::max(deepest, stacking.tops[i] + (c.items[i].label ? kLabel : kTrack) + levelled::kClear);
        }
        EXPECT_NEAR(stacking.depth, deepest, kEps);
    }
}

// A label kept above a line of an earlier track (the line goes on down
// through the label's stretch) lies above it, and what must lie below the
// label lies below both; where the kept orders go round in a circle, the
// items keep the order they came in.
TEST(ChannelStackingTest, APairKeptAgainstTheItemsOrderHolds) {
    using levelled::Stacked;
    constexpr double kClear = levelled::kClear, kTrack = levelled::kTrack, kRowGap = levelled::kRowGap, kLabel = 0.5;
    const std::vector<Stacked> items{{0, 5, false}, {1, 2, true}, {0.5, 3, false}, {4, 6, true}};
    const double firstLine = kClear + kTrack, belowLabel = kClear + kLabel + kRowGap + kTrack;
    const struct {
        const char* what;
        std::vector<std::pair<std::size_t, std::size_t>> kept;
        std::vector<double> tops;
    } cases[]{
        {"the label above the line before it", {{1, 0}, {1, 2}, {0, 3}}, {belowLabel, kClear, belowLabel + kTrack, belowLabel + kTrack + kRowGap}},
        {"orders in a circle", {{1, 0}, {0, 2}, {2, 1}}, {firstLine, firstLine + kTrack + kRowGap, firstLine + kTrack + kRowGap + kLabel + kRowGap + kTrack, firstLine + kTrack + kRowGap}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const levelled::Stacking stacking = levelled::stackAcross(items, kLabel, items.size(), c.kept);
        ASSERT_EQ(stacking.tops.size(), c.tops.size());
        for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_NEAR(stacking.tops[i], c.tops[i], kEps) << "item " << i;
    }
}

// The names of the lines into one card side stand in a staircase, each
// between its own track and the next line's. A long line whose track comes
// between two steps of one staircase, and which passes another far along,
// runs above or below each as a whole: the channel is as deep as the
// deeper staircase and the line, not as both staircases together.
TEST(ChannelStackingTest, ALongLineDoesNotCarryOneStaircaseOfNamesOntoAnother) {
    using levelled::Stacked;
    constexpr double kTrack = levelled::kTrack, kLabel = 0.5;
    auto line = [](double lo, double hi) { return Stacked{lo, hi, false}; };
    auto name = [](double lo, double hi) { return Stacked{lo, hi, true}; };
    // Three lines into a card side at `at`, and their names, each kept
    // below its own line and above the next; in the order of their tracks.
    auto staircase = [&](double at, std::vector<Stacked>& items, std::vector<std::pair<std::size_t, std::size_t>>& kept) {
        for (int step = 0; step < 3; ++step) {
            const double port = at + 0.3 * step;
            if (step > 0) kept.push_back({items.size() - 1, items.size()});  // the name above it is above the line
            items.push_back(line(port, port + 30));
            kept.push_back({items.size() - 1, items.size()});
            items.push_back(name(port + 0.03, port + 1.2));
        }
    };
    std::vector<Stacked> one;
    std::vector<std::pair<std::size_t, std::size_t>> oneKept;
    staircase(0, one, oneKept);
    const double alone = levelled::stackAcross(one, kLabel, one.size(), oneKept).depth;
    for (bool longLineBetween : {true, false}) {
        SCOPED_TRACE(longLineBetween ? "the line's track between two steps" : "the line's track above both");
        std::vector<Stacked> items;
        std::vector<std::pair<std::size_t, std::size_t>> kept;
        staircase(0, items, kept);
        const std::size_t at = longLineBetween ? 2 : 0;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), line(-5, 60));
        for (auto& [a, b] : kept) {
            a += a >= at ? 1 : 0;
            b += b >= at ? 1 : 0;
        }
        staircase(40, items, kept);
        const levelled::Stacking stacking = levelled::stackAcross(items, kLabel, items.size(), kept);
        EXPECT_NEAR(stacking.depth, alone + kTrack, kEps) << "one staircase and the line above it";
        // Every kept order holds.
        for (auto [a, b] : kept) EXPECT_LT(stacking.tops[a], stacking.tops[b]) << a << " above " << b;
    }
}

// Callouts of the levels on either side reaching into a channel: what
// meets one along the level lies beyond it, what does not keeps its place,
// and the channel is deep enough for an overhang and what lies across from it.
TEST(ChannelStackingTest, ThingsKeepClearOfCalloutsReachingIntoTheChannel) {
    using levelled::Overhang;
    using levelled::Stacked;
    constexpr double kClear = levelled::kClear, kTrack = levelled::kTrack, kRowGap = levelled::kRowGap, kLabel = 0.5;
    auto line = [](double lo, double hi) { return Stacked{lo, hi, false}; };
    auto label = [](double lo, double hi) { return Stacked{lo, hi, true}; };
    const double firstLine = kClear + kTrack;
    struct Case {
        const char* what;
        std::vector<Stacked> items;
        std::vector<Overhang> overhangs;
        std::size_t settledFrom;
        std::vector<double> tops;
        double depth;
    };
    // A label that settles toward the lower edge stops a row's gap above the overhang from below.
    const double settledDepth = firstLine + kTrack + kRowGap + kLabel + kClear + 0.5;
    const std::vector<Case> cases{
        {"a line under an overhang from above", {line(1, 5)}, {{0, 2, 1.0, false}}, 1, {1.0 + kClear}, 1.0 + 2 * kClear + kTrack},
        {"a line beside it", {line(2.1, 5)}, {{0, 2, 1.0, false}}, 1, {firstLine}, 1.0 + kClear},
        {"a label under it", {label(0.5, 1.5)}, {{0, 2, 1.0, false}}, 1, {1.0 + kClear}, 1.0 + 2 * kClear + kLabel},
        {"an overhang from below under a line", {line(0, 5)}, {{1, 2, 1.0, true}}, 1, {firstLine}, firstLine + kClear + 1.0},
        {"an overhang from below beside a line", {line(0, 5)}, {{5.1, 7, 1.0, true}}, 1, {firstLine}, kClear + 1.0},
        {"overhangs from both edges that meet", {}, {{0, 2, 1.0, false}, {1, 3, 0.5, true}}, 0, {}, 1.0 + kClear + 0.5},
        {"a settling label above an overhang from below",
         {line(0, 5), label(1, 2)},
         {{1.5, 3, 0.5, true}},
         1,
         {firstLine, settledDepth - 0.5 - kRowGap - kLabel},
         settledDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const levelled::Stacking stacking = levelled::stackAcross(c.items, kLabel, c.settledFrom, everyOrder(c.items.size()), c.overhangs);
        ASSERT_EQ(stacking.tops.size(), c.tops.size());
        for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_NEAR(stacking.tops[i], c.tops[i], kEps) << "item " << i;
        EXPECT_NEAR(stacking.depth, c.depth, kEps);
    }
}

// Five sets crossing each other on the left of a channel need five tracks;
// a labelled set straight down far to their right puts its label beside
// them, not in a row of its own below all five tracks.
TEST(RankRoutingTest, ALabelAsideFromTheTracksDoesNotDeepenItsChannel) {
    std::vector<Point> centres;
    for (double x : {0.0, 1.0, 2.0, 3.0, 4.0, 20.0}) centres.push_back({x, 0});
    for (double x : {4.5, 3.5, 2.5, 1.5, 0.5, 20.0}) centres.push_back({x, -0.6});
    std::vector<Box> boxes;
    for (Point c : centres) boxes.push_back(Box::around(c, 0.5, 0.5));
    std::vector<RankLink> links;
    for (int i = 0; i < 6; ++i) links.push_back({i, 6 + i});
    links[5].labelWidth = 1.1;
    links[5].labelHeight = 0.45;
    const RankLayout layout = routeInRanks(centres, boxes, links, false);
    const double channel = layout.centres[0].y - layout.centres[6].y - 0.5;
    const double fiveTracks = 2 * levelled::kClear + 6 * levelled::kTrack;
    EXPECT_LT(channel, fiveTracks + 0.01) << "the label's row adds nothing";
    EXPECT_GT(channel, fiveTracks - 0.01);
    const std::optional<Box> label = layout.routes.at(5).label;
    ASSERT_TRUE(label);
    EXPECT_LT(label->left - 20.0, 0.1) << "beside its own line";
    EXPECT_LE(label->top, layout.centres[0].y - 0.25);
    EXPECT_GE(label->bottom, layout.centres[6].y + 0.25);
}

// A set straight down into its member whose label is less deep across the
// channel than another set's elsewhere on the page (a shorter text, or in
// left to right a narrower one): its channel is as deep as its own label,
// and the label sits right at its member.
TEST(RankRoutingTest, EachLabelTakesOnlyItsOwnDepthAcrossTheChannel) {
    using levelled::Frame;
    constexpr double kCard = 0.5, kClear = levelled::kClear;
    struct Case {
        const char* what;
        bool acrossIsX;
        double width, height;            // the label of the set in the first channel
        double otherWidth, otherHeight;  // the label of a set in the next channel
    };
    const std::vector<Case> cases{
        {"top to bottom, four lines beside eight", false, 1.1, 0.45, 1.1, 0.9},
        {"left to right, narrow beside wide", true, 1.1, 0.45, 2.0, 0.45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Frame frame{c.acrossIsX};
        // Three levels 0.6 in apart; a set from level 0 to 1 and one from 1 to 2, 10 in aside.
        std::vector<Point> centres;
        for (auto [p, q] : std::vector<std::pair<double, double>>{{0, 0}, {0, 0.6}, {10, 0.6}, {10, 1.2}})
            centres.push_back(frame.toPage(p, q));
        std::vector<Box> boxes;
        for (Point at : centres) boxes.push_back(Box::around(at, kCard, kCard));
        std::vector<RankLink> links{{0, 1}, {2, 3}};
        links[0].labelWidth = c.width;
        links[0].labelHeight = c.height;
        links[1].labelWidth = c.otherWidth;
        links[1].labelHeight = c.otherHeight;
        const RankLayout layout = routeInRanks(centres, boxes, links, c.acrossIsX);
        const double own = frame.across(c.width, c.height);
        const levelled::Span owner = frame.toLevel(Box::around(layout.centres[0], kCard, kCard));
        const levelled::Span member = frame.toLevel(Box::around(layout.centres[1], kCard, kCard));
        EXPECT_NEAR(member.q0 - owner.q1, kClear + own + kClear, kEps) << "the channel holds its own label";
        ASSERT_TRUE(layout.routes[0].label);
        const levelled::Span label = frame.toLevel(*layout.routes[0].label);
        EXPECT_NEAR(member.q0 - label.q1, kClear, kEps) << "right at its member";
    }
}

// Two sets from owners up to the left into one card, and a long set
// passing just right of the card: each label sits at its own arrowhead, in
// the row right above the card, with no other line within a tenth of an
// inch (the lines into the card stand far enough apart for a label between).
TEST(RankRoutingTest, LabelsOfTwoSetsIntoOneCardSitAtTheirArrowsClearOfOtherLines) {
    const std::vector<Point> centres{{-8, 0}, {-5, 0}, {1.3, 0}, {0, -3}, {2.6, -3}, {1.3, -6}};
    std::vector<Box> boxes;
    for (Point c : centres) boxes.push_back(Box::around(c, 2, 0.5));
    std::vector<RankLink> links{{0, 3}, {1, 3}, {2, 5}};
    for (int k : {0, 1}) {
        links[static_cast<std::size_t>(k)].labelWidth = 1.1;
        links[static_cast<std::size_t>(k)].labelHeight = 0.45;
    }
    const RankLayout layout = routeInRanks(centres, boxes, links, false);
    const double memberTop = layout.centres[3].y + 0.25;
    // Whether the axis-aligned piece from a to b comes into the box.
    auto meets = [](const Box& box, Point a, Point b) {
        return std::max(a.x, b.x) >= box.left && std::min(a.x, b.x) <= box.right && std::max(a.y, b.y) >= box.bottom &&
               std::min(a.y, b.y) <= box.top;
    };
    for (std::size_t k : {0u, 1u}) {
        SCOPED_TRACE(k);
        const std::optional<Box> label = layout.routes[k].label;
        ASSERT_TRUE(label);
        EXPECT_GE(label->bottom, memberTop);
        EXPECT_LT(label->bottom - memberTop, 0.2) << "right above the card, at the arrowhead";
        const Box near{label->left - 0.1, label->bottom - 0.1, label->right + 0.1, label->top + 0.1};
        for (std::size_t other = 0; other < links.size(); ++other) {
            if (other == k) continue;
            const std::vector<Point>& route = layout.routes[other].points;
            for (std::size_t i = 1; i < route.size(); ++i)
                EXPECT_FALSE(meets(near, route[i - 1], route[i])) << "set " << other << " runs by the label";
        }
    }
}

// A card with 1, 2 or 9 index callouts, on the lower of two levels whose
// channel holds eight sets that cross (several tracks deep), and with a
// member on a third level. Its callouts reach past its level into the
// channels on either side, beside the tracks, so the levels stand no
// further apart than the tracks or the callouts themselves need; no line,
// callout or leader runs into a callout, and no leader into another card.
TEST(RankRoutingTest, ACardsCalloutsDoNotDeepenItsLevel) {
    using levelled::Frame;
    constexpr int kCrossing = 8;
    constexpr double kCallout = 2.0, kBetween = 0.1;  // a callout's sides; the gap beside its card
    const int cardC = 2 * kCrossing + 1;               // the card with the callouts
    // Whether the segment from a to b comes into the box (shrunk a hair, so that touching is not meeting).
    auto meets = [](const Box& box, Point a, Point b) {
        for (int i = 0; i <= 400; ++i) {
            const Point at{a.x + (b.x - a.x) * i / 400, a.y + (b.y - a.y) * i / 400};
            if (at.x > box.left + 1e-6 && at.x < box.right - 1e-6 && at.y > box.bottom + 1e-6 && at.y < box.top - 1e-6)
                return true;
        }
        return false;
    };
    for (bool acrossIsX : {false, true}) {
        const Frame frame{acrossIsX};
        // Centre distance between the levels of the card's owner and of the card, and between the card and its member.
        auto levelDistances = [&](int callouts) {
            LayoutGraph whole;
            std::vector<std::pair<double, int>> at;  // each node: along the level, level
            for (int i = 0; i < kCrossing; ++i) at.push_back({0.6 * i, 0});
            for (int i = 0; i < kCrossing; ++i) at.push_back({0.6 * (kCrossing - 1 - i) + 0.3, 1});
            at.push_back({20, 0});
            at.push_back({20, 1});
            at.push_back({20, 2});
            for (std::size_t i = 0; i < at.size(); ++i) whole.sizes.push_back({0.5, 0.5});
            whole.sizes[static_cast<std::size_t>(cardC)] = {2.0, 1.0};
            std::vector<RankLink> links;
            for (int i = 0; i < kCrossing; ++i) links.push_back({i, kCrossing + i});
            links.push_back({cardC - 1, cardC});
            links.push_back({cardC, cardC + 1});
            std::vector<bool> isCallout(whole.sizes.size(), false);
            for (int c = 0; c < callouts; ++c) {
                whole.links.push_back({static_cast<int>(whole.sizes.size()), cardC});
                whole.sizes.push_back({kCallout, kCallout});
                isCallout.push_back(true);
            }
            for (const RankLink& l : links) whole.links.push_back({l.from, l.to});
            const FoldedCallouts folded = foldCallouts(whole, isCallout, acrossIsX, true);
            // Each card itself in line with its owner and member, wherever its callouts put it in its folded box.
            std::vector<Point> centres(folded.graph.sizes.size());
            for (std::size_t i = 0; i < at.size(); ++i)
                centres[static_cast<std::size_t>(folded.nodeOf[i])] = frame.toPage(at[i].first, 0.1 * at[i].second);
            const UnfoldedPlacement first = unfoldCallouts(folded, whole, centres, acrossIsX);
            for (std::size_t i = 0; i < at.size(); ++i) {
                const levelled::Span own = frame.toLevel(first.boxes[i]);
                centres[static_cast<std::size_t>(folded.nodeOf[i])] =
                    frame.toPage(2 * at[i].first - (own.p0 + own.p1) / 2, 0.1 * at[i].second);
            }
            const UnfoldedPlacement placed = unfoldCallouts(folded, whole, centres, acrossIsX);
            const RankLayout layout = routeInRanks(placed.levelCentres, placed.boxes, links, acrossIsX, {}, isCallout);

            std::vector<Box> boxes;
            for (std::size_t i = 0; i < whole.sizes.size(); ++i)
                boxes.push_back(Box::around(layout.centres[i], whole.sizes[i].width, whole.sizes[i].height));
            for (std::size_t c = at.size(); c < boxes.size(); ++c) {
                SCOPED_TRACE("callout " + std::to_string(c - at.size()));
                const Box& callout = boxes[c];
                for (std::size_t other = 0; other < boxes.size(); ++other)
                    EXPECT_TRUE(other == c || !callout.overlaps(boxes[other])) << "over node " << other;
                for (std::size_t k = 0; k < layout.routes.size(); ++k) {
                    const std::vector<Point>& route = layout.routes[k].points;
                    for (std::size_t i = 1; i < route.size(); ++i)
                        EXPECT_FALSE(meets(callout, route[i - 1], route[i])) << "set " << k << " runs through it";
                    const std::optional<Box>& label = layout.routes[k].label;
                    EXPECT_TRUE(!label || !callout.overlaps(*label)) << "label of set " << k;
                }
                // The leader, as drawn: from the middle of its left side to its card's side facing it.
                const Point from{callout.left, callout.centre().y};
                const Point to = sideFacing(boxes[static_cast<std::size_t>(cardC)], from);
                for (std::size_t other = 0; other < boxes.size(); ++other)
                    EXPECT_TRUE(other == c || other == static_cast<std::size_t>(cardC) || !meets(boxes[other], from, to))
                        << "its leader runs through node " << other;
                EXPECT_LT(std::hypot(to.x - from.x, to.y - from.y), 0.6 * callouts * (kCallout + kBetween) + 0.5);
            }
            const auto q = [&](int node) { return frame.toLevel(boxes[static_cast<std::size_t>(node)]); };
            const auto middle = [&](int node) { return (q(node).q0 + q(node).q1) / 2; };
            return std::pair{middle(cardC) - middle(cardC - 1), middle(cardC + 1) - middle(cardC)};
        };
        const auto [ownerGap, memberGap] = levelDistances(0);
        struct Case {
            int callouts;
            double before, after;  // how far the callouts reach into the channels before and after the card's level
        };
        const double side = acrossIsX ? 2.0 : 1.0;  // the card's depth across its level
        auto column = [&](int n) { return n * (kCallout + kBetween) - kBetween; };
        const std::vector<Case> cases =
            acrossIsX ? std::vector<Case>{{1, 0, kBetween + kCallout}, {2, 0, kBetween + kCallout}, {9, 0, kBetween + kCallout}}
                      : std::vector<Case>{{1, (column(1) - side) / 2, (column(1) - side) / 2},
                                          {2, (column(2) - side) / 2, (column(2) - side) / 2},
                                          {9, (column(9) - side) / 2, (column(9) - side) / 2}};
        for (const Case& c : cases) {
            SCOPED_TRACE((acrossIsX ? "left to right, " : "top to bottom, ") + std::to_string(c.callouts) + " callouts");
            const auto [owner, member] = levelDistances(c.callouts);
            // No further apart than the channel without callouts, or the callouts and a line's clearance.
            EXPECT_LE(owner, std::max(ownerGap, 0.25 + c.before + levelled::kClear + side / 2) + kEps);
            EXPECT_LE(member, std::max(memberGap, side / 2 + c.after + levelled::kClear + 0.25) + kEps);
        }
    }
}

// A card less deep than its level (a deep card stands beside it) leaves
// room above it where only its own lines run: each label of a set into it
// sits there, right above the card at its arrowhead, with no other line as
// near as its own and over no shape.
// Owners of the given size on a level at y 0, at each x, each sending a
// set labelled 1.1 in wide into node 0.
void addOwnersAbove(const std::vector<double>& xs, LayoutGraph::Size size, double labelHeight, std::vector<Point>& centres,
                    std::vector<Box>& boxes, std::vector<RankLink>& links) {
    for (double x : xs) {
        centres.push_back({x, 0});
        boxes.push_back(Box::around(centres.back(), size.width, size.height));
        links.push_back({static_cast<int>(centres.size()) - 1, 0});
        links.back().labelWidth = 1.1;
        links.back().labelHeight = labelHeight;
    }
}

TEST(RankRoutingTest, LabelsSitInTheRoomAboveACardLessDeepThanItsLevel) {
    struct Case {
        const char* what;
        std::vector<double> owners;  // x of each owner above; each sends a labelled set into the card
        std::optional<double> passing;  // x where a set from above to below passes the card's level
    };
    const std::vector<Case> cases{
        {"one set", {0.0}, std::nullopt},
        {"two sets", {-3.0, 3.0}, std::nullopt},
        {"one set, another passing just left of the card", {0.0}, -1.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> centres{{0, -4}, {6, -4}};  // the member, 2 x 0.5 in; a card 3 in deep
        std::vector<Box> boxes{Box::around(centres[0], 2, 0.5), Box::around(centres[1], 1, 3)};
        std::vector<RankLink> links;
        addOwnersAbove(c.owners, {1, 0.5}, 0.45, centres, boxes, links);
        if (c.passing) {
            for (double y : {0.0, -8.0}) {
                centres.push_back({*c.passing, y});
                boxes.push_back(Box::around(centres.back(), 1, 0.5));
            }
            links.push_back({static_cast<int>(centres.size()) - 2, static_cast<int>(centres.size()) - 1});
        }
        const RankLayout layout = routeInRanks(centres, boxes, links, false);
        const double memberTop = layout.centres[0].y + 0.25;
        for (std::size_t k = 0; k < c.owners.size(); ++k) {
            SCOPED_TRACE(k);
            const std::optional<Box> label = layout.routes[k].label;
            ASSERT_TRUE(label);
            EXPECT_GE(label->bottom, memberTop);
            EXPECT_LT(label->bottom - memberTop, 0.1) << "right above the card, at the arrowhead";
            for (std::size_t i = 0; i < layout.centres.size(); ++i) {
                const Box card = Box::around(layout.centres[i], boxes[i].width(), boxes[i].height());
                EXPECT_FALSE(card.left < label->right && label->left < card.right && card.bottom < label->top &&
                             label->bottom < card.top)
                    << "over card " << i;
            }
            const Box near{label->left - 0.1, label->bottom - 0.1, label->right + 0.1, label->top + 0.1};
            for (std::size_t other = 0; other < links.size(); ++other) {
                if (other == k) continue;
                const std::vector<Point>& route = layout.routes[other].points;
                for (std::size_t i = 1; i < route.size(); ++i)
                    EXPECT_FALSE(std::max(route[i - 1].x, route[i].x) >= near.left && std::min(route[i - 1].x, route[i].x) <= near.right &&
                                 std::max(route[i - 1].y, route[i].y) >= near.bottom && std::min(route[i - 1].y, route[i].y) <= near.top)
                        << "set " << other << " runs by the label";
            }
        }
    }
}

// How far a box lies from an axis-aligned piece of line.
double boxToPiece(const Box& box, Point a, Point b) {
    const double dx = std::max({box.left - std::max(a.x, b.x), 0.0, std::min(a.x, b.x) - box.right});
    const double dy = std::max({box.bottom - std::max(a.y, b.y), 0.0, std::min(a.y, b.y) - box.top});
    return std::hypot(dx, dy);
}

// How a set's name reads beside its line: how far back along the line from
// the arrowhead it sits, and whether another set's line runs as near it
// (within a tenth of an inch more than its own).
struct NameAtArrow {
    double back = 0;
    std::optional<std::size_t> asNear;
};

NameAtArrow nameAtArrow(const RankLayout& layout, std::size_t k) {
    const Box& label = *layout.routes[k].label;
    const std::vector<Point>& line = layout.routes[k].points;
    double own = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i) own = std::min(own, boxToPiece(label, line[i - 1], line[i]));
    NameAtArrow name;
    // Back from the arrowhead to the first point as near the label as its line comes.
    for (std::size_t i = line.size() - 1; i > 0; --i) {
        const Point a = line[i], b = line[i - 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        bool found = false;
        for (double t = 0; t <= length; t += 0.01) {
            const Point p{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length};
            if (boxToPiece(label, p, p) <= own + 0.005) {
                name.back += t;
                found = true;
                break;
            }
        }
        if (found) break;
        name.back += length;
    }
    for (std::size_t other = 0; other < layout.routes.size() && !name.asNear; ++other) {
        const std::vector<Point>& route = layout.routes[other].points;
        for (std::size_t i = 1; other != k && i < route.size(); ++i)
            if (boxToPiece(label, route[i - 1], route[i]) <= own + 0.1) name.asNear = other;
    }
    return name;
}

// `count` sets between the levels at y 0 and -6, from x `from` on to the
// right, that all cross each other, each on a track of its own: they make
// the channel deep.
void addCrossingSets(int count, double from, std::vector<Point>& centres, std::vector<Box>& boxes,
                     std::vector<RankLink>& links) {
    const int first = static_cast<int>(centres.size());
    for (double y : {0.0, -6.0})
        for (int i = 0; i < count; ++i) {
            centres.push_back({from + 2.5 * i, y});
            boxes.push_back(Box::around(centres.back(), 2, 1));
        }
    for (int i = 0; i < count; ++i) links.push_back({first + i, first + 2 * count - 1 - i});
}

// Several sets from owners above come down into one side of a card 2 in
// wide, on a page whose channel is made deep by sets that cross far off to
// the right. Each set's name (four lines deep) ends within 3 in of its own
// arrowhead, with no other line as near it as its own, and its line turns
// off toward the card near it. Where a few long sets pass on down through
// the card's level beside it, the sets into the card run above those, not
// to cross them where they go down: the passing lines must lie low too.
TEST(RankRoutingTest, NamesOfSeveralSetsIntoOneCardSideStandAtTheirArrowheads) {
    struct Case {
        const char* what;
        std::vector<double> owners;  // x of each owner above the member at x 0
        bool passing = false;        // three sets pass the member's level 8 in to its right
        std::vector<double> ownedAbove{};  // x of cards above that the member owns a set each of
    };
    const std::vector<Case> cases{
        {"three from the left", {-14, -10, -6}},
        {"two from the left, one from the right", {-12, -7, 9}},
        {"one from the left, two from the right", {-8, 7, 12}},
        {"three from the right", {6, 10, 14}},
        {"two from the right, over passing sets", {6, 10}, true},
        {"three from the right, over passing sets", {6, 10, 14}, true},
        {"one from each side, between two sets up out of the card", {-6, 6}, false, {-10, 10}},
        {"two from the left, between two sets up out of the card", {-9, -5}, false, {-12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> centres{{0, -6}};
        std::vector<Box> boxes{Box::around(centres[0], 2, 1)};
        std::vector<RankLink> links;
        addOwnersAbove(c.owners, {2, 1}, 0.6, centres, boxes, links);
        for (double x : c.ownedAbove) {
            centres.push_back({x, 0});
            boxes.push_back(Box::around(centres.back(), 2, 1));
            links.push_back({0, static_cast<int>(centres.size()) - 1});
        }
        for (int i = 0; c.passing && i < 3; ++i) {
            centres.push_back({24.0 + 2.5 * i, 0});
            boxes.push_back(Box::around(centres.back(), 2, 1));
            centres.push_back({4.0 + 2.5 * i, -12});
            boxes.push_back(Box::around(centres.back(), 2, 1));
            links.push_back({static_cast<int>(centres.size()) - 2, static_cast<int>(centres.size()) - 1});
            links.back().passes = {8.0 + 0.2 * i};
        }
        addCrossingSets(60, 50, centres, boxes, links);
        const RankLayout layout = routeInRanks(centres, boxes, links, false);
        ASSERT_GT(layout.centres[1].y - layout.centres[0].y, 1 + 5.0) << "the channel is deep";
        const double memberTop = layout.centres[0].y + 0.5;
        for (std::size_t k = 0; k < c.owners.size(); ++k) {
            SCOPED_TRACE(k);
            const std::vector<Point>& line = layout.routes[k].points;
            ASSERT_GE(line.size(), 4u);
            EXPECT_LE(line[line.size() - 2].y - memberTop, 1.5) << "the turn toward the card";
            ASSERT_TRUE(layout.routes[k].label);
            const NameAtArrow name = nameAtArrow(layout, k);
            EXPECT_LE(name.back, 3.0) << "from its arrowhead";
            EXPECT_FALSE(name.asNear) << "set " << name.asNear.value_or(0) << " runs as near";
        }
    }
}

// A set comes down into the middle of a card's top while two long sets pass
// down beside the card, a little more than a name's width off the set's
// line on either side: a name at the arrowhead would have one of them as
// near as its own line and read as that set's. It stands by its line where
// no other line comes as near, if further back.
TEST(RankRoutingTest, ANameStandsWhereNoOtherLineIsAsNearRatherThanAtItsArrowhead) {
    std::vector<Point> centres{{0, -6}};
    std::vector<Box> boxes{Box::around(centres[0], 2, 1)};
    std::vector<RankLink> links;
    addOwnersAbove({-6}, {2, 1}, 0.6, centres, boxes, links);
    for (double x : {-1.2, 1.2}) {
        centres.push_back({x, 6});
        boxes.push_back(Box::around(centres.back(), 0.2, 1));
        centres.push_back({x, -12});
        boxes.push_back(Box::around(centres.back(), 0.2, 1));
        links.push_back({static_cast<int>(centres.size()) - 2, static_cast<int>(centres.size()) - 1});
        links.back().passes = {x, x};
    }
    const RankLayout layout = routeInRanks(centres, boxes, links, false);
    for (std::size_t k : {std::size_t{1}, std::size_t{2}}) {
        const std::vector<Point>& line = layout.routes[k].points;
        ASSERT_EQ(line.size(), 2u) << "set " << k << " passes straight down";
        ASSERT_NEAR(std::abs(line[0].x), 1.2, 0.01);
    }
    ASSERT_TRUE(layout.routes[0].label);
    const NameAtArrow name = nameAtArrow(layout, 0);
    EXPECT_FALSE(name.asNear) << "set " << name.asNear.value_or(0) << " runs as near";
}

// A band of names is given up when its names find rows in other bands; a
// name so moved must not come to stand beside another set's line. Here three
// sets come down into the card at the lower left, two of them from one owner,
// and a long set from a level above to one below passes just right of it:
// the right-hand spot beside the card's last line lies against that set.
TEST(RankRoutingTest, ANameMovedOutOfAGivenUpBandKeepsClearOfOtherLines) {
    std::vector<Point> centres{{2, 0}, {-1, 0}, {-8, 0}, {9, -6}, {-9, -6}, {-10, 6}, {-5, -12}};
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < centres.size(); ++i) boxes.push_back(Box::around(centres[i], i < 5 ? 1.6 : 0.2, 0.8));
    std::vector<RankLink> links{{2, 4}, {1, 3}, {2, 3}, {2, 4}, {0, 3}};
    for (RankLink& link : links) {
        link.labelWidth = 1.1;
        link.labelHeight = 0.6;
    }
    links.push_back({5, 6});
    const RankLayout layout = routeInRanks(centres, boxes, links, false);
    for (std::size_t k = 0; k + 1 < links.size(); ++k) {
        ASSERT_TRUE(layout.routes[k].label) << k;
        const NameAtArrow name = nameAtArrow(layout, k);
        EXPECT_FALSE(name.asNear) << "set " << k << ": set " << name.asNear.value_or(0) << " runs as near";
    }
}

// Four sets into one side of a card 2.4 in wide, spread to leave room for a
// label between the first two, while a bundle of long sets passes the
// owners' level right above the second line: that line moves off the
// bundle, but no nearer a neighbour than lines may run side by side.
TEST(RankRoutingTest, ALineSpreadForALabelMovesOffPassingLinesNoNearerItsNeighbour) {
    std::vector<Point> centres{{0, -6}};
    std::vector<Box> boxes{Box::around(centres[0], 2.4, 1)};
    std::vector<RankLink> links;
    addOwnersAbove({-14, -10, 6, 10}, {2, 1}, 0.6, centres, boxes, links);
    links[2].labelWidth = links[2].labelHeight = 0;
    // Seven sets from a level above the owners to cards beside the member,
    // passing the owners' level a track apart above the second line.
    for (int i = 0; i < 7; ++i) {
        centres.push_back({0.1 * i, 6});
        boxes.push_back(Box::around(centres.back(), 0.05, 1));
        centres.push_back({20.0 + 3 * i, -6});
        boxes.push_back(Box::around(centres.back(), 2, 1));
        links.push_back({static_cast<int>(centres.size()) - 2, static_cast<int>(centres.size()) - 1});
        links.back().passes = {0.1 * i};
    }
    const RankLayout layout = routeInRanks(centres, boxes, links, false);
    std::vector<double> ports;
    for (std::size_t k = 0; k < 4; ++k) ports.push_back(layout.routes[k].points.back().x);
    std::sort(ports.begin(), ports.end());
    for (std::size_t i = 1; i < ports.size(); ++i) EXPECT_GE(ports[i] - ports[i - 1], levelled::kOneLine) << i;
    expectNoLinesDownSideBySide(layout);
}

// Three named sets from one owner into a member down and to the right of
// it, each jogging right in the channel on a track of its own. A name
// beside a line into the member must stand below the tracks of the sets
// whose lines come down from the owner at its spot, and below its own,
// however much room lies above them: it would be struck by that line.
TEST(RankRoutingTest, ANameStandsBelowTheLinesThatComeDownAtItsSpot) {
    struct Case {
        const char* what;
        Point owner, member;
        double ownerWidth, memberWidth;
    };
    const Case cases[]{
        {"another set's line down from the owner", {2.4, 0}, {3.3, -1}, 1.6, 1.6},
        {"its own line and another's", {2.8, 0}, {1.85, -1}, 0.8, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Point> centres{c.owner, c.member};
        const std::vector<Box> boxes{Box::around(c.owner, c.ownerWidth, 0.5), Box::around(c.member, c.memberWidth, 0.5)};
        std::vector<RankLink> links(3, RankLink{0, 1});
        for (RankLink& link : links) {
            link.labelWidth = 1.1;
            link.labelHeight = 0.45;
        }
        const RankLayout layout = routeInRanks(centres, boxes, links, false);
        for (std::size_t k = 0; k < links.size(); ++k) {
            ASSERT_TRUE(layout.routes[k].label) << k;
            for (std::size_t other = 0; other < links.size(); ++other) {
                const std::vector<Point>& route = layout.routes[other].points;
                for (std::size_t i = 1; i < route.size(); ++i)
                    EXPECT_GT(boxToPiece(*layout.routes[k].label, route[i - 1], route[i]), 0.01) << "set " << other << " through the name of " << k;
            }
        }
    }
}

// Three named sets from one owner into a member well to the right, their
// names in a staircase, and a named set from that owner into the member
// beside it. That set's name stands below the staircase's last track,
// which passes over its spot: a row deeper. The staircase's first name,
// near which no other line meets either level, keeps its room above that
// track. Stacked strictly in the order of the tracks and bands,
// it would go under that track too and the new name under it: the levels
// would move apart by two rows of names and their tracks, not one.
TEST(RankRoutingTest, ANameIntoANeighbouringCardDoesNotCarryAStaircaseOfNamesDown) {
    const std::vector<Point> centres{{0.8, 0}, {1.6, -1}, {4.1, -1}};
    const std::vector<double> widths{1.6, 1.8, 1.6};
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < centres.size(); ++i) boxes.push_back(Box::around(centres[i], widths[i], 0.5));
    auto named = [](int member) {
        RankLink link{0, member};
        link.labelWidth = 1.1;
        link.labelHeight = 0.45;
        return link;
    };
    const std::vector<RankLink> staircase{named(2), named(2), named(2)};
    std::vector<RankLink> withNeighbour{named(1)};
    withNeighbour.insert(withNeighbour.end(), staircase.begin(), staircase.end());
    auto levelsApart = [&](const std::vector<RankLink>& links) {
        const RankLayout layout = routeInRanks(centres, boxes, links, false);
        return layout.centres[0].y - layout.centres[1].y;
    };
    const double row = 0.45 + levelled::kRowGap + levelled::kTrack;
    EXPECT_LE(levelsApart(withNeighbour), levelsApart(staircase) + row + kEps);
}

TEST(CirclePlacementTest, EachRingIsSpacedByItsOwnWidestBox) {
    // A hub with 60 small shapes round it and one very wide one: only the ring
    // holding the wide shape makes room for it; the others stay close.
    auto hub = [](double widest) {
        LayoutGraph graph;
        graph.sizes.assign(62, {1.0, 0.5});
        graph.sizes[61] = {widest, 0.5};
        for (int n = 1; n < 62; ++n) graph.links.push_back({0, n});
        return graph;
    };
    const double gap = 0.8;
    auto across = [&](const LayoutGraph& graph) {
        const std::vector<Point> centres = placeOnCircles(graph, 1.0, gap);
        Box all = Box::around(centres[0], 1, 0.5);
        for (std::size_t i = 0; i < centres.size(); ++i) {
            const Box a = Box::around(centres[i], graph.sizes[i].width, graph.sizes[i].height);
            all.include(a);
            for (std::size_t j = 0; j < i; ++j) {
                const Box b = Box::around(centres[j], graph.sizes[j].width, graph.sizes[j].height);
                EXPECT_GE(std::hypot(a.centre().x - b.centre().x, a.centre().y - b.centre().y),
                          (std::hypot(a.width(), a.height()) + std::hypot(b.width(), b.height())) / 2 + gap - kEps)
                    << i << " and " << j;
            }
        }
        return std::max(all.width(), all.height());
    };
    // The wide shape's ring goes about its width further out on either side;
    // every ring that far out would add that much again for each ring.
    EXPECT_LT(across(hub(10.0)), across(hub(1.0)) + 2 * 10.0 + 2);
}

// A hub with 40 members goes on rings round it. The same hub with every
// member also joined to the ones 7, 13 and 19 further in walk order sends
// lines across the gaps between the rings: the rings stand further apart.
TEST(CirclePlacementTest, RingsStandFurtherApartForTheLinesBetweenThem) {
    auto ringGap = [](bool across) {
        LayoutGraph graph;
        graph.sizes.assign(41, {2.0, 1.0});
        for (int n = 1; n <= 40; ++n) graph.links.push_back({0, n});
        if (across)
            for (int n = 1; n <= 40; ++n)
                for (int further : {7, 13, 19})
                    if (n + further <= 40) graph.links.push_back({n, n + further});
        const std::vector<Point> centres = placeOnCircles(graph, 1.0, 0.8);
        std::vector<double> radii;
        for (int n = 1; n <= 40; ++n) radii.push_back(std::hypot(centres[n].x - centres[0].x, centres[n].y - centres[0].y));
        std::sort(radii.begin(), radii.end());
        double widest = 0;
        for (std::size_t i = 1; i < radii.size(); ++i) widest = std::max(widest, radii[i] - radii[i - 1]);
        return widest;
    };
    EXPECT_GT(ringGap(true), ringGap(false) + 0.5);
}

// A hub with twelve followers on one ring, linked in pairs that the walk
// from the hub puts two or four places apart (up to a third of the way
// round): each pair comes to stand side by side, so that its line stays short.
TEST(RadialRingPlacementTest, NodesLinkedOnOneRingStandSideBySide) {
    LayoutGraph graph;
    graph.sizes.assign(13, {2.0, 1.0});
    for (int f = 1; f <= 12; ++f) graph.links.push_back({0, f});
    for (auto [a, b] : {std::pair{1, 5}, {2, 6}, {3, 7}, {4, 8}, {9, 11}, {10, 12}}) graph.links.push_back({a, b});
    const std::vector<Point> centres = placeOnRadialRings(graph, 0.8);
    auto angleOf = [&](int n) { return std::atan2(centres[n].y - centres[0].y, centres[n].x - centres[0].x); };
    for (std::size_t k = 12; k < graph.links.size(); ++k) {
        const auto& l = graph.links[k];
        const double apart = std::abs(std::remainder(angleOf(l.from) - angleOf(l.to), 2 * std::numbers::pi));
        EXPECT_LT(apart, 2 * std::numbers::pi / 12 + 1e-6) << l.from << " and " << l.to;
    }
}

// A hub with eight followers, each with one of its own: the followers stand
// on the first ring, theirs on the second. The same graph with every outer
// node also joined to three more followers sends 24 more lines round the gap
// between the rings: the gap widens for them, and no two boxes come closer
// than the least gap on either axis.
TEST(RadialRingPlacementTest, TheGapBetweenRingsGrowsWithTheLinesThatRunRoundIt) {
    auto hub = [](bool across) {
        LayoutGraph graph;
        graph.sizes.assign(1 + 8 + 8, {2.0, 1.0});
        for (int f = 0; f < 8; ++f) {
            graph.links.push_back({0, 1 + f});
            graph.links.push_back({1 + f, 9 + f});
            if (across)
                for (int other : {2, 4, 6}) graph.links.push_back({1 + (f + other) % 8, 9 + f});
        }
        return graph;
    };
    auto ringGap = [](const std::vector<Point>& centres) {
        auto from = [&](int n) { return std::hypot(centres[n].x - centres[0].x, centres[n].y - centres[0].y); };
        double inner = 0, outer = std::numeric_limits<double>::infinity();
        for (int n = 1; n <= 8; ++n) inner = std::max(inner, from(n));
        for (int n = 9; n < 17; ++n) outer = std::min(outer, from(n));
        return outer - inner;
    };
    const double gap = 0.8;
    const LayoutGraph tree = hub(false), crossed = hub(true);
    const std::vector<Point> plain = placeOnRadialRings(tree, gap), busy = placeOnRadialRings(crossed, gap);
    EXPECT_GT(ringGap(busy), ringGap(plain) + 0.5);
    for (const auto* centres : {&plain, &busy})
        for (std::size_t i = 0; i < centres->size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const double dx = std::abs((*centres)[i].x - (*centres)[j].x), dy = std::abs((*centres)[i].y - (*centres)[j].y);
                EXPECT_TRUE(dx >= 2 + gap - kEps || dy >= 1 + gap - kEps) << i << " and " << j;
            }
}

// `count` index callouts of REC-000, 2 in square, dropped on the card's pin
// and glued to it, as the drawing runs do.
void glueIndexCallouts(Application& app, Page& page, Shape& card, int count) {
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    for (int k = 0; k < count; ++k) {
        Shape& note = page.drop(flow.master("ANNOTATION"), card.cellSRC(1, 1, 0).resultIU(), card.cellSRC(1, 1, 1).resultIU());
        note.cellSRC(1, 1, 2).setResultIU(2);
        note.cellSRC(1, 1, 3).setResultIU(2);
        note.setText("REC-000-NDX" + std::to_string(k) + "\r\nREC-000-KEY ASC\r\nDUPLICATES NOT ALLOWED");
        note.cellSRC(1, 4, 0).glueTo(card.cellSRC(1, 1, 0));
    }
}

}  // namespace

// An owner of 25 sets whose card side has room for a few ports only: in the
// levelled styles the side grows along the level, so that its lines leave it
// at least 0.07 in apart and never run side by side closer (read back from
// the saved file).
// REC-000, the owner of every other record of a page of `members` + 1, on a card of the size given.
Shape& crowdedOwner(Application& app, int members, double width, double height) {
    RecordGraph graph{"CROWDED", members + 1, {}};
    for (int member = 1; member <= members; ++member) graph.sets.push_back({0, member});
    Page& page = buildGraphPage(app, graph);
    for (const auto& s : page.shapes())
        if (s->name() == "REC-000") {
            s->writeValue("Width", FormulaValue::ofNumber(width));
            s->writeValue("Height", FormulaValue::ofNumber(height));
            return *s;
        }
    throw std::logic_error("no owner");
}

// The checker's figures of the page, read back from the saved file.
qm::drawcheck::DrawingFigures figuresAsSaved(Page& page) {
    qm::test::TempFolder folder;
    page.document().saveAs(folder / "crowded.vsdx");
    return qm::drawcheck::checkDrawing(folder / "crowded.vsdx");
}

TEST(CrowdedSideTest, OwnerOfManySetsGrowsSoItsLinesKeepApart) {
    for (std::int16_t style : {0, 4, 5}) {
        SCOPED_TRACE("style " + std::to_string(style));
        FixedTextMeasurer measurer;
        Application app{measurer};
        Shape& owner = crowdedOwner(app, 25, 1.5, 1);  // a card of a real record's size
        Page& page = *owner.containingPage();
        const double before = style == 5 ? owner.valueOf("Height").number : owner.valueOf("Width").number;
        applyLayoutStyle(page, style);
        const double after = style == 5 ? owner.valueOf("Height").number : owner.valueOf("Width").number;
        EXPECT_GE(after, 26 * 0.1 - kEps);
        EXPECT_LT(before, 26 * 0.1);
        const auto f = figuresAsSaved(page);
        EXPECT_EQ(f.connectors, 25);
        EXPECT_EQ(f.closeRuns, 0);
        EXPECT_EQ(f.sharedStretches, 0);
        EXPECT_EQ(f.segmentsThroughCards, 0);
        EXPECT_EQ(f.labelsCrossed, 0);
    }
}

// An owner of 30 sets on a small card, in the styles routed on a grid:
// the card has room for about 20 lines a cell apart round its sides, so it
// grows until each line has a point of its own on it (read back from the
// saved file; before, ten lines shared their end and first stretch with
// another).
TEST(CrowdedSideTest, OwnerOfMoreSetsThanItsSidesHoldGrowsOnAGrid) {
    constexpr int kMembers = 30;
    for (std::int16_t style : {1, 2, 3, 6, 7}) {
        SCOPED_TRACE("style " + std::to_string(style));
        FixedTextMeasurer measurer;
        Application app{measurer};
        Shape& owner = crowdedOwner(app, kMembers, 1, 0.5);
        Page& page = *owner.containingPage();
        applyLayoutStyle(page, style);
        EXPECT_GT(owner.valueOf("Width").number, 1);
        EXPECT_DOUBLE_EQ(owner.valueOf("Height").number, 0.5);
        std::vector<Point> ends;
        for (const auto& s : page.shapes())
            if (s->isOneD()) ends.push_back(page.connectorPath(*s).front());
        ASSERT_EQ(ends.size(), static_cast<std::size_t>(kMembers));
        for (std::size_t i = 0; i < ends.size(); ++i)
            for (std::size_t j = i + 1; j < ends.size(); ++j)
                EXPECT_GT(std::hypot(ends[i].x - ends[j].x, ends[i].y - ends[j].y), 0.1) << i << " and " << j;
        const auto f = figuresAsSaved(page);
        EXPECT_EQ(f.sharedStretches, 0);
        EXPECT_EQ(f.closeRuns, 0);
        EXPECT_EQ(f.cardOverlaps, 0);
        EXPECT_TRUE(f.readable());
    }
}

// A junction record that eight owners' sets come into, each with a label of
// four lines as real set labels are: their lines reach the junction's top a
// few tenths of an inch apart, closer than a label is wide, so beside any of
// them at the junction's edge lie the others. In the levelled styles no
// other line runs through any label (read back from the saved file).
TEST(CrowdedSideTest, LinesIntoOneCardLeaveTheirLabelsUncrossed) {
    constexpr int kOwners = 12;
    RecordGraph graph{"JUNCTION", kOwners + 4, {}};
    for (int owner = 1; owner <= kOwners; ++owner) {
        graph.sets.push_back({kOwners + 1, owner});
        graph.sets.push_back({owner, 0});
        graph.sets.push_back({owner, kOwners + 2});
        graph.sets.push_back({owner, kOwners + 3});
    }
    for (std::int16_t style : {0, 4, 5}) {
        SCOPED_TRACE("style " + std::to_string(style));
        FixedTextMeasurer measurer;
        Application app{measurer};
        Page& page = buildGraphPage(app, graph);
        int n = 0;
        for (const auto& s : page.shapes())
            if (s->isOneD())
                s->setText("SET-" + std::to_string(++n) + "\r\nNEXT 3 PRIOR 4 OWNER 5\r\nMANDATORY AUTOMATIC\r\nSORTED");
        applyLayoutStyle(page, style);
        qm::test::TempFolder folder;
        page.document().saveAs(folder / "junction.vsdx");
        const auto f = qm::drawcheck::checkDrawing(folder / "junction.vsdx");
        EXPECT_EQ(f.labels, 4 * kOwners);
        EXPECT_EQ(f.labelsCrossed, 0);
        EXPECT_EQ(f.closeRuns, 0);
        EXPECT_TRUE(f.readable());
    }
}

// A record with four index callouts of 2 x 2 in, into which a few owners'
// sets come, each named in four lines: its callouts stand beside it,
// reaching past its card above and below, where the names of the sets stand
// at their arrowheads. In every style no leader runs through a name, a
// callout or another card (read back from the saved file; before, the
// leaders of the callouts above the card ran to the middle of its top and
// struck the names there), nor across a set's line. Every leader crosses
// the gap between the card and its callouts: a name at the card's corner
// that reached into that gap was struck too (the wider names, in style 3).
TEST(CrowdedSideTest, LeadersOfACardsCalloutsKeepOffTheNamesAtItsArrowheads) {
    struct Row {
        int owners;
        const char* rest;  // the set label's lines after its name
    };
    const Row rows[] = {
        {3, "\r\nNEXT 3 PRIOR 4 OWNER 5\r\nOPTIONAL MANUAL\r\nORDER LAST"},
        {3, "\r\nNEXT 1\r\nOWNER 2 OPTIONAL AUTOMATIC DUPLICATES\r\nLAST"},
    };
    constexpr int kCallouts = 4;
    for (const Row& row : rows) {
        const int owners = row.owners;
        RecordGraph graph{"INDEXED", owners + 3, {}};
        for (int owner = 1; owner <= owners; ++owner) graph.sets.push_back({owner, 0});
        graph.sets.push_back({0, owners + 1});
        graph.sets.push_back({0, owners + 2});
        for (std::int16_t style : {0, 1, 2, 3, 5, 6, 7}) {
            SCOPED_TRACE("owners " + std::to_string(owners) + ", style " + std::to_string(style));
            FixedTextMeasurer measurer;
            Application app{measurer};
            Page& page = buildGraphPage(app, graph);
            int n = 0;
            Shape* indexed = nullptr;
            for (const auto& s : page.shapes()) {
                if (s->isOneD())
                    s->setText("SET-" + std::to_string(++n) + row.rest);
                else if (s->name() == "REC-000") indexed = s.get();
            }
            ASSERT_NE(indexed, nullptr);
            glueIndexCallouts(app, page, *indexed, kCallouts);
            applyLayoutStyle(page, style);
            // Whether the segments a-b and c-d cross at a point inside both.
            auto crosses = [](Point a, Point b, Point c, Point d) {
                auto turn = [](Point p, Point q, Point r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
                return turn(a, b, c) * turn(a, b, d) < 0 && turn(c, d, a) * turn(c, d, b) < 0;
            };
            for (const auto& note : page.shapes()) {
                if (!note->hasLeader()) continue;
                const Box box = boxOf(*note);
                const Point from = leaderStart(box, boxOf(*indexed)), to = page.gluePoint(*note, true);
                for (const auto& line : page.shapes()) {
                    if (!line->isOneD()) continue;
                    const std::vector<Point> path = page.connectorPath(*line);
                    for (std::size_t i = 1; i < path.size(); ++i)
                        EXPECT_FALSE(crosses(from, to, path[i - 1], path[i])) << "a leader crosses " << line->text();
                }
            }
            const auto f = figuresAsSaved(page);
            EXPECT_EQ(f.labels, owners + 2);
            EXPECT_EQ(f.callouts, kCallouts);
            EXPECT_EQ(f.labelsStruck, 0);
            EXPECT_EQ(f.calloutsStruck, 0);
            EXPECT_EQ(f.leadersThroughCards, 0);
            EXPECT_EQ(f.labelsCrossed, 0);
            EXPECT_TRUE(f.readable());
        }
    }
}

// A callout just past the corner of a side that lines meet right up to
// that corner (levels left to right, an owner of many sets): its leader
// ends round the corner, not on that side through the arrowhead of the line
// nearest the corner (read back from the saved file).
TEST(CrowdedSideTest, LeaderFromPastACrowdedCornerKeepsOffTheArrowheadThere) {
    FixedTextMeasurer measurer;
    Application app{measurer};
    Page& page = buildGraphPage(app, {"CORNER", 2, {{1, 0}}});
    Shape* card = nullptr;
    Shape* owner = nullptr;
    Shape* line = nullptr;
    for (const auto& s : page.shapes()) {
        if (s->isOneD()) line = s.get();
        else if (s->name() == "REC-000") card = s.get();
        else if (s->name() == "REC-001") owner = s.get();
    }
    ASSERT_TRUE(card && owner && line);
    card->writeValue("Width", FormulaValue::ofNumber(2));
    card->writeValue("Height", FormulaValue::ofNumber(2.3));
    placeCentreAt(*card, {10, 10});
    placeCentreAt(*owner, {16, 8.88});
    // The set comes in level with a point just above the card's lower right corner.
    page.setRoute(line->id(), {{14, 8.88}, {11, 8.88}});
    glueIndexCallouts(app, page, *card, 1);
    Shape* note = nullptr;
    for (const auto& s : page.shapes())
        if (s->hasLeader()) note = s.get();
    ASSERT_TRUE(note);
    placeCentreAt(*note, {12.1, 7.75});  // past the corner, a little more below the card than beside it
    const auto f = figuresAsSaved(page);
    EXPECT_EQ(f.callouts, 1);
    EXPECT_EQ(f.arrowheadsStruck, 0);
    EXPECT_EQ(f.leadersThroughCards, 0);
}

// A card with a tall column of callouts and one linked card beside it: in
// every style that routes round the cards, the column stands on the far
// side of the card, so the set's line comes straight across instead of
// going round the column's end; the callouts there lead from their side
// that faces the card, with their brackets turned to it.
TEST(CalloutSideTest, ACardsCalloutColumnStandsAwayFromTheCardItsSetGoesTo) {
    constexpr int kCallouts = 8;
    for (const bool owns : {true, false}) {
        RecordGraph graph{"INDEXED", 2, {owns ? std::pair{0, 1} : std::pair{1, 0}}};
        for (std::int16_t style : {1, 2, 3, 6, 7}) {
            SCOPED_TRACE(std::string(owns ? "owner" : "member") + ", style " + std::to_string(style));
            FixedTextMeasurer measurer;
            Application app{measurer};
            Page& page = buildGraphPage(app, graph);
            Shape* indexed = nullptr;
            for (const auto& s : page.shapes())
                if (s->name() == "REC-000") indexed = s.get();
            ASSERT_NE(indexed, nullptr);
            glueIndexCallouts(app, page, *indexed, kCallouts);
            applyLayoutStyle(page, style);
            qm::test::TempFolder folder;
            page.document().saveAs(folder / "callouts.vsdx");
            const qm::drawcheck::DrawnPage drawn = qm::drawcheck::readDrawing(folder / "callouts.vsdx");
            ASSERT_EQ(drawn.cards.size(), 2u);
            ASSERT_EQ(drawn.callouts.size(), static_cast<std::size_t>(kCallouts));
            const int card = drawn.callouts.front().card, other = 1 - card;
            const auto c = drawn.cards[card].centre(), o = drawn.cards[other].centre();
            // The placement puts the two side by side; this is the case the column can stand in the way of.
            ASSERT_GT(std::abs(o.x - c.x), std::abs(o.y - c.y));
            const bool otherRight = o.x > c.x;
            for (const auto& note : drawn.callouts) {
                EXPECT_EQ(note.box.centre().x > c.x, !otherRight) << "a callout between the card and its linked card";
                ASSERT_FALSE(note.leader.empty());
                EXPECT_NEAR(note.leader.front().x, otherRight ? note.box.right : note.box.left, 1e-6)
                    << "a leader leaves the side away from its card";
            }
            // The bracket on the side the leader leaves from.
            for (const auto& note : page.shapes()) {
                if (!note->hasLeader()) continue;
                for (const auto& row : note->geometry().front().rows)
                    EXPECT_EQ(row.x > 0.5, otherRight) << "a bracket turned away from its card";
            }
            const auto f = qm::drawcheck::checkDrawing(folder / "callouts.vsdx");
            EXPECT_EQ(f.detours, 0);
            EXPECT_EQ(f.hooks, 0);
            EXPECT_EQ(f.calloutsStruck, 0);
            EXPECT_EQ(f.leadersThroughCards, 0);
            EXPECT_TRUE(f.readable());
        }
    }
}

// The side a card's column goes to is decided by its near linked cards: a
// hub's many lines to far cards go round the column's end at little cost
// for their length, while a near card's line would go twice its way.
TEST(CalloutSideTest, TheNearLinkedCardsDecideTheColumnsSide) {
    struct Row {
        std::vector<Point> linked;  // centres of the cards linked to the card at (0, 0)
        bool left;                  // the column expected left of the card
    };
    const Row rows[] = {
        {{{13, 1}}, true},
        {{{-13, 1}}, false},
        {{{-100, 0}, {-100, 10}, {-100, -10}, {-110, 0}, {-120, 5}, {13, 0}}, true},
        {{{100, 0}, {100, 10}, {100, -10}, {110, 0}, {120, 5}, {-13, 0}}, false},
        {{{2, 30}, {-1, -40}}, false},  // above and below: the column is in no line's way
    };
    constexpr int kCallouts = 8;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.linked.size()) + " linked, first at x " +
                     ::testing::PrintToString(row.linked.front().x));
        LayoutGraph whole;
        whole.sizes.push_back({2.0, 1.0});
        for (std::size_t k = 0; k < row.linked.size(); ++k) {
            whole.links.push_back({0, static_cast<int>(whole.sizes.size())});
            whole.sizes.push_back({2.0, 1.0});
        }
        std::vector<bool> isCallout(whole.sizes.size(), false);
        for (int c = 0; c < kCallouts; ++c) {
            whole.links.push_back({static_cast<int>(whole.sizes.size()), 0});
            whole.sizes.push_back({2.0, 2.0});
            isCallout.push_back(true);
        }
        const FoldedCallouts folded = foldCallouts(whole, isCallout, false);
        std::vector<Point> centres(folded.graph.sizes.size());
        for (std::size_t k = 0; k < row.linked.size(); ++k) centres[static_cast<std::size_t>(folded.nodeOf[k + 1])] = row.linked[k];
        const UnfoldedPlacement placed =
            unfoldCallouts(folded, whole, centres, false, columnsAwayFromLinks(folded, centres));
        const Box& card = placed.boxes[0];
        for (std::size_t c = row.linked.size() + 1; c < placed.boxes.size(); ++c) {
            const Box& callout = placed.boxes[c];
            EXPECT_TRUE(row.left ? callout.right < card.left : callout.left > card.right);
            EXPECT_NEAR(row.left ? card.left - callout.right : callout.left - card.right, 0.1, 1e-9) << "the gap beside the card";
        }
    }
}

// A network of 120 records and 180 sets in the styles of straight lines,
// with rounded corners and without: no two of its lines run side by side
// closer than a reader can tell apart (read back from the saved file).
TEST(CloseLinesTest, StraightRoutesKeepTheirLinesApart) {
    for (std::int16_t style : {1, 7}) {
        SCOPED_TRACE("style " + std::to_string(style));
        FixedTextMeasurer measurer;
        Application app{measurer};
        Page& page = buildGraphPage(app, largeGraph(120, 180));
        applyLayoutStyle(page, style);
        qm::test::TempFolder folder;
        page.document().saveAs(folder / "network.vsdx");
        const auto f = qm::drawcheck::checkDrawing(folder / "network.vsdx");
        EXPECT_EQ(f.connectors, 180);
        EXPECT_EQ(f.closeRuns, 0);
        EXPECT_TRUE(f.readable());
    }
}

// A network of more connectors than the routes go round labels for at
// length, every set label four lines, in the radial and circular styles of
// straight lines: its cards go on rings round the most central one with room
// for the lines between them, and the routes keep off the labels placed
// before them where that costs little, so that no more than one label in 50
// has another line through it (read back from the saved file; placed by
// twopi, or on circles in walk order, one in 40 to one in 12 had).
TEST(CrowdedPageTest, RoutesOfALargePageKeepOffLabels) {
    for (std::int16_t style : {1, 7}) {
        SCOPED_TRACE("style " + std::to_string(style));
        FixedTextMeasurer measurer;
        Application app{measurer};
        Page& page = buildGraphPage(app, largeGraph(450, 620));
        int n = 0;
        for (const auto& s : page.shapes())
            if (s->isOneD()) s->setText("SET-" + std::to_string(++n) + "\r\nNEXT 3 PRIOR 4\r\nOPTIONAL AUTOMATIC\r\nSORTED");
        applyLayoutStyle(page, style);
        qm::test::TempFolder folder;
        page.document().saveAs(folder / "network.vsdx");
        const auto f = qm::drawcheck::checkDrawing(folder / "network.vsdx");
        EXPECT_EQ(f.labels, 620);
        EXPECT_LE(f.labelsCrossed * 50, f.labels);
        // Lines keep far enough off the labels that few pass one as near as its own line.
        EXPECT_LE(f.labelsAmbiguous * 100, f.labels);
        EXPECT_TRUE(f.readable());
    }
}

// Thirty groups of six cards, each linked to all of its group, the groups in
// a chain: 479 links, more than the circles circo makes stay readable for.
// Each group stands round a circle of its own.
TEST(CirclesOfLinkedCardsTest, CloselyLinkedCardsStandOnOneCircle) {
    constexpr int kGroups = 30, kSize = 6;
    LayoutGraph graph;
    graph.sizes.assign(kGroups * kSize, {2.0, 1.0});
    for (int g = 0; g < kGroups; ++g) {
        for (int a = 0; a < kSize; ++a)
            for (int b = a + 1; b < kSize; ++b) graph.links.push_back({g * kSize + a, g * kSize + b});
        if (g > 0) graph.links.push_back({(g - 1) * kSize, g * kSize});
    }
    const std::vector<Point> centres = placeOnCirclesOfLinkedCards(graph, 1.5, 0.8);
    for (int g = 0; g < kGroups; ++g) {
        Point middle;
        for (int a = 0; a < kSize; ++a) middle = {middle.x + centres[g * kSize + a].x / kSize, middle.y + centres[g * kSize + a].y / kSize};
        const double radius = std::hypot(centres[g * kSize].x - middle.x, centres[g * kSize].y - middle.y);
        EXPECT_GT(radius, 1.0) << "group " << g;
        for (int a = 1; a < kSize; ++a)
            EXPECT_NEAR(std::hypot(centres[g * kSize + a].x - middle.x, centres[g * kSize + a].y - middle.y), radius, 1e-6)
                << "group " << g << " card " << a;
    }
    // No two boxes come closer than the least gap across or up.
    for (std::size_t i = 0; i < centres.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const double dx = std::abs(centres[i].x - centres[j].x), dy = std::abs(centres[i].y - centres[j].y);
            EXPECT_TRUE(dx >= 2 + 0.8 - kEps || dy >= 1 + 0.8 - kEps) << i << " and " << j;
        }
}

// A network of more than 400 sets: the styles that place cards differently
// (default, radial, left to right, circular) give different places, and the
// radial styles that differ only in how their lines run give one placement
// and different lines.
TEST_F(LayoutShapeTest, EightStylesStayApartOnALargePage) {
    const RecordGraph graph = largeGraph(160, 410);
    auto placesAndLines = [&](int style) {
        Page& page = laidOut(graph, style);
        std::vector<Point> places;
        std::vector<std::vector<Point>> lines;
        for (const auto& s : page.shapes()) {
            if (s->isOneD()) lines.push_back(page.routeOf(s->id()) ? *page.routeOf(s->id()) : std::vector<Point>{});
            else if (!isPageAnchored(*s)) places.push_back(boxOf(*s).centre());
        }
        // Relative to the first card: the page centres whatever it holds.
        for (std::size_t i = places.size(); i-- > 0;) places[i] = {places[i].x - places[0].x, places[i].y - places[0].y};
        return std::pair{places, lines};
    };
    auto farthestApart = [](const std::vector<Point>& a, const std::vector<Point>& b) {
        double most = 0;
        for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::hypot(a[i].x - b[i].x, a[i].y - b[i].y));
        return most;
    };
    std::map<int, std::pair<std::vector<Point>, std::vector<std::vector<Point>>>> drawn;
    for (int style : {0, 1, 2, 3, 5, 6}) drawn[style] = placesAndLines(style);
    const std::vector<int> placements{0, 1, 5, 6};
    for (std::size_t a = 0; a < placements.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            EXPECT_GT(farthestApart(drawn[placements[a]].first, drawn[placements[b]].first), 2.0)
                << "styles " << placements[b] << " and " << placements[a];
    EXPECT_LT(farthestApart(drawn[2].first, drawn[3].first), kEps);
    // Lines that take another way in style 3 than in style 2.
    const auto &right = drawn[2].second, &oneBend = drawn[3].second;
    ASSERT_EQ(right.size(), oneBend.size());
    std::size_t other = 0;
    for (std::size_t k = 0; k < right.size(); ++k)
        if (right[k].size() != oneBend[k].size() || farthestApart(right[k], oneBend[k]) > kEps) ++other;
    EXPECT_GT(other * 4, right.size());
}

// Cards placed on Graphviz's rings, or on circles of our own (circular
// pages too large for circo), stand further apart than the least gap the
// placement keeps, in proportion to the page: lines between the closest of
// them need room, or the router's searches for them flood the grid.
TEST_F(LayoutShapeTest, CardsOnRingsAndCirclesLeaveRoomBeyondTheLeastGapForTheLinesBetweenThem) {
    for (const auto& [graph, style] : {std::pair{largeGraph(60, 90), 1}, std::pair{largeGraph(40, 70), 2},
                                       std::pair{largeGraph(110, 140), 7}, std::pair{largeGraph(105, 120), 6}}) {
        Page& page = laidOut(graph, style);
        std::vector<Box> cards;
        for (const auto& s : page.shapes())
            if (!s->isOneD() && !isPageAnchored(*s)) cards.push_back(boxOf(*s));
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j) {
                const Box &a = cards[i], &b = cards[j];
                least = std::min(least, std::max({a.left - b.right, b.left - a.right, a.bottom - b.top, b.bottom - a.top}));
            }
        EXPECT_GT(least, 0.86) << "style " << style << ", " << cards.size() << " cards";
    }
}

// The one-bend styles: radial simple VH leaves its cards up or down and
// enters across; circular simple HV leaves across and enters up or down;
// right-angle routing keeps to neither. Most lines of a network follow the
// style where it has room to (about a quarter did either way before).
TEST_F(LayoutShapeTest, OneBendStylesLeaveAndEnterByTheirSides) {
    struct Case {
        int style;
        bool upDownFirst;
    };
    auto upDown = [](Point a, Point b) { return std::abs(b.y - a.y) > std::abs(b.x - a.x); };
    for (const Case& c : {Case{3, true}, Case{6, false}}) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        Page& page = laidOut(largeGraph(60, 90), c.style);
        int lines = 0, asked = 0;
        for (const auto& s : page.shapes()) {
            const std::vector<Point>* route = s->isOneD() ? page.routeOf(s->id()) : nullptr;
            if (!route || route->size() < 2) continue;
            ++lines;
            const bool leaves = upDown((*route)[0], (*route)[1]), enters = upDown(route->rbegin()[1], route->back());
            if (leaves == c.upDownFirst && enters != c.upDownFirst) ++asked;
        }
        EXPECT_EQ(lines, 90);
        EXPECT_GT(asked * 3, lines * 2);
    }
}
