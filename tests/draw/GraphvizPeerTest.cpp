// The bench's yardsticks on small pages: a peer's page must keep each set
// running from its owner's card to its member's with its own label, or the
// figures measured on it compare nothing; and the floor under a levelled
// page must find its levels however the cards in one are aligned.

#include "GraphvizLayout.h"
#include "LevelSpanBound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

using namespace qm;

namespace {

drawcheck::DrawnConnector set(int from, int to, std::optional<drawcheck::Box> label) {
    drawcheck::DrawnConnector c;
    c.from = from;
    c.to = to;
    c.label = label;
    return c;
}

double distance(drawcheck::Point p, const drawcheck::Box& box) {
    const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
    const double dy = std::max({box.bottom - p.y, 0.0, p.y - box.top});
    return std::hypot(dx, dy);
}

// Three cards in a row, two labelled sets and one without a label, and one
// connector glued at one end only.
drawcheck::DrawnPage threeCards() {
    drawcheck::DrawnPage page;
    page.cards = {{0, 0, 1.5, 0.7}, {3, 0, 4.5, 0.7}, {6, 0, 7.5, 0.9}};
    const drawcheck::Box label{0, 0, 1.2, 0.4};
    page.connectors = {set(0, 1, label), set(1, 2, std::nullopt), set(0, -1, label), set(2, 0, label)};
    return page;
}

TEST(GraphvizPeerTest, EveryPeerRunsEachGluedSetFromItsOwnerToItsMemberWithItsLabel) {
    const drawcheck::DrawnPage ours = threeCards();
    for (const std::string written : {"dot", "sfdp", "neato:line", "sfdp:room", "neato:room"}) {
        SCOPED_TRACE(written);
        const bench::GraphvizPeer peer = bench::GraphvizPeer::parse(written);
        EXPECT_EQ(peer.name(), written);
        const drawcheck::DrawnPage page = bench::layOutWithGraphviz(ours, peer);
        ASSERT_EQ(page.cards.size(), 3u);
        ASSERT_EQ(page.connectors.size(), 3u);  // the one glued at one end is left out
        const int ends[][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (std::size_t i = 0; i < 3; ++i) {
            const drawcheck::DrawnConnector& c = page.connectors[i];
            EXPECT_EQ(c.from, ends[i][0]);
            EXPECT_EQ(c.to, ends[i][1]);
            ASSERT_GE(c.path.size(), 2u);
            EXPECT_LT(distance(c.path.front(), page.cards[c.from]), 0.2) << i;
            EXPECT_LT(distance(c.path.back(), page.cards[c.to]), 0.2) << i;
            EXPECT_EQ(c.label.has_value(), i != 1) << i;
            if (c.label) {
                EXPECT_NEAR(c.label->right - c.label->left, 1.2, 0.05) << i;
            }
        }
        for (std::size_t a = 0; a < 3; ++a)
            for (std::size_t b = a + 1; b < 3; ++b) EXPECT_FALSE(page.cards[a].overlaps(page.cards[b]));
        if (!peer.labelRoom) continue;
        for (const drawcheck::DrawnConnector& c : page.connectors)
            for (const drawcheck::Box& card : page.cards) EXPECT_FALSE(c.label && c.label->overlaps(card));
    }
}

TEST(GraphvizPeerTest, UnknownEnginesAndLinesAndRoomAskedOfDotAreRefused) {
    for (const std::string written : {"twopi", "sfdp:ortho", "dot:room", "neato:"})
        EXPECT_THROW(bench::GraphvizPeer::parse(written), std::invalid_argument) << written;
}

// Cards on one level may be aligned by their middles; a level ends where the
// next card's top lies below every card of it.
TEST(LevelSpanBoundTest, FindsLevelsByOverlappingHeightsAndTheGapEachSetMustCross) {
    drawcheck::DrawnPage page;
    page.cards = {{0, 9.0, 1, 10.0}, {2, 9.2, 3, 9.8},  // level 0, middles aligned
                  {0, 6.0, 1, 7.0},                     // level 1
                  {0, 3.0, 1, 4.0}, {2, 2.8, 3, 4.2}};  // level 2
    const drawcheck::Box label{0, 0, 1, 0.3};
    page.connectors = {set(0, 4, label), set(1, 2, label), set(2, 3, label), set(3, 4, std::nullopt),
                       set(0, -1, label)};
    page.callouts = {{{0, 0, 0.5, 0.5}, {}, 0}};
    const bench::LevelSpanBound b = bench::levelSpanBound(page);
    EXPECT_EQ(b.levels, 3);
    EXPECT_NEAR(b.pitch, 0.6 + 0.3, 1e-9);  // least card, least label
    // Spans 2, 1, 1, 0 levels: median 1, a gap of one label band at least.
    EXPECT_NEAR(b.medianLevels, 1, 1e-9);
    EXPECT_NEAR(b.medianSpan, 0.3, 1e-9);
    EXPECT_NEAR(b.calloutArea, 0.25 / 5, 1e-9);
    EXPECT_NEAR(b.labelArea, 4 * 0.3 / 5, 1e-9);
    EXPECT_NEAR(b.contentPerCard(), (1 + 0.6 + 1 + 1 + 1.4) / 5 + 0.05 + 0.24, 1e-9);
}

}  // namespace
