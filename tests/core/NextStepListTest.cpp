// Member lists: splitting, joining and the text helpers over them.

#include "core/NextStepList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using ::testing::ElementsAreArray;

namespace {

// Per these cases the result is the number of pieces less one. "A,B,C" has three pieces, so 2. An
// empty text gives -1, while an empty separator gives 0 whatever the text. "aaaa" split by "aa"
// gives 2, so matches do not overlap.
TEST(NextStepListTest, InstrCountCountsPiecesLessOne) {
    EXPECT_EQ(InstrCount("A,B,C", ","), 2);
    EXPECT_EQ(InstrCount("A", ","), 0);
    EXPECT_EQ(InstrCount("", ","), -1);
    EXPECT_EQ(InstrCount("A,B", ""), 0);
    EXPECT_EQ(InstrCount("", ""), 0);
    EXPECT_EQ(InstrCount("A,,B,", ","), 3);
    EXPECT_EQ(InstrCount("aaaa", "aa"), 2);
}

TEST(NextStepListTest, InstrStripGivesTheFirstPiece) {
    EXPECT_EQ(InstrStrip("A,B,C", ","), "A");
    EXPECT_EQ(InstrStrip("A", ","), "A");
    EXPECT_EQ(InstrStrip("", ","), "");
    EXPECT_EQ(InstrStrip("A,B", ""), "A,B");
}

// "order" is dropped after "ORDER", so duplicates are found without regard to case. "ORDER-LINE"
// still joins, so a member is matched whole, not as part of a longer name.
TEST(NextStepListTest, AMemberJoinsTheListOnce) {
    std::string list;
    for (const char* member : {"ORDER", "INVOICE", "ORDER", "order", "ORDER-LINE", "INVOICE"})
        appendMember(list, member);
    EXPECT_EQ(list, "ORDER,INVOICE,ORDER-LINE");
}

// The list is trimmed in place of its outer blanks only, so pieces keep their inner blanks ("A "
// and " B"). Empty pieces are kept, a list of only blanks yields no piece, and the callback runs
// once per piece.
TEST(NextStepListTest, SplitsAtEveryCommaKeepingBlanksAndEmptyPieces) {
    struct Case {
        std::string list, trimmed;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"B,C,D", "B,C,D", {"B", "C", "D"}},
        {"  A , B  ", "A , B", {"A ", " B"}},
        {"A,,B", "A,,B", {"A", "", "B"}},
        {"A,", "A,", {"A", ""}},
        {",", ",", {"", ""}},
        {"ONE", "ONE", {"ONE"}},
        {"", "", {}},
        {"   ", "", {}},
    };
    for (const Case& c : cases) {
        std::string list = c.list;
        int yields = 0;
        EXPECT_THAT(SplitNextStep(list, [&] { ++yields; }), ElementsAreArray(c.pieces)) << c.list;
        EXPECT_EQ(list, c.trimmed);
        EXPECT_EQ(yields, static_cast<int>(c.pieces.size())) << c.list;
    }
}

}  // namespace
