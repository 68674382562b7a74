// Splitting a member list and the tree-node key.

#include "browse/NextStepList.h"
#include "browse/TreeNodeKey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::browse;
using ::testing::ElementsAreArray;

namespace {

// SplitNextStep trims outer blanks from the list in place, cuts at every comma, keeps blanks
// inside pieces and keeps empty pieces, and calls the callback once per piece. For example, "  A ,
// B  " becomes "A , B" with pieces "A " and " B". An empty or all-blank list gives no pieces and
// no calls.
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

// The schema read back is the text before the first "**", so "A*B**C**D" gives "A*B". A key that
// starts with "**" or has none gives "".
TEST(TreeNodeKeyTest, SchemaIsTheTextBeforeTheFirstSeparator) {
    EXPECT_EQ(makeTreeNodeKey("EMPSCHM", "0123456789ABCDEF0123456789ABCDEF"),
              "EMPSCHM**0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(schemaOfTreeNodeKey("EMPSCHM**0123"), "EMPSCHM");
    EXPECT_EQ(schemaOfTreeNodeKey("A*B**C**D"), "A*B");
    EXPECT_EQ(schemaOfTreeNodeKey("**ABC"), "");
    EXPECT_EQ(schemaOfTreeNodeKey("NOSEPARATOR"), "");
}

}  // namespace
