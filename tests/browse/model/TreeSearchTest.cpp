// Searching the schema tree hit by hit, and the search box's placeholder.

#include "browse/model/SchemaTree.h"
#include "browse/model/TreeSearch.h"

#include "ScriptedUi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::browse;
using ::testing::ElementsAre;

namespace {

class TreeSearchTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    SchemaTree tree;
    TreeSearch search;

    TreeSearchTest() {
        const auto add = [this](std::int32_t parent, TreeNodeKind kind, const char* text) {
            return tree.add(parent, kind, text, "K" + std::to_string(tree.size()));
        };
        const std::int32_t schema = add(SchemaTree::kNone, TreeNodeKind::Schema, "EMPSCHM");  // 1
        const std::int32_t dept = add(schema, TreeNodeKind::EntryRecord, "DEPT-EMP");          // 2
        add(dept, TreeNodeKind::MemberRecord, "EMPLOYEE");                                     // 3
        const std::int32_t office = add(schema, TreeNodeKind::EntryRecord, "OFFICE");          // 4
        add(office, TreeNodeKind::MemberRecord, "EMPLOYEE");                                   // 5
        add(office, TreeNodeKind::MemberRecord, "Emp-note");                                   // 6
        add(office, TreeNodeKind::MemberRecord, " CUSTOMER");                                  // 7
    }

    // Clicks once; the position (from 1) of the hit, 0 for the end.
    std::int32_t click(const std::string& text) {
        search.BrisleButton1_Click(text, tree, ui);
        return search.LastFoundIndex();
    }
};

TEST_F(TreeSearchTest, WalksEveryHitInTreeOrderThenEndsAndStartsAgain) {
    std::vector<std::int32_t> hits;
    for (int i = 0; i < 5; ++i) hits.push_back(click("emp"));
    // The schema, the owner holding it, and each occurrence of a record in
    // turn; "Emp-note" holds no upper-case EMP.
    EXPECT_THAT(hits, ElementsAre(1, 2, 3, 5, 0));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "End of search for record: EMP");
    EXPECT_EQ(ui.boxes()[0].title, "Search Results");
    EXPECT_EQ(ui.boxes()[0].icon, Icon::Information);
    EXPECT_EQ(search.caption(), "SEARCH");
    EXPECT_EQ(click("emp"), 1);
    EXPECT_EQ(search.caption(), "NEXT");

    // Every hit is marked red and brought into view; the last one selected.
    for (std::int32_t node : {0, 1, 2, 4}) EXPECT_TRUE(tree[node].red) << node;
    EXPECT_FALSE(tree[5].red);
    EXPECT_TRUE(tree[1].expanded);
    EXPECT_EQ(tree.selected(), 0);
}

TEST_F(TreeSearchTest, AChangedTextStartsFromTheTop) {
    click("EMP");
    click("EMP");
    ASSERT_EQ(search.LastFoundIndex(), 2);
    search.Text1_Change();
    EXPECT_EQ(search.caption(), "SEARCH");
    EXPECT_EQ(click("EMPLOYEE"), 3);
}

TEST_F(TreeSearchTest, BlanksAroundTheTextTakePartInTheMatch) {
    EXPECT_EQ(click(" CUST"), 7);
    search.Text1_Change();
    EXPECT_EQ(click("OFFICE "), 0);
}

TEST_F(TreeSearchTest, PlaceholderAndBlankTextsAreRefused) {
    for (const char* text : {"TYPE HERE", "  TYPE HERE ", "", "   "}) {
        EXPECT_FALSE(search.BrisleButton1_Click(text, tree, ui)) << text;
        EXPECT_EQ(ui.boxes().back().text, "Please type the record to locate");
    }
    EXPECT_EQ(ui.boxes().size(), 4u);
    EXPECT_EQ(tree.selected(), SchemaTree::kNone);
}

TEST_F(TreeSearchTest, AnEmptyTreeEndsAtOnce) {
    SchemaTree empty;
    search.BrisleButton1_Click("EMP", empty, ui);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "End of search for record: EMP");
}

TEST(TreeSearchBoxText, ThePlaceholderGivesWayOnFocus) {
    const std::pair<const char*, const char*> cases[] = {
        {"TYPE HERE", ""}, {" type here  ", ""}, {"Type Here", ""}, {"EMP", "EMP"}, {"TYPE HERE2", "TYPE HERE2"}};
    for (const auto& [before, after] : cases) EXPECT_EQ(TreeSearch::Text1_GotFocus(before), after) << before;
}

}  // namespace
