// Index memberships of a record, their keys and sort options.

#include "extract/IndexKeys.h"

#include "ReportLines.h"

#include <gtest/gtest.h>

using namespace qm::extract;
using namespace qm::extract::test;

namespace {

// Set name at column 22 and "INDEX MEMBER" at column 39; the NDX-OFF line below shifts both by one
// column so it must not count.
std::string membership(const std::string& set) { return at({{22, set}, {39, "INDEX MEMBER"}}); }

// A control line takes the text line above it as key unless that set already took it: the first
// NAME-NDX follows only the heading, the second repeats the LAST-NAME line, while NAME-NDX after
// OTHER-NDX still takes FIRST-NAME, which OTHER-NDX also took.
TEST(IndexKeysTest, KeysAreTheTextLinesBeforeEachControlLine) {
    const auto report = reportOf({
        "0DATA ITEM      USAGE",
        controlLine("NAME-NDX", " ASC"),  // follows the heading: no key
        elementLine("02", "LAST-NAME"),
        controlLine("NAME-NDX", " ASC  DSC"),
        controlLine("NAME-NDX", " ASC"),  // nothing new above it: no key
        elementLine("02", "FIRST-NAME"),
        controlLine("OTHER-NDX", " ASC"),
        controlLine("NAME-NDX", ""),
        elementLine("02", "CODE"),
        controlLine("NAME-NDX-2", " ASC"),  // another set whose name begins alike
    });
    IndexSetKeys keys(report);
    const auto& found = keys.keysOf("NAME-NDX");
    ASSERT_EQ(found.size(), 2u);
    // The key is a 30-column window of the text line, so the 10 characters of " LAST-NAME" are
    // padded with 20 blanks; with ASC and DSC both present the order is " DSC".
    EXPECT_EQ(found[0].key, std::string(" LAST-NAME") + std::string(20, ' '));
    EXPECT_EQ(found[0].order, " DSC");
    EXPECT_EQ(found[1].key.substr(0, 11), " FIRST-NAME");
    EXPECT_EQ(found[1].order, "");
    EXPECT_EQ(keys.keysOf("OTHER-NDX").size(), 1u);
}

// Duplicate memberships (NDX-3, NDX-9) count once, giving nine sets; only the first eight fill the
// slots, and reading stops at the next record's name line, so neither NDX-NEXT nor the later PART
// block's NDX-LATE is read.
TEST(IndexKeysTest, EachIndexSetOnceAndTheFirstEightInSlots) {
    std::vector<std::string> lines = {recordNameLine("PART", "1", "         8")};
    for (const int k : {1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 9}) lines.push_back(membership("NDX-" + std::to_string(k)));
    lines.push_back(at({{23, "NDX-OFF"}, {40, "INDEX MEMBER"}}));
    lines.push_back(recordNameLine("NEXT", "2", "         8"));
    lines.push_back(membership("NDX-NEXT"));
    lines.push_back(recordNameLine("PART", "1", "         8"));  // a later block of the record: not read
    lines.push_back(membership("NDX-LATE"));
    const auto report = reportOf(lines);
    IndexSetKeys keys(report);
    const auto found = CollectIndexMemberships(report, keys, "PART");
    EXPECT_EQ(found.IndexSetSlots[0], "NDX-1");
    EXPECT_EQ(found.IndexSetSlots[7], "NDX-8");
    ASSERT_EQ(found.sets.size(), 9u);
    EXPECT_EQ(found.sets.back().indexSet, "NDX-9");
    EXPECT_TRUE(CollectIndexMemberships(report, keys, "MISSING").sets.empty());
}

// The option is read from column 52 of a member line in the named set's own block whose member is
// the record; EMPLOYEES is not EMPLOYEE, the DEPT-EMPLOYEE block is not used for NAME-NDX, and a
// missing record or set gives an empty option.
TEST(IndexKeysTest, SortOptionComesFromTheIndexSetsOwnBlock) {
    const auto member = [](const std::string& name, const std::string& option) {
        return at({{2, "MEMBER... " + name}, {34, "INDX"}, {52, option}});
    };
    const auto report = reportOf({
        " SET...... NAME-NDX",
        member("EMPLOYEE", "ASC NAME DUP LAST"),
        member("EMPLOYEES", "LONGER NAME"),
        " SET...... DEPT-EMPLOYEE",
        member("EMPLOYEE", "ORDER NEXT"),
    });
    IndexSetKeys keys(report);
    EXPECT_EQ(ReadIndexSortKeys(report, keys, "NAME-NDX", "EMPLOYEE").sortOption, "ASC NAME DUP LAST");
    EXPECT_EQ(ReadIndexSortKeys(report, keys, "NAME-NDX", "DEPT").sortOption, "");
    EXPECT_EQ(ReadIndexSortKeys(report, keys, "NO-SUCH-NDX", "EMPLOYEE").sortOption, "");
}

}  // namespace
