// The enlarged tree window: its own tree, search, hover and node click.

#include "browse/widgets/TreeHover.h"
#include "browse/model/TreeNodeKey.h"
#include "browse/tree/TreeWindowMax.h"

#include "BrowseWindowFixture.h"
#include "SchemaRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>

using namespace qm;
using namespace qm::browse;
using qm::test::addEntryRecord;
using qm::test::addRecord;
using ::testing::ElementsAre;

namespace {

// The fixture supplies the database, the UI recorder, the popups, the busy counters and the
// isolation capture. window points at the enlarged tree window that open() creates.
class TreeWindowMaxTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    TreeWindowMax* window = nullptr;

    // One schema, EMPSCHM, with entry records OFFICE and DEPARTMENT in that order. OFFICE owns
    // EMPLOYEE, and EMPLOYEE and DEPARTMENT have no member list.
    void sampleSchemas() {
        addEntryRecord(db, "EMPSCHM", "OFFICE");
        addEntryRecord(db, "EMPSCHM", "DEPARTMENT");
        addRecord(db, "EMPSCHM", "OFFICE", "EMPLOYEE");
        addRecord(db, "EMPSCHM", "EMPLOYEE", std::nullopt);
        addRecord(db, "EMPSCHM", "DEPARTMENT", std::nullopt);
        // The schema also gets one row in schema_details.
        db.execute("INSERT INTO schema_details VALUES ('EMPSCHM', '17.0', '100', '01/02/2024')");
    }

    TreeWindowMaxServices services() {
        return {state, program.folder(), db, settings, log, ui, busy(), popups, {}};
    }
    void open() {
        // Form_Load builds the window inside the fixture's MDI area. The presses on its tree are
        // then hooked so that the tests can see the isolation window they open, tagged with the
        // form name frmTreeviewmax.
        window = new TreeWindowMax(lookContext, services());
        window->Form_Load(*area);
        isolateOnPress(window->Tview(), window->treeModel(), "frmTreeviewmax");
    }
    std::vector<std::string> texts() {
        std::vector<std::string> all;
        // Gives the node texts in node order, so the load order can be compared as one list.
        for (std::int32_t i = 0; i < window->nodes().nodeCount(); ++i) all.push_back(window->nodes().nodeText(i));
        return all;
    }
    // Gives the viewport point of a node, which the hover tests pass as the mouse position.
    QPoint at(std::int32_t node) { return pointOf(window->Tview(), window->treeModel().indexOfNode(node)); }
};

TEST_F(TreeWindowMaxTest, LoadsItsOwnTreeWithEntryRecordsAsStored) {
    sampleSchemas();
    open();
    EXPECT_EQ(window->objectName(), "frm_Treeviewmax");
    EXPECT_EQ(window->lblCaption().text(), "RECORDS TREEVIEW MAX");
    EXPECT_EQ(window->windowTitle(), "Records Treeview Max");
    EXPECT_EQ(window->Tag2(), "850x510");
    EXPECT_EQ(window->frame()->geometry(), QRect(33, 33, 850, 510));
    EXPECT_EQ(window->Tview().geometry(), QRect(80, 72, 756, 412));
    EXPECT_EQ(window->Tview().indentation(), 44);
    // The entry records keep the order they were stored in, OFFICE before DEPARTMENT, and OFFICE's
    // member EMPLOYEE is made during the load.
    EXPECT_THAT(texts(), ElementsAre("EMPSCHM", "OFFICE", "EMPLOYEE", "DEPARTMENT"));
    EXPECT_EQ(window->Tview().currentIndex(), window->treeModel().index(0, 0));
    ASSERT_NE(window->moExtTree(), nullptr);
    // A busy depth of zero means every busy start during the load was matched by an end.
    EXPECT_EQ(busyDepth, 0);
    EXPECT_TRUE(ui.boxes().empty());

    QStringList paging;
    // The six paging labels share the object name cmdMove and, in this window, carry no tooltip.
    for (QLabel* label : window->findChildren<QLabel*>("cmdMove")) {
        paging << label->text();
        EXPECT_TRUE(label->toolTip().isEmpty());
    }
    EXPECT_EQ(paging, QStringList({"HM", "PUP", "UP", "DN", "PDN", "END"}));
}

TEST_F(TreeWindowMaxTest, RefreshGivesNewKeysAndShowsNoProgress) {
    sampleSchemas();
    open();
    const std::string before = window->nodes().nodeKey(2);
    popups.frmToolTip().Show();
    // BrisleButton9 is the refresh control. The click must also hide the record popup that was
    // shown just before.
    QTest::mouseClick(window->findChild<QLabel*>("BrisleButton9"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(popups.frmToolTip().isVisible());
    // The refresh gives node 2 a new key, but the key still starts with the same schema.
    EXPECT_NE(window->nodes().nodeKey(2), before);
    EXPECT_EQ(schemaOfTreeNodeKey(window->nodes().nodeKey(2)), "EMPSCHM");
    EXPECT_EQ(busyCount, 2);  // the load, then the refresh
    EXPECT_EQ(busyDepth, 0);
}

TEST_F(TreeWindowMaxTest, HoverShowsOnlyTheRecordPopupFurtherAcross) {
    sampleSchemas();
    open();
    popups.frmToolTip2().Show();  // left open by the schema tree window
    TreeHover& hover = *window->findChild<TreeHover*>();

    hover.Tview_MouseMove(Qt::NoButton, at(2));
    EXPECT_EQ(state.CurrentSchemaName, "EMPSCHM");
    ASSERT_TRUE(popups.frmToolTip().isVisible());
    EXPECT_EQ(popups.frmToolTip().label("lblRecordname")->text(), "EMPLOYEE");
    // The popup's x position is in twips: the window's Left, plus the node's x times 15, plus 3000
    // and 7, rounded down to a multiple of 15. For example, with Left 0 and x 100 this gives 4507,
    // which becomes 4500.
    EXPECT_EQ(popups.frmToolTip().placeTwips().x(), (window->Left() + at(2).x() * 15 + 3000 + 7) / 15 * 15);
    // The second popup is left as it was while a record is hovered.
    EXPECT_TRUE(popups.frmToolTip2().isVisible());

    // Hovering over the schema node hides the record popup and clears the second popup's record
    // name, but leaves that popup showing.
    hover.Tview_MouseMove(Qt::NoButton, at(0));
    EXPECT_FALSE(popups.frmToolTip().isVisible());
    EXPECT_TRUE(popups.frmToolTip2().isVisible());
    EXPECT_TRUE(popups.frmToolTip2().label("lblRecordname")->text().isEmpty());
}

TEST_F(TreeWindowMaxTest, APressOnANodeIsolatesItWithItsSchema) {
    sampleSchemas();
    open();
    // Node 3 is DEPARTMENT. The press must open one isolation window rooted at it, record its
    // schema and make that window active.
    press(window->Tview(), window->treeModel().indexOfNode(3));
    ASSERT_NE(isolation, nullptr);
    EXPECT_EQ(isolationShown, 1);
    EXPECT_EQ(isolation->branchModel().tree()[0].text, "DEPARTMENT");
    EXPECT_EQ(isolation->IsolatedSchemaName(), "EMPSCHM");
    EXPECT_EQ(state.CurrentSchemaName, "EMPSCHM");
    EXPECT_EQ(area->activeSubWindow(), isolation->frame());
}

TEST_F(TreeWindowMaxTest, AFailedLoadIsReportedOnce) {
    sampleSchemas();
    // A second schema and the dropped Record_Details table make the load fail part way through.
    // Even so, only one box and one error line are expected.
    addEntryRecord(db, "INVSCHM", "PART");
    db.execute("DROP TABLE Record_Details");
    open();
    EXPECT_THAT(window->nodes().nodeCount(), 2);  // the schemas loaded before the failures stay
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, "Error...");
    ASSERT_EQ(errorLines().size(), 1u);
    // The error line names the form and the loadrecords step.
    EXPECT_THAT(errorLines()[0], ::testing::HasSubstr("frmTreeviewmax ---- loadrecords ---- "));
}

TEST_F(TreeWindowMaxTest, SearchesItsOwnTree) {
    sampleSchemas();
    open();
    window->findChild<QLineEdit*>("Text1")->setText("emp");
    // The first click finds EMPSCHM and the second finds EMPLOYEE, node 2, because OFFICE holds no
    // EMP. The caption then reads NEXT.
    window->BrisleButton1_Click();
    window->BrisleButton1_Click();
    EXPECT_EQ(window->Tview().currentIndex(), window->treeModel().indexOfNode(2));
    EXPECT_EQ(window->findChild<QLabel*>("BrisleButton1")->text(), "NEXT");
}

TEST_F(TreeWindowMaxTest, AMissingDatabaseIsToldAndLeavesAnEmptyTree) {
    db.close();
    // With the database file gone, the window only asks for an extraction, builds no extraction
    // tree, and expand and collapse then find nothing to do.
    std::filesystem::remove(program.folder().database());
    open();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Please locate and extract IDMS Report File.");
    EXPECT_EQ(window->moExtTree(), nullptr);
    window->ExpandAll_Click();
    window->CollapseAll_Click();
    EXPECT_EQ(window->treeModel().rowCount(), 0);
    EXPECT_EQ(busyDepth, 0);
}

TEST_F(TreeWindowMaxTest, ClosingUnloadsBothPopups) {
    open();
    popups.frmToolTip().Show();
    popups.frmToolTip2().Show();
    window->unload();
    // Running the event loop lets the unload finish before both popups are checked.
    QApplication::processEvents();
    EXPECT_FALSE(popups.isToolTipLoaded());
    EXPECT_FALSE(popups.isToolTip2Loaded());
}

TEST_F(TreeWindowMaxTest, MaximizeLoadsOnceAndAgainOnlyAfterAClose) {
    sampleSchemas();
    QPointer<TreeWindowMax> shown;
    // showIn creates and loads the window the first time and stores it in shown.
    TreeWindowMax& first = TreeWindowMax::showIn(shown, *area, lookContext, services());
    const std::string key = first.nodes().nodeKey(0);
    addEntryRecord(db, "INVSCHM", "PART");  // an extraction since then

    // A second showIn while the window is alive returns the same window and does not load it
    // again. It keeps the old key and the single schema even though INVSCHM was added, and it
    // makes that window active.
    EXPECT_EQ(&TreeWindowMax::showIn(shown, *area, lookContext, services()), &first);
    EXPECT_EQ(first.nodes().nodeKey(0), key);
    EXPECT_EQ(first.treeModel().rowCount(), 1);
    EXPECT_EQ(area->activeSubWindow(), first.frame());

    first.unload();
    // Delivering the deferred deletes destroys the unloaded window, which clears the QPointer, so
    // the next showIn builds and loads a new window that sees both schemas.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown.isNull());
    TreeWindowMax& again = TreeWindowMax::showIn(shown, *area, lookContext, services());
    EXPECT_EQ(again.treeModel().rowCount(), 2);
}

TEST_F(TreeWindowMaxTest, Screenshot) {
    sampleSchemas();
    open();
    // Node 2 is marked red so the screenshot shows a marked node.
    window->nodes().markNodeRed(2);
    QApplication::processEvents();
    const QString folder = QM_SCREENSHOT_DIR;
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().toImage().save(folder + "/tree-window-max.png"));
}

}  // namespace
