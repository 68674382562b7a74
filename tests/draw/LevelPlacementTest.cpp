// The engine's own placement in levels, read from the centres it gives:
// levels, the order along them, the gaps between cards.

#include "draw/layout/LevelPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

using namespace qm::draw;

namespace {

// Each node's level: the rank of its centre's y among the distinct ones, the top level first.
std::vector<int> levelsOf(const std::vector<Point>& centres) {
    std::vector<double> ys;
    for (Point c : centres) ys.push_back(-c.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<int> levels;
    for (Point c : centres) levels.push_back(static_cast<int>(std::lower_bound(ys.begin(), ys.end(), -c.y) - ys.begin()));
    return levels;
}

// No two cards of a level come closer along it than the gap.
void expectApart(const LayoutGraph& graph, const std::vector<Point>& centres, double gap) {
    for (std::size_t a = 0; a < centres.size(); ++a)
        for (std::size_t b = a + 1; b < centres.size(); ++b) {
            if (centres[a].y != centres[b].y) continue;
            EXPECT_GE(std::abs(centres[a].x - centres[b].x), (graph.sizes[a].width + graph.sizes[b].width) / 2 + gap - 1e-9)
                << a << " and " << b;
        }
}

TEST(LevelPlacementTest, OwnersStandAboveTheirMembersAtLeastTheirLeastLevelsApartAndOneLinkOfACycleRunsUp) {
    // 0 -> 1 -> 2 -> 0 is a cycle; 0 -> 3 asks for three levels; 3 -> 4 and 4 -> 5 follow.
    LayoutGraph graph;
    graph.sizes.assign(6, {1.5, 0.8});
    graph.links = {{0, 1}, {1, 2}, {2, 0}, {0, 3, 3}, {3, 4}, {4, 5}};
    const std::vector<Point> centres = placeInLevels(graph, false, 1.0);
    const std::vector<int> level = levelsOf(centres);
    int upwards = 0;
    for (const auto& link : graph.links) {
        const int down = level[link.to] - level[link.from];
        EXPECT_NE(down, 0) << link.from << " -> " << link.to;
        if (down < 0) ++upwards;
        else EXPECT_GE(down, link.minlen) << link.from << " -> " << link.to;
    }
    EXPECT_EQ(upwards, 1);
    expectApart(graph, centres, 0.4);
}

// Owners in a row, each owning the member below it and the next one: a
// ladder that has a drawing without crossings. The links are listed so that
// the first walk down meets the members out of order; the sweeps put them
// back. The left-to-right arrangement is the same turned, the first level
// at the left and the order running down.
TEST(LevelPlacementTest, ALadderListedOutOfOrderIsPlacedWithoutCrossings) {
    constexpr int kRungs = 12;
    LayoutGraph graph;
    graph.sizes.assign(2 * kRungs, {1.2, 0.6});
    for (int i = 0; i < kRungs; ++i) {
        const int member = kRungs + (i * 5) % kRungs;  // members' indexes scrambled
        const int next = kRungs + ((i + 1) * 5) % kRungs;
        if (i + 1 < kRungs) graph.links.push_back({i, next});
        graph.links.push_back({i, member});
    }
    for (bool acrossIsX : {false, true}) {
        SCOPED_TRACE(acrossIsX ? "left to right" : "top to bottom");
        std::vector<Point> centres = placeInLevels(graph, acrossIsX, 1.0);
        if (acrossIsX)  // turned back: levels down the page, the order along x
            for (Point& c : centres) c = {-c.y, -c.x};
        for (std::size_t a = 0; a < graph.links.size(); ++a)
            for (std::size_t b = a + 1; b < graph.links.size(); ++b) {
                const auto &s = graph.links[a], &t = graph.links[b];
                if (s.from == t.from || s.to == t.to) continue;
                EXPECT_GT((centres[s.from].x - centres[t.from].x) * (centres[s.to].x - centres[t.to].x), 0)
                    << s.from << "->" << s.to << " crosses " << t.from << "->" << t.to;
            }
        const std::vector<int> level = levelsOf(centres);
        for (int i = 0; i < kRungs; ++i) EXPECT_EQ(level[i], 0);
        for (int i = kRungs; i < 2 * kRungs; ++i) EXPECT_EQ(level[i], 1);
    }
}

// A dictionary's network in small: cards in a flow, each owned by one a
// little before it, and most also by others near it in the flow, before or
// after it, so that every card lies on cycles. A walk along the links goes
// deep into the flow and back, and keeping the links it walks puts the
// cards on as many levels as the walk is long (half as many levels as
// cards, here); turned against an order that few links run back against,
// they take a level for every few cards.
TEST(LevelPlacementTest, LinksThatCloseCyclesAreTurnedSoThatTheLevelsStayFew) {
    constexpr int kCards = 300;
    std::uint32_t seed = 12345;
    auto below = [&](int n) {  // the same numbers on every platform
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    LayoutGraph graph;
    graph.sizes.assign(kCards, {1.5, 0.6});
    std::set<std::pair<int, int>> joined;
    auto link = [&](int owner, int member) {
        if (owner != member && owner >= 0 && owner < kCards && joined.insert(std::minmax(owner, member)).second)
            graph.links.push_back({owner, member});
    };
    for (int i = 1; i < kCards; ++i) {
        link(i - 1 - below(std::min(i, 15)), i);
        for (int more = below(4); more > 0; --more) link(i - 40 + below(81), i);
    }
    const std::vector<int> level = levelsOf(placeInLevels(graph, false, 1.0));
    const int levels = *std::max_element(level.begin(), level.end()) + 1;
    int upwards = 0;
    for (const auto& l : graph.links)
        if (level[l.to] < level[l.from]) ++upwards;
    EXPECT_LE(levels, kCards / 5) << upwards << " links run upwards";
}

}  // namespace

// Four long sets from a row of owners to one member two levels down pass
// the middle level beside its one card: they go through in a bundle, their
// lines closer together than the cards are (0.35 in, where they want to be
// nearer still), and keep 1 in off the card, where the labels at its edge
// lie. Each is told by its ends, from the upper one down.
TEST(LevelPlacementTest, LongSetsPassALevelInABundleWellOffItsCards) {
    LayoutGraph graph;
    graph.sizes.assign(8, {1.5, 0.8});
    for (int owner = 3; owner <= 6; ++owner) graph.sizes[owner] = {0.2, 0.8};  // their sets want to pass 0.3 in apart
    // 0 -> 1 -> 2 through the card 1 on the middle level; owners 3..6 to the member 7.
    graph.links = {{0, 1}, {1, 2}, {3, 7, 2}, {4, 7, 2}, {5, 7, 2}, {6, 7, 2}};
    PassingPlaces passing;
    const std::vector<Point> centres = placeInLevels(graph, false, 1.0, {}, &passing);
    ASSERT_EQ(passing.size(), 4u);
    std::vector<double> places;
    for (int owner = 3; owner <= 6; ++owner) {
        const auto found = passing.find({owner, 7});
        ASSERT_NE(found, passing.end()) << owner;
        ASSERT_EQ(found->second.size(), 1u) << owner;
        places.push_back(found->second[0]);
    }
    std::sort(places.begin(), places.end());
    for (std::size_t i = 1; i < places.size(); ++i) {
        EXPECT_GE(places[i] - places[i - 1], 0.35 - 1e-6);
        EXPECT_LT(places[i] - places[i - 1], 0.4);
    }
    const double cardLeft = centres[1].x - 0.75, cardRight = centres[1].x + 0.75;
    for (double p : places) EXPECT_TRUE(p <= cardLeft - 1.0 + 1e-6 || p >= cardRight + 1.0 - 1e-6) << p;
}
