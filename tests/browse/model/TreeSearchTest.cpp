// Searching the schema tree hit by hit, and the search box's placeholder.

#include "browse/model/SchemaMembers.h"
#include "browse/model/SchemaTree.h"
#include "browse/model/TreeSearch.h"

#include "ScriptedUi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using namespace qm;
using namespace qm::browse;
using ::testing::ElementsAre;

namespace {

// Each test gets a fresh seven-node tree with one schema. DEPT-EMP holds one EMPLOYEE, and OFFICE
// holds EMPLOYEE, Emp-note and " CUSTOMER". A fresh search and a fresh scripted UI that collects
// message boxes come with it.
class TreeSearchTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    SchemaTree tree;
    TreeSearch search;

    TreeSearchTest() {
        const auto add = [this](std::int32_t parent, TreeNodeKind kind, const char* text) {
            // The key is built from the tree's size before the node is added, so the keys run K0
            // to K6 in insertion order and no two nodes share one.
            return tree.add(parent, kind, text, "K" + std::to_string(tree.size()));
        };
        const std::int32_t schema = add(SchemaTree::kNone, TreeNodeKind::Schema, "EMPSCHM");  // 1
        const std::int32_t dept = add(schema, TreeNodeKind::EntryRecord, "DEPT-EMP");          // 2
        add(dept, TreeNodeKind::MemberRecord, "EMPLOYEE");                                     // 3
        const std::int32_t office = add(schema, TreeNodeKind::EntryRecord, "OFFICE");          // 4
        add(office, TreeNodeKind::MemberRecord, "EMPLOYEE");                                   // 5
        add(office, TreeNodeKind::MemberRecord, "Emp-note");                                   // 6
        // The leading blank is kept on purpose, so a search text that starts with a blank can
        // match this node.
        add(office, TreeNodeKind::MemberRecord, " CUSTOMER");                                  // 7
    }

    // Clicks once; the node hit (numbered in the order added, from 0),
    // kNone for the end.
    std::int32_t click(const std::string& text) {
        // The same SchemaTree fills both tree parameters.
        search.BrisleButton1_Click(text, tree, tree, ui);
        return search.lastFoundNode();
    }
};

TEST_F(TreeSearchTest, WalksEveryHitInTreeOrderThenEndsAndStartsAgain) {
    std::vector<std::int32_t> hits;
    // Four clicks find nodes 0, 1, 2 and 4. These are EMPSCHM, DEPT-EMP and the two EMPLOYEE
    // nodes, because the lower-case "emp" is matched upper-cased. The fifth click runs off the
    // end.
    for (int i = 0; i < 5; ++i) hits.push_back(click("emp"));
    // The schema, the owner holding it, and each occurrence of a record in
    // turn; "Emp-note" holds no upper-case EMP.
    EXPECT_THAT(hits, ElementsAre(0, 1, 2, 4, SchemaTree::kNone));
    // Only the end of the walk puts up a box, and its text shows the search text upper-cased.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "End of search for record: EMP");
    EXPECT_EQ(ui.boxes()[0].title, "Search Results");
    EXPECT_EQ(ui.boxes()[0].icon, Icon::Information);
    // Once the walk has ended, the caption goes back to SEARCH and the next click starts again
    // from the top, so it finds node 0 and turns the caption to NEXT.
    EXPECT_EQ(search.caption(), "SEARCH");
    EXPECT_EQ(click("emp"), 0);
    EXPECT_EQ(search.caption(), "NEXT");

    // Every hit is marked red and brought into view; the last one selected.
    for (std::int32_t node : {0, 1, 2, 4}) EXPECT_TRUE(tree[node].red) << node;
    // Node 5 was never a hit, so it is not marked.
    EXPECT_FALSE(tree[5].red);
    // DEPT-EMP is opened so that its child, node 2, could be shown.
    EXPECT_TRUE(tree[1].expanded);
    // The last hit was the restart's node 0, so node 0 is selected.
    EXPECT_EQ(tree.selected(), 0);
}

// Two clicks leave the walk at node 1. Text1_Change then resets it, so a new text is searched from
// the top and EMPLOYEE first matches at node 2.
TEST_F(TreeSearchTest, AChangedTextStartsFromTheTop) {
    click("EMP");
    click("EMP");
    ASSERT_EQ(search.lastFoundNode(), 1);
    search.Text1_Change();
    EXPECT_EQ(search.caption(), "SEARCH");
    EXPECT_EQ(click("EMPLOYEE"), 2);
}

TEST_F(TreeSearchTest, BlanksAroundTheTextTakePartInTheMatch) {
    // The leading blank in " CUST" is matched against " CUSTOMER", node 6.
    EXPECT_EQ(click(" CUST"), 6);
    search.Text1_Change();
    // "OFFICE " with its trailing blank matches no node, so the walk ends on the first click.
    EXPECT_EQ(click("OFFICE "), SchemaTree::kNone);
}

TEST_F(TreeSearchTest, PlaceholderAndBlankTextsAreRefused) {
    // The placeholder is refused even with blanks around it, and so are empty or all-blank texts.
    // Each refusal returns false and puts up the same prompt.
    for (const char* text : {"TYPE HERE", "  TYPE HERE ", "", "   "}) {
        EXPECT_FALSE(search.BrisleButton1_Click(text, tree, tree, ui)) << text;
        EXPECT_EQ(ui.boxes().back().text, "Please type the record to locate");
    }
    // Each of the four refused clicks puts up one box, and none of them selects a node.
    EXPECT_EQ(ui.boxes().size(), 4u);
    EXPECT_EQ(tree.selected(), SchemaTree::kNone);
}

TEST_F(TreeSearchTest, AnEmptyTreeEndsAtOnce) {
    SchemaTree empty;
    // With no nodes at all, the very first click reports the end of the search.
    search.BrisleButton1_Click("EMP", empty, empty, ui);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "End of search for record: EMP");
}

// The member lists are linked once, and only the two entry records are added as nodes. Their
// children must be made while the search walks, in tree order.
TEST(TreeSearchOverMemberLists, FindsNodesNotMadeYetInTreeOrderAndMakesOnlyTheirPaths) {
    // S: E1 (A (X), B (X, C (C))), E2 (X); C lists itself.
    auto members = std::make_shared<SchemaMembers>();
    for (const auto& [name, list] : std::vector<std::pair<std::string, std::string>>{
             {"E1", "A,B"}, {"E2", "X"}, {"A", "X"}, {"B", "X,C"}, {"C", "C"}, {"X", ""}})
        members->addRecord(name, list);
    members->linkMembers();
    SchemaTree tree;
    const std::int32_t source = tree.addSource("S", members);
    const std::int32_t schema = tree.add(SchemaTree::kNone, TreeNodeKind::Schema, "S", tree.newKey(source));
    for (const char* entry : {"E1", "E2"})
        tree.addRecordNode(schema, TreeNodeKind::EntryRecord, entry, source, members->find(entry));

    test::ScriptedUi ui;
    TreeSearch search;
    std::vector<std::vector<std::int32_t>> paths;
    for (int i = 0; i < 3; ++i) {
        search.BrisleButton1_Click("X", tree, tree, ui);
        paths.push_back(tree.pathOf(search.lastFoundNode()));
        if (i == 0) {
            // After the first hit under A, B's children are still unmade, so the search made only
            // the path to that hit.
            EXPECT_FALSE(tree[tree.makePath({0, 0, 1})].childrenMade);  // B is not opened for it
        }
    }
    using Path = std::vector<std::int32_t>;
    // Each path lists child positions from the schema down: S/E1/A/X, then S/E1/B/X, then S/E2/X.
    EXPECT_THAT(paths, ElementsAre(Path{0, 0, 0, 0}, Path{0, 0, 1, 0}, Path{0, 1, 0}));
    search.BrisleButton1_Click("X", tree, tree, ui);
    // A fourth click finds no further X and ends the walk.
    EXPECT_EQ(search.lastFoundNode(), SchemaTree::kNone);

    // The record on its own path is found once more, then the walk ends.
    search.Text1_Change();
    std::vector<Path> own;
    for (int i = 0; i < 3; ++i) {
        search.BrisleButton1_Click("C", tree, tree, ui);
        if (search.lastFoundNode() == SchemaTree::kNone) break;
        own.push_back(tree.pathOf(search.lastFoundNode()));
    }
    // C is found under B and once more as its own child, and then the walk ends instead of
    // following C into itself again.
    EXPECT_THAT(own, ElementsAre(Path{0, 0, 1, 1}, Path{0, 0, 1, 1, 0}));

    const std::int32_t before = tree.size();
    search.Text1_Change();
    search.BrisleButton1_Click("NOSUCH", tree, tree, ui);
    // A search over the whole tree that finds nothing leaves the node count as it was.
    EXPECT_EQ(tree.size(), before);
}

TEST(TreeSearchBoxText, ThePlaceholderGivesWayOnFocus) {
    // The placeholder, in any case and with blanks around it, is cleared on focus. Any other text
    // is kept, even one that only starts with the placeholder.
    const std::pair<const char*, const char*> cases[] = {
        {"TYPE HERE", ""}, {" type here  ", ""}, {"Type Here", ""}, {"EMP", "EMP"}, {"TYPE HERE2", "TYPE HERE2"}};
    for (const auto& [before, after] : cases) EXPECT_EQ(TreeSearch::Text1_GotFocus(before), after) << before;
}

}  // namespace
