// A pop-up belongs to the tree that showed it: it goes when the pointer
// leaves that tree, when another window opens or comes in front, when its
// window is minimised or closed, and while it shows it lies under every
// window in front of its tree's window. Offscreen, with the pointer moved
// as the user moves it.

#include "browse/list/ListWindow.h"
#include "browse/tree/TreeWindow.h"
#include "browse/tree/TreeWindowMax.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/TreeHover.h"

#include "BrowseWindowFixture.h"
#include "SchemaRows.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPointer>

using namespace qm;
using namespace qm::browse;
using qm::test::addEntryRecord;
using qm::test::addRecord;

namespace {

class PopupOwnershipTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    TreeWindow* window = nullptr;
    QPointer<TreeWindowMax> enlarged;

    PopupOwnershipTest() {
        addEntryRecord(db, "EMPSCHM", "OFFICE");
        addEntryRecord(db, "EMPSCHM", "DEPARTMENT");
        addRecord(db, "EMPSCHM", "OFFICE", "EMPLOYEE");
        addRecord(db, "EMPSCHM", "DEPARTMENT", "EMPLOYEE");
        addRecord(db, "EMPSCHM", "EMPLOYEE", std::nullopt);
        db.execute("INSERT INTO schema_details VALUES ('EMPSCHM', '17.0', '100', '01/02/2024')");

        TreeWindowServices services{state, program.folder(), db, settings, log, ui, busy(), popups, nullptr, nullptr,
                                    [this] {
                                        TreeWindowMax& w = TreeWindowMax::showIn(
                                            enlarged, *area, lookContext,
                                            {state, program.folder(), db, settings, log, ui, busy(), popups, {}});
                                        isolateOnPress(w.Tview(), w.treeModel(), "frmTreeviewmax");
                                    },
                                    {}};
        window = new TreeWindow(lookContext, std::move(services));
        window->Form_Load(*area);
        window->loadtreeform();
        isolateOnPress(window->Tview(), window->treeModel(), "frmTreeview");
        bringUp(*window);
    }

    void bringUp(look::SkinnedWindow& w) {
        w.frame()->show();
        area->setActiveSubWindow(w.frame());
        QApplication::processEvents();
    }
    // The pointer onto a node, as the display reports it.
    static void moveOnto(QTreeView& tree, const QModelIndex& node) {
        QTest::mouseMove(tree.viewport(), onNode(tree, node));
        QApplication::processEvents();
    }
    // The pointer onto the tree's empty space below its nodes.
    static void moveBelowNodes(QTreeView& tree) {
        QTest::mouseMove(tree.viewport(), QPoint(tree.viewport()->width() / 2, tree.viewport()->height() - 4));
        QApplication::processEvents();
    }
    QModelIndex schemaNode() { return window->treeModel().indexOfNode(0); }
    PopupWindow& record() { return popups.frmToolTip(); }
    PopupWindow& schema() { return popups.frmToolTip2(); }
    // Back to front, as the area stacks its windows and the pop-ups.
    int depthOf(const QWidget* w) const { return static_cast<int>(area->viewport()->children().indexOf(w)); }
};

TEST_F(PopupOwnershipTest, TheSchemaPopupGoesWhenItsNodeIsolatesAndWhenTheTreeIsEnlarged) {
    QTreeView& tree = window->Tview();
    moveOnto(tree, schemaNode());
    ASSERT_TRUE(schema().isVisible());
    EXPECT_EQ(schema().shownFor(), &tree);
    EXPECT_GT(depthOf(&schema()), depthOf(window->frame()));

    press(tree, schemaNode());  // the isolation window opens in front
    ASSERT_NE(isolation, nullptr);
    EXPECT_EQ(area->activeSubWindow(), isolation->frame());
    EXPECT_FALSE(schema().isVisible());

    // Back in the tree window, the pop-up shows again, then MAXIMIZE.
    bringUp(*window);
    moveBelowNodes(tree);
    moveOnto(tree, schemaNode());
    ASSERT_TRUE(schema().isVisible());
    window->Max_Click();
    ASSERT_FALSE(enlarged.isNull());
    EXPECT_EQ(area->activeSubWindow(), enlarged->frame());
    EXPECT_FALSE(schema().isVisible());
    EXPECT_EQ(schema().shownFor(), nullptr);
}

TEST_F(PopupOwnershipTest, TheEnlargedTreesRecordPopupStaysWithItsTree) {
    auto* list = new ListWindow(lookContext, {program.folder(), db, log, ui, busy(), popups});
    list->Form_Load(*area);
    window->Max_Click();
    ASSERT_FALSE(enlarged.isNull());
    QTreeView& big = enlarged->Tview();
    const QModelIndex office = enlarged->treeModel().index(0, 0, enlarged->treeModel().index(0, 0));
    big.expand(enlarged->treeModel().index(0, 0));

    moveOnto(big, office);
    ASSERT_TRUE(record().isVisible());
    EXPECT_EQ(record().label("lblRecordname")->text(), "OFFICE");
    // Out of the tree, onto the area beside the window.
    const QRect frame = enlarged->frame()->geometry();
    QTest::mouseMove(area->viewport(), QPoint(frame.right() + 20, frame.bottom() - 20));
    QApplication::processEvents();
    EXPECT_FALSE(record().isVisible());

    // Into the record list window: its grid is not covered.
    moveBelowNodes(big);
    moveOnto(big, office);
    ASSERT_TRUE(record().isVisible());
    bringUp(*list);
    EXPECT_FALSE(record().isVisible());
}

TEST_F(PopupOwnershipTest, APopupLiesUnderTheWindowsInFrontOfItsTreesWindow) {
    auto* list = new ListWindow(lookContext, {program.folder(), db, log, ui, busy(), popups});
    list->Form_Load(*area);
    bringUp(*list);
    ASSERT_GT(depthOf(list->frame()), depthOf(window->frame()));

    // A hover over the part of the tree window's tree that shows.
    window->hover()->Tview_MouseMove(Qt::NoButton,
                                     window->Tview().viewport()->mapTo(&window->Tview(), onNode(window->Tview(), schemaNode())));
    ASSERT_TRUE(schema().isVisible());
    EXPECT_GT(depthOf(&schema()), depthOf(window->frame()));
    EXPECT_LT(depthOf(&schema()), depthOf(list->frame()));

    // Its window comes in front: so does the pop-up, over it.
    bringUp(*window);
    EXPECT_TRUE(schema().isVisible());
    EXPECT_GT(depthOf(&schema()), depthOf(window->frame()));
}

TEST_F(PopupOwnershipTest, APopupGoesWithItsWindowAndWhenAnotherWindowTakesTheFocus) {
    QTreeView& tree = window->Tview();
    moveOnto(tree, schemaNode());
    ASSERT_TRUE(schema().isVisible());
    window->minimize();
    EXPECT_FALSE(schema().isVisible());

    window->frame()->showNormal();
    bringUp(*window);
    moveBelowNodes(tree);
    moveOnto(tree, schemaNode());
    ASSERT_TRUE(schema().isVisible());
    {
        QDialog box(&mainWindow);  // as a message box of a drawing run
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box.windowHandle(); }));
        EXPECT_FALSE(schema().isVisible());
    }

    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == mainWindow.windowHandle(); }));
    moveBelowNodes(tree);
    moveOnto(tree, schemaNode());
    ASSERT_TRUE(schema().isVisible());
    window->unload();
    QApplication::processEvents();
    EXPECT_FALSE(popups.isToolTip2Loaded() && schema().isVisible());
}

}  // namespace
