// The engine's own placement in levels, read from the centres it gives:
// levels, the order along them, the gaps between cards.

#include "draw/layout/LevelAssignment.h"
#include "draw/layout/LevelParts.h"
#include "draw/layout/LevelPlacement.h"
#include "draw/layout/WideLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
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

// A dictionary's network in small: cards in a flow, each owned by one a
// little before it, and most also by up to `mostOwners` - 1 others near
// it in the flow, before or after it (with `hubs`, one in five of those a
// hub among the first cards), so that every card lies on cycles.
LayoutGraph networkInSmall(int cards, int mostOwners, bool hubs, std::uint32_t seed) {
    auto below = [&](int n) {  // the same numbers on every platform
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    LayoutGraph graph;
    graph.sizes.assign(static_cast<std::size_t>(cards), {1.5, 0.6});
    std::set<std::pair<int, int>> joined;
    auto link = [&](int owner, int member) {
        if (owner != member && owner >= 0 && owner < cards && joined.insert(std::minmax(owner, member)).second)
            graph.links.push_back({owner, member});
    };
    for (int i = 1; i < cards; ++i) {
        link(i - 1 - below(std::min(i, 15)), i);
        for (int more = below(mostOwners); more > 0; --more)
            link(hubs && below(5) == 0 ? below(cards / 20 + 1) : i - 40 + below(81), i);
    }
    return graph;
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

// Levels chosen so that the links are as short in all as their least
// lengths let them be. In each case a first level for every node below
// its upper ends stretches some links, and moving any one node alone
// shortens nothing: only a group of nodes moved together does.
TEST(LevelPlacementTest, LevelsMakeTheLinksAsShortInAllAsTheirLeastLengthsAllow) {
    struct Case {
        const char* what;
        int nodes;
        std::vector<LevelEdge> edges;
        int shortest;  // the least sum of the links' spans
    } cases[] = {
        // 0 -> 1 -> 2 -> 3 is deep; 4 and 5 own 6, which owns 3: moved
        // down together, 4, 5 and 6 make every link one level long.
        {"two owners of a card that owns a deep member", 7,
         {{0, 1}, {1, 2}, {2, 3}, {4, 6}, {5, 6}, {6, 3}}, 6},
        // The same with 6 -> 3 at least two levels: 4, 5 and 6 stay.
        {"the same held up by a link's least length", 7,
         {{0, 1}, {1, 2}, {2, 3}, {4, 6}, {5, 6}, {6, 3, 2}}, 7},
        // A chain of two under three owners beside a chain of five: the
        // short chain's foot owns the deep one's.
        {"a short chain under three owners beside a deep one", 10,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 5}, {8, 5}, {9, 5}, {5, 6}, {6, 4}}, 9},
        // Three cards each owned by two of three hubs and owning a member
        // three levels below the hubs' owner.
        {"hubs between a deep owner and its members", 10,
         {{0, 1}, {1, 2}, {2, 3}, {4, 7}, {5, 7}, {5, 8}, {6, 8}, {4, 9}, {6, 9}, {7, 3}, {8, 3}, {9, 3}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> level = levelsOf(c.nodes, c.edges);
        ASSERT_EQ(level.size(), static_cast<std::size_t>(c.nodes));
        int total = 0;
        for (const LevelEdge& e : c.edges) {
            EXPECT_GE(level[e.lower] - level[e.upper], e.minlen) << e.upper << " -> " << e.lower;
            total += level[e.lower] - level[e.upper];
        }
        EXPECT_EQ(total, c.shortest);
        EXPECT_EQ(*std::min_element(level.begin(), level.end()), 0);
    }
}

// The least sum of spans any levelling of the `n` nodes gives the edges
// (every edge runs from a lower node number to a higher), found by trying
// every level for each node in turn: for small graphs only.
int leastSpanByTrying(int n, const std::vector<LevelEdge>& edges) {
    std::vector<int> level(static_cast<std::size_t>(n), 0);
    int best = INT_MAX;
    auto tryFrom = [&](auto&& self, int v, int sum) -> void {
        if (sum >= best) return;
        if (v == n) {
            best = sum;
            return;
        }
        int lowest = 0;
        for (const LevelEdge& e : edges)
            if (e.lower == v) lowest = std::max(lowest, level[static_cast<std::size_t>(e.upper)] + e.minlen);
        for (int l = lowest; l <= 2 * n; ++l) {
            level[static_cast<std::size_t>(v)] = l;
            int more = 0;
            for (const LevelEdge& e : edges)
                if (e.lower == v) more += l - level[static_cast<std::size_t>(e.upper)];
            self(self, v + 1, sum + more);
        }
    };
    tryFrom(tryFrom, 0, 0);
    return best;
}

// Small graphs drawn at random (the same on every platform), some in two
// parts, some links asking for two levels: the levels found are as short in
// all as any. The span tree's exchanges move whichever side of a cut is
// smaller, the part below the leaving link or the rest of its tree, and
// these graphs take both ways.
TEST(LevelPlacementTest, LevelsAreAsShortAsAnyOnSmallGraphsOfEveryShape) {
    std::uint32_t seed = 2024;
    auto below = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int k = 0; k < 60; ++k) {
        const int n = 4 + below(4);
        std::vector<LevelEdge> edges;
        std::set<std::pair<int, int>> joined;
        for (int more = n + below(n + 2); more > 0; --more) {
            const int a = below(n), b = below(n);
            if (a != b && joined.insert(std::minmax(a, b)).second) edges.push_back({std::min(a, b), std::max(a, b), below(5) == 0 ? 2 : 1});
        }
        SCOPED_TRACE("graph " + std::to_string(k));
        const std::vector<int> level = levelsOf(n, edges);
        int total = 0;
        for (const LevelEdge& e : edges) {
            ASSERT_GE(level[e.lower] - level[e.upper], e.minlen) << e.upper << " -> " << e.lower;
            total += level[e.lower] - level[e.upper];
        }
        EXPECT_EQ(total, leastSpanByTrying(n, edges));
    }
}

// Sets run from their owner down to their member wherever no cycle of sets
// makes one run up. A hub that owns cards all down a chain stands above
// them all, and so does a card owning several hubs whose members fill more
// than a level; a comment record stays under its owner. Where the chain is
// a cycle, some of its sets run up and no other.
TEST(LevelPlacementTest, SetsRunDownWhereNoCycleTurnsThemUp) {
    struct Case {
        const char* what;
        int cards;
        std::vector<LayoutGraph::Link> links;
        std::set<std::pair<int, int>> mayRunUp;  // owner, member: the sets of a cycle
    };
    constexpr int kChain = 12, kHub = kChain;
    std::vector<LayoutGraph::Link> hubOverChain;
    for (int i = 0; i + 1 < kChain; ++i) hubOverChain.push_back({i, i + 1});
    for (int i = 1; i < kChain; ++i) hubOverChain.push_back({kHub, i});
    hubOverChain.push_back({kHub, kHub + 1});  // a junction owned by the hub and a card far down the chain
    hubOverChain.push_back({9, kHub + 1});
    hubOverChain.push_back({kHub, kHub + 2});  // a comment record of the hub
    // The chain's last four cards closed into a cycle: a few cards of many.
    constexpr int kCycleFrom = kChain - 4;
    std::vector<LayoutGraph::Link> cycle = hubOverChain;
    cycle.push_back({kChain - 1, kCycleFrom});
    std::set<std::pair<int, int>> chainSets{{kChain - 1, kCycleFrom}};
    for (int i = kCycleFrom; i + 1 < kChain; ++i) chainSets.insert({i, i + 1});
    // A card owning four hubs of twelve members each, every member shared
    // with the next hub's, and a member of the card's own under each hub.
    constexpr int kHubs = 4, kMembers = 12;
    std::vector<LayoutGraph::Link> hubsOfACard;
    for (int h = 0; h < kHubs; ++h) {
        const int hub = 1 + h;
        hubsOfACard.push_back({0, hub});
        for (int m = 0; m < kMembers; ++m) hubsOfACard.push_back({hub, 1 + kHubs + h * kMembers + m});
        if (h + 1 < kHubs) hubsOfACard.push_back({hub + 1, 1 + kHubs + h * kMembers + kMembers - 1});
        hubsOfACard.push_back({0, 1 + kHubs + h * kMembers});
    }
    const Case cases[] = {
        {"a hub over a chain", kChain + 3, hubOverChain, {}},
        {"a card owning hubs", 1 + kHubs + kHubs * kMembers, hubsOfACard, {}},
        {"a hub over a chain that ends in a cycle", kChain + 3, cycle, chainSets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutGraph graph;
        graph.sizes.assign(static_cast<std::size_t>(c.cards), {1.5, 0.8});
        graph.links = c.links;
        const Levelled levelled = levelsFor(graph);
        const std::vector<int>& level = levelled.level;
        int up = 0;
        for (std::size_t i = 0; i < graph.links.size(); ++i) {
            const auto& link = graph.links[i];
            const LevelEdge& e = levelled.edges[i];
            EXPECT_GE(level[e.lower] - level[e.upper], e.minlen) << link.from << " -> " << link.to;
            EXPECT_TRUE(std::minmax(e.upper, e.lower) == std::minmax(link.from, link.to));
            if (level[link.to] > level[link.from]) continue;
            ++up;
            EXPECT_TRUE(c.mayRunUp.count({link.from, link.to})) << link.from << " -> " << link.to << " runs up";
        }
        EXPECT_EQ(up > 0, !c.mayRunUp.empty());
        EXPECT_EQ(*std::min_element(level.begin(), level.end()), 0);
    }
    // Where most cards lie on cycles (the whole chain closed), owners cannot
    // all stand above their members anyway: the hub stands among its
    // members, where its sets are shortest, not above the whole chain.
    std::vector<LayoutGraph::Link> closed = hubOverChain;
    closed.push_back({kChain - 1, 0});
    LayoutGraph graph;
    graph.sizes.assign(kChain + 3, {1.5, 0.8});
    graph.links = closed;
    const std::vector<int> level = levelsFor(graph).level;
    const auto [top, bottom] = std::minmax_element(level.begin(), level.begin() + kChain);
    EXPECT_GT(level[kHub], *top);
    EXPECT_LT(level[kHub], *bottom);
}

// A dictionary's network in small (networkInSmall). A walk along the links goes
// deep into the flow and back, and keeping the links it walks puts the
// cards on as many levels as the walk is long (half as many levels as
// cards, here); turned against an order that few links run back against,
// they take a level for every few cards.
TEST(LevelPlacementTest, LinksThatCloseCyclesAreTurnedSoThatTheLevelsStayFew) {
    constexpr int kCards = 300;
    const LayoutGraph graph = networkInSmall(kCards, 4, false, 12345);
    const std::vector<int> level = levelsOf(placeInLevels(graph, false, 1.0));
    const int levels = *std::max_element(level.begin(), level.end()) + 1;
    int upwards = 0;
    for (const auto& l : graph.links)
        if (level[l.to] < level[l.from]) ++upwards;
    EXPECT_LE(levels, kCards / 5) << upwards << " links run upwards";
}

// On a dense network every card lies on cycles, and the rounds that move
// cards to the middle of the cards they link never settle: a round's
// levels may hold a long level of cards with the lines of many more
// passing it. The levels kept are the narrowest the rounds found, measured
// as the placement needs room along a level: each card's width and 2 in
// beside it, and 0.25 in for each line that passes. On these networks of
// 300 cards 1.5 in wide the widest level so kept takes 62 to 82 in; the
// rounds' sixth levels, kept before, took 98 to 110 in.
TEST(LevelPlacementTest, TheLevelsOfADenseNetworkAreKeptNarrow) {
    constexpr double kBesideCard = 2.0, kPassing = 0.25;
    struct Case {
        const char* what;
        int mostOwners;
        std::uint32_t seed;
    } cases[] = {
        {"up to three owners a card", 4, 3 * 7919u},
        {"up to five owners a card", 6, 7919u},
        {"up to five owners a card, another flow", 6, 3 * 7919u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutGraph graph = networkInSmall(300, c.mostOwners, true, c.seed);
        std::vector<double> along;
        for (const LayoutGraph::Size& size : graph.sizes) along.push_back(size.width);
        const Levelled levelled = levelsFor(graph, along);
        const int count = *std::max_element(levelled.level.begin(), levelled.level.end()) + 1;
        std::vector<double> width(static_cast<std::size_t>(count), 0);  // by level, inches
        for (std::size_t v = 0; v < along.size(); ++v) width[static_cast<std::size_t>(levelled.level[v])] += along[v] + kBesideCard;
        for (const LevelEdge& e : levelled.edges) {
            ASSERT_GE(levelled.level[e.lower] - levelled.level[e.upper], e.minlen);
            for (int l = levelled.level[e.upper] + 1; l < levelled.level[e.lower]; ++l) width[static_cast<std::size_t>(l)] += kPassing;
        }
        EXPECT_LE(*std::max_element(width.begin(), width.end()), 90.0) << count << " levels";
    }
}

// A schema with a small part of its own beside a large one: the large part
// is wide at its second level and narrow below it, and the small part fits
// beside its narrow levels. Placed beside the large part's wide levels it
// would widen the page by its own width.
TEST(LevelPlacementTest, ASmallPartGoesWhereTheLargePartLeavesRoomRatherThanWideningThePage) {
    LayoutGraph large;
    large.sizes.assign(13, {2.0, 1.0});
    for (int member = 1; member <= 8; ++member) large.links.push_back({0, member});
    for (int below = 9; below <= 12; ++below) large.links.push_back({below == 9 ? 1 : below - 1, below});
    LayoutGraph both = large;
    for (int i = 0; i < 3; ++i) both.sizes.push_back({2.0, 1.0});
    both.links.push_back({13, 14});
    both.links.push_back({13, 15});
    for (bool acrossIsX : {false, true}) {
        SCOPED_TRACE(acrossIsX ? "left to right" : "top to bottom");
        auto width = [&](const LayoutGraph& graph) {
            const std::vector<Point> centres = placeInLevels(graph, acrossIsX, 1.0);
            double lo = 1e9, hi = -1e9;
            for (std::size_t i = 0; i < centres.size(); ++i) {
                const double p = acrossIsX ? -centres[i].y : centres[i].x;
                const double half = (acrossIsX ? graph.sizes[i].height : graph.sizes[i].width) / 2;
                lo = std::min(lo, p - half);
                hi = std::max(hi, p + half);
            }
            return hi - lo;
        };
        EXPECT_NEAR(width(both), width(large), 1e-6);
    }
    std::vector<Point> centres = placeInLevels(both, false, 1.0);
    const std::vector<int> level = levelsOf(centres);
    EXPECT_GT(level[13], level[1]);
    EXPECT_EQ(level[14], level[13] + 1);
    expectApart(both, centres, 0.4);
}

// Parts by their rows (a level, the channel below it, the next level, ...):
// each next part goes into the room the others leave, clear of the rows
// next to its own, which hold the lines that run along the channels.
TEST(LevelPlacementTest, PartsArePackedIntoTheRoomOfTheLevelsAndChannelsBesideThem) {
    const std::vector<Reach> wideThenNarrowAtTheStart{{0, 20}, {0, 20}, {0, 20}, {0, 2}, {0, 2}, {0, 2}, {0, 2}};
    const std::vector<Reach> wideThenNarrowAtTheEnd{{0, 20}, {0, 20}, {0, 20}, {15, 20}, {15, 20}};
    // The first channel runs as wide as its upper level, so the narrow
    // second level has no room beside it; the third has.
    const std::vector<Reach> narrowBelowAWideChannel{{0, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 2}, {0, 2}, {0, 2}};
    const std::vector<Reach> twoLevels{{0, 3}, {0, 3}, {0, 3}};
    const std::vector<Reach> oneLevel{{0, 2}};
    struct Case {
        const char* what;
        std::vector<Reach> first, next;
        PartPlace wanted;
    } cases[] = {
        {"after the narrow levels", wideThenNarrowAtTheStart, twoLevels, {2, 3}},
        {"before the narrow levels", wideThenNarrowAtTheEnd, oneLevel, {2, 12}},
        {"clear of the wide channel above", narrowBelowAWideChannel, oneLevel, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PartPlace> places = packParts({c.first, c.next}, 1.0);
        ASSERT_EQ(places.size(), 2u);
        EXPECT_EQ(places[0].level, 0);
        EXPECT_EQ(places[0].shift, 0);
        EXPECT_EQ(places[1].level, c.wanted.level);
        EXPECT_NEAR(places[1].shift, c.wanted.shift, 1e-9);
    }
}

// A page too long along its levels is placed again under tighter bounds on
// its levels' width; how wide it comes out follows the bound only roughly.
// Stand-in placements answer each bound in turn: of those within 4:1 the
// smallest page is kept, not the first one within; while none is within,
// the one nearest; and a page within 4:1 at first is not placed again.
TEST(LevelPlacementTest, APageIsPlacedAgainAndThePlacementWithTheShortestSetsForItsAreaKept) {
    struct Case {
        const char* what;
        PageExtent first;
        std::vector<PageExtent> again;  // what each placement again gives, in turn
        int kept;                       // -1: the first placement
        std::size_t placed;
    } cases[] = {
        {"least route times area within the ratio, not the first within", {5.6, 100, 20},
         {{4.6, 90, 15}, {3.8, 95, 14}, {3.9, 80, 18}, {3.2, 110, 10}, {3.0, 70, 22}}, 3, 5},
        {"within at first, tried under tighter bounds", {3.5, 100, 20}, {{3.0, 90, 20}, {2.0, 120, 25}}, 0, 2},
        {"none within: the nearest", {5.6, 100, 20}, {{5.0, 90, 10}, {4.4, 95, 30}, {4.8, 80, 10}}, 1, 3},
        {"no tighter bound once the page is longer across its levels", {2.0, 100, 20},
         {{1.5, 100, 21}, {0.7, 80, 10}, {0.6, 60, 5}}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> bounds;
        int kept = -1;
        searchLevelBound(
            c.first, 100, static_cast<int>(c.again.size()), static_cast<int>(c.again.size()),
            [&](double bound) {
                bounds.push_back(bound);
                return c.again[bounds.size() - 1];
            },
            [&] { kept = static_cast<int>(bounds.size()) - 1; });
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(bounds.size(), c.placed);
        for (std::size_t i = 1; i < bounds.size(); ++i) EXPECT_LT(bounds[i], bounds[i - 1]);
        if (!bounds.empty()) {
            EXPECT_LT(bounds[0], 100 * std::min(1.0, 4 / c.first.ratio));
        }
    }
    // A large page within the ratio is not placed again.
    int placed = 0;
    searchLevelBound({3.5, 100, 20}, 100, 3, 0, [&](double) { ++placed; return PageExtent{}; }, [] {});
    EXPECT_EQ(placed, 0);
}

// The levels of `graph` placed again under a bound on its levels' width,
// after a first placement given by each node's place along its level (in
// cards of 2.5 in) and its level; every level is checked to keep within the
// bound.
std::vector<int> levelsUnderBound(const LayoutGraph& graph, const std::vector<std::pair<double, int>>& alongAndLevel,
                                  bool acrossIsX, double bound) {
    std::vector<Point> first;
    for (auto [along, level] : alongAndLevel)
        first.push_back(acrossIsX ? Point{3.0 * level, -along * 2.5} : Point{along * 2.5, -3.0 * level});
    LayoutGraph bounded = graph;
    boundLevelWidth(bounded, first, acrossIsX, bound);
    const std::vector<Point> centres = placeInLevels(bounded, acrossIsX, 1.0);
    std::vector<Point> turned;  // levels down the page, to be read as in the other tests
    for (Point p : centres) turned.push_back(acrossIsX ? Point{-p.y, -p.x} : p);
    const std::vector<int> level = levelsOf(turned);
    std::vector<double> width(graph.sizes.size(), 0);
    for (std::size_t v = 0; v < level.size(); ++v) width[level[v]] += (acrossIsX ? graph.sizes[v].height : graph.sizes[v].width) + 0.5;
    for (double w : width) EXPECT_LE(w, bound);
    return level;
}

// A level too wide for the bound sends some of its cards down a level. The
// ones that go are those whose move lengthens the fewest links: here the
// card 8, with one owner above and four members two levels below it (they
// hang from 13 too, a member's member), rather than the members of the hub
// 0 that lie beyond it along the level, which stay just under their hub
// wherever 8 stood in the first placement.
TEST(LevelPlacementTest, ALevelTooWideKeepsAHubsMembersJustBelowItAndSendsDownTheCardWithMembersOfItsOwn) {
    LayoutGraph graph;
    graph.sizes.assign(14, {2, 2});  // 2.5 in of a level each, with its gap
    for (int member = 1; member <= 6; ++member) graph.links.push_back({0, member});
    graph.links.push_back({7, 8});
    graph.links.push_back({1, 13});
    for (int member = 9; member <= 12; ++member) {
        graph.links.push_back({8, member});
        graph.links.push_back({13, member});
    }
    struct Case {
        const char* what;
        bool acrossIsX;
        double at8;  // where 8 stands along the first placement's middle level, among the hub's members at 1..6
    } cases[] = {
        {"8 first along its level", false, 0},
        {"8 last along its level", false, 7},
        {"left to right, 8 first", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first placement: 0 and 7 on the top level, 8 and the hub's members below them, then 13, then 8's members.
        std::vector<std::pair<double, int>> alongAndLevel(14);
        alongAndLevel[0] = {3, 0};
        alongAndLevel[7] = {c.at8, 0};
        alongAndLevel[8] = {c.at8, 1};
        for (int member = 1; member <= 6; ++member) alongAndLevel[member] = {member, 1};
        alongAndLevel[13] = {1, 2};
        for (int member = 9; member <= 12; ++member) alongAndLevel[member] = {member - 9 + c.at8, 3};
        const std::vector<int> level = levelsUnderBound(graph, alongAndLevel, c.acrossIsX, 15);  // six cards a level
        for (int member = 1; member <= 6; ++member) EXPECT_EQ(level[member], level[0] + 1) << member;
        EXPECT_EQ(level[8], level[7] + 2);
    }
}

// The same level too wide, but 8's members lie just below it and hang from
// the hub's members too: 8 going down would take them with it and lengthen
// five links, so one card with a single link up goes instead.
TEST(LevelPlacementTest, ALevelTooWideKeepsACardWhoseMembersWouldFollowItDown) {
    LayoutGraph graph;
    graph.sizes.assign(13, {2, 2});
    for (int member = 1; member <= 6; ++member) graph.links.push_back({0, member});
    graph.links.push_back({7, 8});
    for (int member = 9; member <= 12; ++member) {
        graph.links.push_back({8, member});
        graph.links.push_back({member - 8, member});
    }
    std::vector<std::pair<double, int>> alongAndLevel(13);
    alongAndLevel[0] = {3, 0};
    alongAndLevel[7] = {0, 0};
    alongAndLevel[8] = {0, 1};
    for (int member = 1; member <= 6; ++member) alongAndLevel[member] = {member, 1};
    for (int member = 9; member <= 12; ++member) alongAndLevel[member] = {member - 8, 2};
    const std::vector<int> level = levelsUnderBound(graph, alongAndLevel, false, 15);
    int lengthened = 0;
    for (const auto& link : graph.links) lengthened += level[link.to] - level[link.from] - 1;
    EXPECT_EQ(lengthened, 1);
}

// A card owns four hubs of eight members each, and a level takes ten
// cards: the hubs' members do not fit on one level. Each hub goes a level
// lower than the one before it, its members all on the level just under
// it, rather than most members going a level or two further down: only
// the card's own links to the hubs lengthen.
TEST(LevelPlacementTest, ALevelTooWideSendsDownHubsWithTheirMembersRatherThanTheirMembersAlone) {
    constexpr int kHubs = 4, kMembers = 8;
    LayoutGraph graph;
    graph.sizes.assign(1 + kHubs + kHubs * kMembers, {2, 2});  // 2.5 in of a level each, with its gap
    std::vector<std::pair<double, int>> alongAndLevel(graph.sizes.size());
    alongAndLevel[0] = {kHubs * kMembers / 2.0, 0};
    for (int h = 0; h < kHubs; ++h) {
        const int hub = 1 + h;
        graph.links.push_back({0, hub});
        alongAndLevel[hub] = {h * kMembers + kMembers / 2.0, 1};
        for (int m = 0; m < kMembers; ++m) {
            const int member = 1 + kHubs + h * kMembers + m;
            graph.links.push_back({hub, member});
            alongAndLevel[member] = {h * kMembers + m, 2};
        }
    }
    for (bool acrossIsX : {false, true}) {
        SCOPED_TRACE(acrossIsX ? "left to right" : "top to bottom");
        const std::vector<int> level = levelsUnderBound(graph, alongAndLevel, acrossIsX, 25);
        std::set<int> hubLevels;
        for (const auto& link : graph.links) {
            if (link.from == 0) {
                hubLevels.insert(level[link.to]);
                EXPECT_GT(level[link.to], level[0]);
            } else {
                EXPECT_EQ(level[link.to], level[link.from] + 1) << link.from << " -> " << link.to;
            }
        }
        EXPECT_EQ(hubLevels.size(), static_cast<std::size_t>(kHubs));
    }
}

}  // namespace

// Four long links from a row of owners to one member two levels down pass
// the middle level beside its one card: they go through in a bundle, their
// places closer together than the cards are (0.25 in between places, where
// they want to be nearer still), and keep 1 in off the card, where the
// labels at its edge lie. A link that stands for several sets between the
// same two cards has a place as wide as its lines a track apart, so that
// each set passes beside the others without taking a neighbour's room.
// Each is told by its ends, from the upper one down.
TEST(LevelPlacementTest, LongSetsPassALevelInABundleWellOffItsCards) {
    struct Case {
        const char* what;
        std::vector<int> lines;  // of the links from owners 3..6
    };
    const std::vector<Case> cases{
        {"one set each", {1, 1, 1, 1}},
        {"three sets from one owner", {1, 3, 1, 1}},
        {"repeated sets from every owner", {2, 5, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutGraph graph;
        graph.sizes.assign(8, {1.5, 0.8});
        for (int owner = 3; owner <= 6; ++owner) graph.sizes[owner] = {0.2, 0.8};  // their sets want to pass 0.3 in apart
        // 0 -> 1 -> 2 and 1 -> 7 through the card 1 on the middle level; owners 3..6 to the member 7.
        graph.links = {{0, 1}, {1, 2}, {1, 7}};
        for (int owner = 3; owner <= 6; ++owner) graph.links.push_back({owner, 7, 2, c.lines[owner - 3]});
        PassingPlaces passing;
        const std::vector<Point> centres = placeInLevels(graph, false, 1.0, {}, &passing);
        ASSERT_EQ(passing.size(), 4u);
        std::vector<std::pair<double, double>> places;  // each link's lines' room: from, to
        for (int owner = 3; owner <= 6; ++owner) {
            const auto found = passing.find({owner, 7});
            ASSERT_NE(found, passing.end()) << owner;
            ASSERT_EQ(found->second.size(), 1u) << owner;
            const double half = (c.lines[owner - 3] - 1) * kLinePitch / 2;
            places.push_back({found->second[0] - half, found->second[0] + half});
        }
        std::sort(places.begin(), places.end());
        for (std::size_t i = 1; i < places.size(); ++i) {
            EXPECT_GE(places[i].first - places[i - 1].second, 0.25 - 1e-6) << i;
            EXPECT_LT(places[i].first - places[i - 1].second, 0.3) << i;
        }
        const double cardLeft = centres[1].x - 0.75, cardRight = centres[1].x + 0.75;
        for (auto [from, to] : places) EXPECT_TRUE(to <= cardLeft - 1.0 + 1e-6 || from >= cardRight + 1.0 - 1e-6) << from;
    }
}


TEST(LevelPlacementTest, LongLinksOfADenseNetworkRunNearlyStraightDownTheLevelsTheyPass) {
    // A long link's run across, added up level by level through its passing
    // places, against the distance across between its ends: every jog is a
    // run along a channel that other lines must stack beside.
    for (std::uint32_t seed : {7919u, 3 * 7919u, 5 * 7919u}) {
        SCOPED_TRACE(seed);
        const LayoutGraph graph = networkInSmall(600, 4, true, seed);
        PassingPlaces passing;
        const std::vector<Point> centres = placeInLevels(graph, false, 1.0, {}, &passing);
        ASSERT_GT(passing.size(), 500u);
        double between = 0, run = 0;
        for (const auto& [ends, through] : passing) {
            double from = centres[static_cast<std::size_t>(ends.first)].x;
            const double to = centres[static_cast<std::size_t>(ends.second)].x;
            between += std::abs(to - from);
            for (double at : through) {
                run += std::abs(at - from);
                from = at;
            }
            run += std::abs(to - from);
        }
        EXPECT_LE(run, 1.35 * between);
    }
}

TEST(LevelPlacementTest, MostLinksOfADenseNetworkJoinCardsAFewCardWidthsApartAcross) {
    // A card linked to a group and to one card far across the page stands
    // with the group: half the links run at most about four card widths
    // (1.5 in) across. Standing between the two would make every one of
    // its lines run far.
    struct Case {
        std::uint32_t seed;
        int mostOwners;
    };
    for (const Case c : {Case{7919u, 3}, Case{7919u, 4}, Case{3 * 7919u, 4}}) {
        SCOPED_TRACE(c.seed);
        SCOPED_TRACE(c.mostOwners);
        const LayoutGraph graph = networkInSmall(600, c.mostOwners, true, c.seed);
        const std::vector<Point> centres = placeInLevels(graph, false, 1.0, {});
        std::vector<double> across;
        for (const auto& link : graph.links)
            across.push_back(std::abs(centres[static_cast<std::size_t>(link.from)].x - centres[static_cast<std::size_t>(link.to)].x));
        const auto middle = across.begin() + static_cast<std::ptrdiff_t>(across.size() / 2);
        std::nth_element(across.begin(), middle, across.end());
        EXPECT_LE(*middle, 6.5);
    }
}
