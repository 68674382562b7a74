// The contents of the two schedule trees and the search over them.

#include "schedule/NodeSearch.h"
#include "schedule/ScheduleTrees.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

// Gathers only the children's texts, in tree order, so a root's child list can be compared as one
// vector; the root node's own text is left out.
std::vector<std::string> texts(const ScheduleTreeRoot& root) {
    std::vector<std::string> out;
    for (const auto& child : root.children) out.push_back(child.text);
    return out;
}

// The counter is captured by reference, so each call of guid gives the next of "G1", "G2" and so
// on. The rows split by their processed flag: onlyName and retried go to the pending tree, full
// and failed go to the processed tree, each tree in input order.
TEST(ScheduleTreesTest, RootsAndTheirChildrenInFieldOrder) {
    int n = 0;
    const auto guid = [&] { return "G" + std::to_string(++n); };
    ScheduleRow onlyName{.id = 4, .name = "Bare"};
    ScheduleRow full{.id = 40000, .name = "Full", .address = "  ", .tel = " 555", .fax = "", .email = "a@b",
                     .nextSchedule = "2009-01-12 00:00:00", .report = "/r/p.txt", .visioFile = "/r/p.vsdx",
                     .processed = true};
    // Failed at its every attempt; a row still pending after a failure is an ordinary pending row.
    ScheduleRow failed{.id = 7, .name = "Failed", .report = "/r/q.txt", .visioFile = "", .processed = true,
                       .failures = 3, .failure = "IDMS Report File NOT Found:/r/q.txt"};
    ScheduleRow retried{.id = 8, .name = "Retried", .failures = 1, .failure = "disk full"};
    const ScheduleTrees trees = buildScheduleTrees({onlyName, full, failed, retried}, guid);

    ASSERT_EQ(trees.pending.size(), 2u);
    EXPECT_EQ(trees.pending[0].node.text, "Bare");
    // A row with nothing but a name still gets one child, the processed flag shown as "NO".
    EXPECT_EQ(texts(trees.pending[0]), std::vector<std::string>{"NO"});
    EXPECT_EQ(texts(trees.pending[1]), std::vector<std::string>{"NO"});
    ASSERT_EQ(trees.processed.size(), 2u);
    // Blank or whitespace-only fields are dropped, so address "  " and fax "" get no child. Kept
    // fields are not trimmed, so tel stays " 555". The next schedule keeps only its date part, and
    // the processed flag shows as "YES".
    EXPECT_EQ(texts(trees.processed[0]),
              (std::vector<std::string>{" 555", "a@b", "2009-01-12", "/r/p.txt", "YES", "/r/p.vsdx"}));
    // A failed row shows "FAILED" in place of "YES", then "Failed <count> times: <message>". Its
    // empty visio file adds no child.
    EXPECT_EQ(texts(trees.processed[1]),
              (std::vector<std::string>{"/r/q.txt", "FAILED", "Failed 3 times: IDMS Report File NOT Found:/r/q.txt"}));

    // A root's key carries the schedule id, so the processed root of row 40000 gives 40000 back.
    EXPECT_EQ(scheduleIdFromNodeKey(trees.processed[0].node.key), 40000);
    // Child keys begin with "S**" and carry no id, so only a root key yields a schedule.
    EXPECT_EQ(scheduleIdFromNodeKey(trees.pending[0].children[0].key), std::nullopt);
    EXPECT_EQ(trees.pending[0].children[0].key.rfind("S**", 0), 0u);
    EXPECT_EQ(scheduleIdFromNodeKey("x*X*G"), std::nullopt);
}

// Matching ignores case, so "HIT" finds both "Hit" and "hit". Hit indexes are one-based: pending 4
// and 29 come back as 5 and 30, and processed 9 as 10. The click after the last hit says "Search
// Complete", and the click after that starts again in the pending tree.
TEST(NodeSearchTest, GoesThroughThePendingTreeThenTheProcessedOneThenSaysComplete) {
    std::vector<std::string> pending(30, "x"), processed(10, "y");
    pending[4] = pending[29] = "Hit";
    processed[9] = "hit";
    SearchState state;
    std::vector<std::string> shown;
    for (int click = 0; click < 6; ++click) {
        const SearchResult r = searchTrees("HIT", pending, processed, state);
        shown.push_back(r.hit ? std::to_string(r.hit->tree) + ":" + std::to_string(r.hit->index) : r.message);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0:5", "0:30", "1:10", "Search Complete", "0:5", "0:30"}));
    // The last click found a hit, so the button caption is "Next" again.
    EXPECT_EQ(state.caption, kNextCaption);

    // With hits only in the processed tree, "Next" stays in that tree.
    SearchState second;
    // two holds matches at zero-based 1 and 2, reported one-based as 2 and 3. After them the
    // search completes without going back to the empty pending tree.
    const std::vector<std::string> none(3, "x"), two = {"y", "HIT", "hit"};
    EXPECT_EQ(searchTrees("hit", none, two, second).hit->index, 2);
    EXPECT_EQ(searchTrees("hit", none, two, second).hit->index, 3);
    EXPECT_EQ(searchTrees("hit", none, two, second).message, "Search Complete");
}

TEST(NodeSearchTest, MessagesAndWholeTextMatches) {
    SearchState state;
    const std::vector<std::string> pending = {"Nightly", "NO"}, processed = {"a@b"};
    // Blank text, or the placeholder with spaces around it, gets the prompt and leaves the caption
    // at kSearchCaption.
    EXPECT_EQ(searchTrees("  ", pending, processed, state).message, "Please type the record to locate");
    EXPECT_EQ(searchTrees(" TYPE HERE ", pending, processed, state).message, "Please type the record to locate");
    EXPECT_EQ(state.caption, kSearchCaption);

    // "NO" is the second pending entry, so the one-based index is 2.
    EXPECT_EQ(searchTrees("no", pending, processed, state).hit->index, 2);
    EXPECT_EQ(searchTrees("A@B", pending, processed, state).hit->tree, 1);
    EXPECT_EQ(searchTrees(" nightly", pending, processed, state).message, "Search Complete");
    // "Search Complete" starts the next search over, as the first test shows. So "night" failing
    // against "Nightly" shows that part of a text does not match.
    EXPECT_EQ(searchTrees("night", pending, processed, state).message, "Search Complete");
    EXPECT_EQ(state.caption, kSearchCaption);
    // After a completed search no position is remembered.
    EXPECT_EQ(state.remembered, 0);
}

}  // namespace
