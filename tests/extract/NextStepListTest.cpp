// Member lists and the text helpers over them.

#include "extract/NextStepList.h"

#include <gtest/gtest.h>

using namespace qm::extract;

namespace {

// Counts non-overlapping separator occurrences ("aaaa" by "aa" is 2), except that empty text gives
// -1 and an empty separator gives 0.
TEST(NextStepListTest, InstrCountCountsPiecesLessOne) {
    EXPECT_EQ(InstrCount("A,B,C", ","), 2);
    EXPECT_EQ(InstrCount("A", ","), 0);
    EXPECT_EQ(InstrCount("", ","), -1);
    EXPECT_EQ(InstrCount("A,B", ""), 0);
    EXPECT_EQ(InstrCount("", ""), 0);
    EXPECT_EQ(InstrCount("A,,B,", ","), 3);
    EXPECT_EQ(InstrCount("aaaa", "aa"), 2);
}

// An empty separator leaves the whole text as the first piece.
TEST(NextStepListTest, InstrStripGivesTheFirstPiece) {
    EXPECT_EQ(InstrStrip("A,B,C", ","), "A");
    EXPECT_EQ(InstrStrip("A", ","), "A");
    EXPECT_EQ(InstrStrip("", ","), "");
    EXPECT_EQ(InstrStrip("A,B", ""), "A,B");
}

// A member already listed is skipped even in another letter case, the first spelling staying;
// ORDER-LINE is a different member from ORDER, so whole entries are compared.
TEST(NextStepListTest, AMemberJoinsTheListOnce) {
    std::string list;
    for (const char* member : {"ORDER", "INVOICE", "ORDER", "order", "ORDER-LINE", "INVOICE"})
        appendMember(list, member);
    EXPECT_EQ(list, "ORDER,INVOICE,ORDER-LINE");
}

}  // namespace
