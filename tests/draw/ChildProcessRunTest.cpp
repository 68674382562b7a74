// A computation in a child process hands its numbers back, survives the
// child's death, and is abandoned at once when a stop is asked for: the
// child is killed and reaped. Graphviz's placement runs that way, so a stop
// need not wait for it.

#include "LayoutFixtures.h"

#include "draw/layout/ChildProcessRun.h"
#include "draw/layout/LayoutGraph.h"
#include "draw/model/DrawError.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace qm::draw;

namespace {

// The processes the calling thread has started and not yet reaped.
std::set<pid_t> childrenOfThisThread() {
    std::ifstream in("/proc/thread-self/children");
    std::set<pid_t> children;
    for (pid_t pid; in >> pid;) children.insert(pid);
    return children;
}

bool childrenAreListed() { return std::filesystem::exists("/proc/thread-self/children"); }

TEST(ChildProcessRunTest, TheChildsNumbersComeBackAndAFailingOrDyingChildGivesNone) {
    std::vector<double> many(100000);  // more than a pipe holds at once
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = 0.5 * static_cast<double>(i) - 7;
    const struct {
        const char* what;
        ChildComputation compute;
        std::optional<std::vector<double>> expected;
    } cases[] = {
        {"a few", [] { return std::optional<std::vector<double>>{{1.25, -3, 1e300}}; }, std::vector<double>{1.25, -3, 1e300}},
        {"many", [&] { return std::optional<std::vector<double>>{many}; }, many},
        {"none at all", [] { return std::optional<std::vector<double>>{std::vector<double>{}}; }, std::vector<double>{}},
        {"a failure", [] { return std::optional<std::vector<double>>{}; }, std::nullopt},
        {"a child that dies", []() -> std::optional<std::vector<double>> { std::raise(SIGKILL); return std::nullopt; },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(computeInChildProcess(c.compute, {}), c.expected);
        if (childrenAreListed()) {
            EXPECT_TRUE(childrenOfThisThread().empty()) << "every child is reaped";
        }
    }
}

TEST(ChildProcessRunTest, AStopEndsAComputationThatWouldNeverEnd) {
    if (!childrenAreListed()) GTEST_SKIP() << "this system does not list a thread's children";
    std::set<pid_t> seen;
    LayoutWatch watch;
    // Asked to stop once the child is seen at work.
    watch.stopRequested = [&] {
        seen = childrenOfThisThread();
        return !seen.empty();
    };
    EXPECT_THROW(computeInChildProcess(
                     []() -> std::optional<std::vector<double>> {
                         for (;;) pause();
                     },
                     watch),
                 LayoutStopped);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(childrenOfThisThread().empty());
    EXPECT_EQ(::kill(*seen.begin(), 0), -1) << "the child is gone, not left a zombie";
    EXPECT_EQ(errno, ESRCH);
}

// A child that hangs is ended at its limit, and the caller told so as a
// failure of the layout.
TEST(ChildProcessRunTest, AHungChildIsEndedAtItsLimitAsALayoutError) {
    std::string message;
    try {
        computeInChildProcess([]() -> std::optional<std::vector<double>> {
                                  for (;;) pause();
                              },
                              {}, std::chrono::milliseconds(300));
    } catch (const DrawError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "The layout engine did not finish arranging the page within 300 ms and was ended.");
    if (childrenAreListed()) {
        EXPECT_TRUE(childrenOfThisThread().empty()) << "the child is ended and reaped";
    }
}

// A radial placement of some thousand boxes takes Graphviz a good while; a
// stop asked while it works ends it there.
TEST(ChildProcessRunTest, AStopDuringAGraphvizPlacementEndsGraphvizsWork) {
    if (!childrenAreListed()) GTEST_SKIP() << "this system does not list a thread's children";
    const test::RecordGraph records = test::largeGraph(1200, 3600);
    LayoutGraph graph;
    graph.sizes.assign(static_cast<std::size_t>(records.records), {1.6, 1.1});
    std::set<std::pair<int, int>> linked;
    for (const auto& [a, b] : records.sets)
        if (linked.insert(std::minmax(a, b)).second) graph.links.push_back({a, b});

    int checks = 0;
    bool busyAtTheStop = false;
    LayoutWatch watch;
    watch.stopRequested = [&] {
        if (++checks < 3) return false;
        busyAtTheStop = childrenOfThisThread().size() == 1;
        return true;
    };
    EXPECT_THROW(placeWithGraphviz(graph, Placement::Radial, 1.0, watch), LayoutStopped);
    EXPECT_TRUE(busyAtTheStop) << "Graphviz was still placing when the stop came";
    EXPECT_TRUE(childrenOfThisThread().empty());

    // Unstopped, the same placement gives a centre per box.
    EXPECT_EQ(placeWithGraphviz(graph, Placement::Radial, 1.0).size(), graph.sizes.size());
}

}  // namespace
