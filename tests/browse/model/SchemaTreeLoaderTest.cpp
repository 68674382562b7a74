// Loading the schema tree from small schema databases.

#include "browse/model/SchemaTree.h"
#include "browse/model/SchemaTreeLoader.h"
#include "browse/model/TreeExpansion.h"
#include "browse/model/TreeTextFinder.h"
#include "browse/model/TreeLoadProgress.h"
#include "browse/model/TreeNodeKey.h"
#include "core/CountedProgress.h"
#include "core/LogBook.h"
#include "core/TextUtil.h"

#include "DenseSchema.h"
#include "ProgramFixture.h"
#include "RecordingBar.h"
#include "SchemaRows.h"
#include "ScriptedUi.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

using namespace qm;
using namespace qm::browse;
using qm::test::addEntryRecord;
using qm::test::addRecord;
using qm::test::RecordingBar;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Records every status text and counter step the loader reports; windowCounterShows counts only
// the times the window counter is made visible.
class RecordingProgress : public TreeLoadProgress {
public:
    RecordingBar tree, window;
    std::vector<std::string> statusTexts, windowTexts;
    bool windowCounterVisible = false;
    int windowCounterShows = 0;

    void setStatusText(const std::string& t) override { statusTexts.push_back(t); }
    CountedBar& countedBar() override { return tree; }
    void setWindowStatusText(const std::string& t) override { windowTexts.push_back(t); }
    CountedBar* windowCountedBar() override { return &window; }
    void setWindowCountedBarVisible(bool v) override {
        windowCounterVisible = v;
        windowCounterShows += v ? 1 : 0;
    }
};

class SchemaTreeLoaderTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    RecordingProgress progress;
    SchemaTree tree;

    // Builds a fresh loader for each load, with the given key source, or none when the default
    // empty one is passed.
    void load(SchemaTreeLoader::GuidSource guid = {}) {
        SchemaTreeLoader(db, log, ui, progress, {}, std::move(guid)).loadnodesfromaccess(tree);
    }
    // The whole tree as indented lines in pre-order, every node made.
    std::vector<std::string> outline() {
        std::vector<std::string> lines;
        const std::function<void(std::int32_t)> walk = [&](std::int32_t node) {
            lines.push_back(std::string(2 * (tree.depth(node) - 1), ' ') + tree[node].text);
            tree.makeChildren(node);
            for (std::int32_t child : tree[node].children) walk(child);
        };
        for (std::int32_t root : tree.roots()) walk(root);
        return lines;
    }
    // The nodes the load made, as indented lines, "+" after an expanded one.
    std::vector<std::string> made() const {
        std::vector<std::string> lines;
        const std::function<void(std::int32_t)> walk = [&](std::int32_t node) {
            lines.push_back(std::string(2 * (tree.depth(node) - 1), ' ') + tree[node].text +
                            (tree[node].expanded ? "+" : ""));
            for (std::int32_t child : tree[node].children) walk(child);
        };
        for (std::int32_t root : tree.roots()) walk(root);
        return lines;
    }
    std::string errorLog() const { return test::readFile(log.errorLogPath()); }
};

TEST_F(SchemaTreeLoaderTest, SchemasEntryRecordsAndMembersComeInPreOrder) {
    addEntryRecord(db, "ZETA", "ONE");
    addEntryRecord(db, "alpha", "TWO");
    addEntryRecord(db, "alpha", "APPLE");
    addEntryRecord(db, "Alpha", "BERRY");  // the same schema, spelled otherwise
    // The member list's order is kept (SEED before PIP), while the entry records APPLE, BERRY and
    // TWO come out sorted.
    addRecord(db, "alpha", "APPLE", "SEED,PIP");
    addRecord(db, "alpha", "SEED", "CORE");
    addRecord(db, "alpha", "CORE", std::nullopt);
    addRecord(db, "alpha", "PIP", "");
    addRecord(db, "ZETA", "ONE", std::nullopt);
    // LONELY has a schema_details row but no entry records, and it gets no root.
    db.execute("INSERT INTO schema_details (schemaname) VALUES ('LONELY')");

    load();

    // "alpha" sorts before "ZETA" and both spellings of alpha share one root, so schema names are
    // grouped and ordered without regard to letter case.
    EXPECT_THAT(outline(), ElementsAre("alpha", "  APPLE", "    SEED", "      CORE", "    PIP", "  BERRY", "  TWO",
                                       "ZETA", "  ONE"));
    EXPECT_EQ(tree.selected(), 0);
    EXPECT_EQ(tree.roots().size(), 2u);
    // The picture number follows the node kind: 2 for the schema node, 3 and 1 for the next two
    // nodes.
    EXPECT_EQ(nodePicture(tree[0].kind), 2);
    EXPECT_EQ(nodePicture(tree[1].kind), 3);
    EXPECT_EQ(nodePicture(tree[2].kind), 1);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(SchemaTreeLoaderTest, UnknownAndEmptyMembersAreSkippedAndBlankListsAreLeaves) {
    addEntryRecord(db, "S", "A");
    addEntryRecord(db, "S", "E1");
    addEntryRecord(db, "S", "E2");
    addEntryRecord(db, "S", "E3");
    addEntryRecord(db, "S", "NOROW");
    // The empty items are skipped; C is dropped because its row is of type "Set"; and " X " is
    // kept although the list as a whole loses its outer blanks.
    addRecord(db, "S", "A", " B,C,,D, X , ");
    addRecord(db, "S", "B", "D");
    addRecord(db, "S", "D", std::nullopt);
    addRecord(db, "S", "X", "D");
    addRecord(db, "S", "C", "D", "Set");  // not a record row
    addRecord(db, "S", "E1", std::nullopt);
    addRecord(db, "S", "E2", "");
    addRecord(db, "S", "E3", "   ");

    load();

    // " X " exists once trimmed, but its own row is looked up as written.
    EXPECT_THAT(outline(), ElementsAre("S", "  A", "    B", "      D", "    D", "     X ", "  E1", "  E2", "  E3",
                                       "  NOROW"));
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(SchemaTreeLoaderTest, SharedMembersAreCopiedWithTheirWholeSubtreeAndOwnKeys) {
    addEntryRecord(db, "S", "A");
    addRecord(db, "S", "A", "B,C");
    addRecord(db, "S", "B", "D");
    addRecord(db, "S", "C", "D");
    addRecord(db, "S", "D", "E");
    addRecord(db, "S", "E", std::nullopt);

    load();

    // D is shared by B and C, and each owner gets its own copy of D and E.
    EXPECT_THAT(outline(), ElementsAre("S", "  A", "    B", "      D", "        E", "    C", "      D", "        E"));
    // The copies still get keys of their own.
    EXPECT_NE(tree[3].key, tree[6].key);
    EXPECT_NE(tree[4].key, tree[7].key);
}

TEST_F(SchemaTreeLoaderTest, ARecordOnItsOwnPathIsShownButNotWalkedAgain) {
    addEntryRecord(db, "S", "A");
    addEntryRecord(db, "S", "SELF");
    addRecord(db, "S", "A", "B");
    // B lists "a", which matches A on B's own path, so it is shown as a leaf rather than walked
    // into again; SELF lists itself and stops the same way.
    addRecord(db, "S", "B", "a,C");  // the path test ignores letter case
    addRecord(db, "S", "C", "B");
    addRecord(db, "S", "SELF", "SELF");

    load();

    EXPECT_THAT(outline(),
                ElementsAre("S", "  A", "    B", "      a", "      C", "        B", "  SELF", "    SELF"));
}

TEST_F(SchemaTreeLoaderTest, LookupsStayWithinTheSchemaBeingLoaded) {
    addEntryRecord(db, "ONE", "SHARED");
    addEntryRecord(db, "TWO", "SHARED");
    addRecord(db, "ONE", "SHARED", "X,Y");
    addRecord(db, "ONE", "X", std::nullopt);
    // TWO's SHARED lists X, which exists only in ONE, so X is skipped there.
    addRecord(db, "TWO", "SHARED", "Y,X");
    addRecord(db, "TWO", "Y", std::nullopt);
    // Only the first SHARED row of TWO counts, so Z never appears.
    addRecord(db, "TWO", "SHARED", "Z");  // a later row of the same name does not count

    load();

    EXPECT_THAT(outline(), ElementsAre("ONE", "  SHARED", "    X", "TWO", "  SHARED", "    Y"));
}

TEST_F(SchemaTreeLoaderTest, TheLoadMakesEntryRecordsOpenedOneLevelAndTheRestWhenWanted) {
    addEntryRecord(db, "DEEP", "A");
    addEntryRecord(db, "DEEP", "LEAF");
    addRecord(db, "DEEP", "A", "B");
    addRecord(db, "DEEP", "B", "C");
    addRecord(db, "DEEP", "C", std::nullopt);
    addEntryRecord(db, "FLAT", "F");

    load();

    // A schema whose entry records have no members stays closed.
    EXPECT_THAT(made(), ElementsAre("DEEP+", "  A+", "    B", "  LEAF", "FLAT", "  F"));
    const std::int32_t b = tree[tree[tree.roots()[0]].children[0]].children[0];
    // B knows it has one child before that child is made.
    EXPECT_TRUE(tree.hasChildren(b));
    EXPECT_FALSE(tree[b].childrenMade);
    EXPECT_EQ(tree.childCount(b), 1);
    EXPECT_THAT(outline(), ElementsAre("DEEP", "  A", "    B", "      C", "  LEAF", "FLAT", "  F"));
}

TEST_F(SchemaTreeLoaderTest, KeysNameTheirSchemaAndAreNewOnEveryLoad) {
    addEntryRecord(db, "EMP SCHM", "A");
    addEntryRecord(db, "OTHER", "B");
    addRecord(db, "EMP SCHM", "A", "A2");
    addRecord(db, "EMP SCHM", "A2", std::nullopt);

    load();
    outline();  // makes every node
    // A key is the schema name, two asterisks and 32 upper-case hex digits, and
    // schemaOfTreeNodeKey gives back the name of the node's root schema.
    const std::regex keyForm(R"((EMP SCHM|OTHER)\*\*[0-9A-F]{32})");
    std::set<std::string> first;
    for (std::int32_t i = 0; i < tree.size(); ++i) {
        EXPECT_TRUE(std::regex_match(tree[i].key, keyForm)) << tree[i].key;
        EXPECT_EQ(schemaOfTreeNodeKey(tree[i].key), tree[tree.roots()[tree.pathOf(i).front()]].text);
        first.insert(tree[i].key);
    }
    EXPECT_EQ(first.size(), 5u);

    // The second load makes the same five nodes, but none of them reuses a key from the first
    // load.
    load();
    outline();
    ASSERT_EQ(tree.size(), 5);
    for (std::int32_t i = 0; i < tree.size(); ++i) EXPECT_EQ(first.count(tree[i].key), 0u);
}

TEST_F(SchemaTreeLoaderTest, AnEmptyDatabaseGivesAnEmptyTreeWithNothingSelected) {
    load();
    EXPECT_TRUE(tree.empty());
    EXPECT_EQ(tree.selected(), SchemaTree::kNone);
    // An empty database ends after the first status text and selects nothing.
    EXPECT_THAT(progress.statusTexts, ElementsAre("Retrieving Records Details.."));
}

TEST_F(SchemaTreeLoaderTest, CountedBarsRunFromNothingToTheNumberOfEntryRecords) {
    addEntryRecord(db, "S", "A");
    addEntryRecord(db, "S", "B");
    addEntryRecord(db, "S", "C");
    addRecord(db, "S", "A", "M");
    addRecord(db, "S", "M", std::nullopt);

    load();

    // Both counters start at 0/0 before the three entry records are counted, then step once per
    // entry record.
    EXPECT_THAT(progress.tree.values, ElementsAre("0/0", "1/3", "2/3", "3/3"));
    EXPECT_THAT(progress.window.values, ElementsAre("0/0", "1/3", "2/3", "3/3"));
    // The percentage reflects the step before the last, 2 of 3, so the text reads 67%, and the
    // bar's text is not refreshed after the final step.
    EXPECT_EQ(progress.tree.text, "67% ");  // left as it was on the last step
    EXPECT_EQ(progress.window.text, "67% Complete. Loading B");
    // The first entry record's text appears twice: once before counting and once for its own step.
    EXPECT_THAT(progress.windowTexts, ElementsAre("Loading... A Please wait...", "Loading... A Please wait...",
                                                  "Loading... B Please wait...", "Loading... C Please wait..."));
    EXPECT_EQ(progress.statusTexts.back(), "Loading... C Please wait...");
    // The window counter is shown once and hidden again when the load ends.
    EXPECT_EQ(progress.windowCounterShows, 1);
    EXPECT_FALSE(progress.windowCounterVisible);
}

TEST_F(SchemaTreeLoaderTest, AFailingMemberLosesOnlyTheRestOfItsOwnersList) {
    addEntryRecord(db, "S", "A");
    addEntryRecord(db, "S", "B");
    addRecord(db, "S", "A", "M1,M2,M3");
    addRecord(db, "S", "M1", "X");
    addRecord(db, "S", "M2", std::nullopt);
    addRecord(db, "S", "M3", std::nullopt);
    addRecord(db, "S", "X", std::nullopt);
    addEntryRecord(db, "T", "C");

    // The fifth key repeats the fourth: making M3 fails.
    int calls = 0;
    // The source's fourth and fifth keys are both 32 fours, and the fifth is the one meant for M3.
    load([&] {
        ++calls;
        return std::string(32, calls == 5 ? '4' : "0123456789ABCDEF"[calls % 16]);
    });

    // Only M3, the rest of A's list, is lost; B and schema T still load, and the first node stays
    // selected.
    EXPECT_THAT(outline(), ElementsAre("S", "  A", "    M1", "      X", "    M2", "  B", "T", "  C"));
    // The failure is logged under loadchildren and shown in one box titled "Error...".
    EXPECT_THAT(errorLog(), HasSubstr("frmTreeview ---- loadchildren ---- Key is not unique"));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, "Error...");
    EXPECT_EQ(tree.selected(), 0);
}

TEST_F(SchemaTreeLoaderTest, AMissingTableIsReportedAndEndsTheLoad) {
    // Without Record_Details, each schema is reported with its own box and ends up with no entry
    // records shown.
    db.execute("DROP TABLE Record_Details");
    addEntryRecord(db, "S", "A");
    addEntryRecord(db, "T", "B");
    load();
    EXPECT_THAT(outline(), ElementsAre("S", "T"));
    EXPECT_THAT(errorLog(), HasSubstr("frmTreeview ---- loadrecords ---- "));
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_FALSE(progress.windowCounterVisible);

    // Without Parents nothing loads at all, and the failure is logged under loadnodesfromaccess.
    db.execute("DROP TABLE Parents");
    load();
    EXPECT_TRUE(tree.empty());
    EXPECT_THAT(errorLog(), HasSubstr("frmTreeview ---- loadnodesfromaccess ---- "));
}

TEST_F(SchemaTreeLoaderTest, OneReportPerLoadTellsTheFirstFailureOnce) {
    db.execute("DROP TABLE Record_Details");
    addEntryRecord(db, "S", "A");
    addEntryRecord(db, "T", "B");
    SchemaTreeLoader loader(db, log, ui, progress);
    // With a name set, both failing schemas give a single box and a single log line, tagged with
    // that name.
    loader.setOneReportPerLoad("frmTreeviewmax");
    loader.loadnodesfromaccess(tree);
    EXPECT_THAT(outline(), ElementsAre("S", "T"));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_THAT(errorLog(), HasSubstr("frmTreeviewmax ---- loadrecords ---- "));
    EXPECT_EQ(splitLines(errorLog()).size(), 1u);
}

TEST_F(SchemaTreeLoaderTest, ADenseSchemaLoadsSearchesAndExpandsWithinBounds) {
    test::addDenseSchema(db, "DENSE");
    load();
    // The schema, its entry records and their members: nothing deeper.
    const std::int32_t loaded = tree.size();
    // The load stops at the entry records and their members, staying under 3000 nodes.
    EXPECT_LT(loaded, 3000);
    EXPECT_EQ(tree[tree.roots()[0]].children.size(), 517u);
    EXPECT_TRUE(ui.boxes().empty());

    // A search that finds nothing makes no new nodes.
    EXPECT_EQ(findNodeText(tree, SchemaTree::kNone, "NOSUCH"), SchemaTree::kNone);
    EXPECT_EQ(tree.size(), loaded);

    // A record of the last layer lies deep in the tree's order; only the
    // path to it (each node with its siblings) is made.
    const std::int32_t hit = findNodeText(tree, SchemaTree::kNone, test::denseRecordName(1999));
    ASSERT_NE(hit, SchemaTree::kNone);
    EXPECT_EQ(tree[hit].text, test::denseRecordName(1999));
    EXPECT_GE(tree.depth(hit), 9);
    // At most four nodes are made for each level down to the hit.
    EXPECT_LE(tree.size(), loaded + 4 * tree.depth(hit));
    // Searching again from the hit finds a later node with the same text.
    EXPECT_GT(findNodeText(tree, hit, test::denseRecordName(1999)), hit);

    // Expansion opens nodes in order until the count would pass kExpandAllLimit, then reports it
    // is not complete; the count starts at 1 for the root and adds the children of each opened
    // node.
    const TreeExpansion expansion = expandInOrder(tree, SchemaTree::kNone);
    EXPECT_FALSE(expansion.complete);
    std::int64_t shown = 1;
    for (std::int32_t node : expansion.opened) shown += tree.childCount(node);
    EXPECT_LE(shown, kExpandAllLimit);
    EXPECT_GT(shown, kExpandAllLimit - 10);
}

TEST_F(SchemaTreeLoaderTest, TreesBeyondThirtyTwoThousandNodesLoad) {
    // One entry record with 200 members, each listing the same leaf 200 times.
    std::string members, leaves;
    // Builds the list "M0,...,M199" and a list of 200 "L" entries, so each member lists the leaf
    // once per entry.
    for (int i = 0; i < 200; ++i) {
        members += (i ? ",M" : "M") + std::to_string(i);
        leaves += i ? ",L" : "L";
    }
    // The 202 inserts go in one transaction.
    db::Transaction batch(db);
    addEntryRecord(db, "BIG", "ROOT");
    addRecord(db, "BIG", "ROOT", members);
    addRecord(db, "BIG", "L", std::nullopt);
    for (int i = 0; i < 200; ++i) addRecord(db, "BIG", "M" + std::to_string(i), leaves);
    batch.commit();

    load();
    outline();

    // One schema, one entry record, 200 members and 200 times 200 leaves give 40202 nodes, more
    // than 32767.
    EXPECT_EQ(tree.size(), 2 + 200 + 200 * 200);
    EXPECT_EQ(tree[tree.size() - 1].text, "L");
    EXPECT_EQ(tree.depth(tree.size() - 1), 4);
    EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
