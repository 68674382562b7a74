// A page's layout tells how far it is and stops when asked; laid out aside,
// it runs on a thread of its own while the caller waits and hears of it.

#include "LayoutFixtures.h"

#include "draw/layout/LayoutAside.h"
#include "draw/layout/LayoutStyle.h"
#include "draw/layout/LayoutWatch.h"
#include "draw/model/Page.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace qm::draw;
using namespace qm::draw::test;

namespace {

std::size_t connectorCount(Page& page) {
    std::size_t n = 0;
    for (const auto& s : page.shapes()) n += s->isOneD() ? 1 : 0;
    return n;
}

// A radial style, routed on the grid, and the default levelled one.
constexpr std::int16_t kGridStyle = 1, kLevelledStyle = 0;

TEST(LayoutWatchTest, EveryConnectorRoutedIsToldAndAStopEndsTheLayout) {
    FixedTextMeasurer measurer;
    for (std::int16_t style : {kGridStyle, kLevelledStyle}) {
        SCOPED_TRACE(style);
        Application app{measurer};
        Page& page = buildGraphPage(app, largeGraph(40, 60));
        setLayoutStyleCells(page, style);
        std::size_t placing = 0, routed = 0, lastTotal = 0;
        LayoutWatch watch;
        watch.progress = [&](LayoutStage stage, std::size_t done, std::size_t total) {
            (stage == LayoutStage::Placing ? placing : routed) += 1;
            EXPECT_LT(done, total);
            if (stage == LayoutStage::Routing) lastTotal = total;
        };
        page.layout(watch);
        EXPECT_GE(placing, 1u);
        EXPECT_GE(routed, 1u);
        EXPECT_EQ(lastTotal, connectorCount(page));
        // One step per connector; in the levelled style once per placement tried.
        EXPECT_GE(routed, connectorCount(page));
        EXPECT_EQ(routed % connectorCount(page), 0u);
        if (style == kGridStyle) {
            EXPECT_EQ(routed, connectorCount(page));
        }

        // Asked to stop at the first routing step: the layout ends there.
        std::size_t steps = 0;
        watch.progress = [&](LayoutStage stage, std::size_t, std::size_t) {
            if (stage == LayoutStage::Routing) ++steps;
        };
        watch.stopRequested = [&] { return steps > 0; };
        EXPECT_THROW(page.layout(watch), LayoutStopped);
        EXPECT_EQ(steps, 1u);
        // A stop is no failure that the style's steps pass over.
        EXPECT_THROW(layOutFitAndCentre(page, watch), LayoutStopped);
    }
}

// After the last line is found, labels still move and a curved style's
// corners are made sharp where lines meet: seconds on the largest pages, so
// those steps look for a stop too, at least once a line.
TEST(LayoutWatchTest, TheStepsAfterRoutingStillLookForAStop) {
    FixedTextMeasurer measurer;
    Application app{measurer};
    Page& page = buildGraphPage(app, largeGraph(40, 60));
    setLayoutStyleCells(page, kGridStyle);
    bool routed = false;
    std::size_t asksAfter = 0;
    LayoutWatch watch;
    watch.progress = [&](LayoutStage stage, std::size_t done, std::size_t total) {
        routed = stage == LayoutStage::Routing && done + 1 == total;
    };
    watch.stopRequested = [&] {
        if (routed) ++asksAfter;
        return false;
    };
    page.layout(watch);
    EXPECT_GE(asksAfter, connectorCount(page));

    // A stop asked then ends the layout.
    std::size_t asks = 0;
    routed = false;
    watch.stopRequested = [&] { return routed && ++asks > connectorCount(page) / 2; };
    EXPECT_THROW(page.layout(watch), LayoutStopped);
}

TEST(LayoutAsideTest, TheLayoutRunsOnAnotherThreadWhileTheCallerWaitsAndHearsOfIt) {
    FixedTextMeasurer measurer;
    Application app{measurer};
    Page& page = buildGraphPage(app, largeGraph(40, 60));
    setLayoutStyleCells(page, kGridStyle);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> waits = 0;
    std::atomic<bool> otherThread = false;
    LayoutAsideHooks hooks;
    hooks.waiting = [&](const LayoutProgress&) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++waits;
    };
    // The layout holds on until the caller has been called back twice: it
    // would wait for ever if it ran on the caller's thread.
    hooks.stopRequested = [&] {
        otherThread = std::this_thread::get_id() != caller;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waits < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return false;
    };
    EXPECT_TRUE(layOutAside(page, hooks));
    EXPECT_TRUE(otherThread);
    EXPECT_GE(waits, 2);
}

// Other long work on a drawing (its save, the read of the saved file) runs
// aside while the caller keeps being called back; a failure of the work, or
// of the caller's wait once the work has ended, goes on.
TEST(LayoutAsideTest, WorkAsideRunsOnAnotherThreadWhileTheCallerIsCalledBack) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> waits = 0;
    // The work holds on until the caller has been called back twice: it
    // would wait for ever if it ran on the caller's thread.
    workAside(
        [&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (waits < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        },
        [&] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ++waits;
        });
    EXPECT_GE(waits, 2);

    EXPECT_THROW(workAside([] { throw std::runtime_error("disk full"); }, {}), std::runtime_error);
    std::atomic<bool> thrown = false, ended = false;
    EXPECT_THROW(workAside(
                     [&] {
                         const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                         while (!thrown && std::chrono::steady_clock::now() < until) std::this_thread::yield();
                         ended = true;
                     },
                     [&] {
                         thrown = true;
                         throw std::runtime_error("window gone");
                     }),
                 std::runtime_error);
    EXPECT_TRUE(ended) << "the work still ran when the failure went on";
}

TEST(LayoutAsideTest, AStopOrAFailingWaitEndsTheLayoutBeforeTheCallerGoesOn) {
    FixedTextMeasurer measurer;
    Application app{measurer};
    Page& page = buildGraphPage(app, largeGraph(40, 60));
    setLayoutStyleCells(page, kGridStyle);
    LayoutAsideHooks stop;
    stop.stopRequested = [] { return true; };
    EXPECT_FALSE(layOutAside(page, stop));

    // The waiting thread fails while the layout runs: the layout is stopped,
    // and has ended, before the failure goes on to the caller (a worker left
    // running would use this frame's page after it: the sanitizer builds see it).
    std::atomic<bool> thrown = false;
    LayoutAsideHooks failing;
    failing.stopRequested = [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!thrown && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return false;
    };
    failing.waiting = [&](const LayoutProgress&) {
        thrown = true;
        throw std::runtime_error("window gone");
    };
    EXPECT_THROW(layOutAside(page, failing), std::runtime_error);
}

}  // namespace
