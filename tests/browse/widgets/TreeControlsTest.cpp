// The tree's item model and the tree and list helpers on real widgets.

#include "browse/widgets/ExtendedTreeView.h"
#include "browse/widgets/ListBoxHScroll.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/widgets/TreeDropHighlight.h"
#include "browse/widgets/TreeViewNodes.h"
#include "browse/widgets/TreeViewWrapper.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>

using namespace qm;
using namespace qm::browse;

namespace {

// A schema with `entries` entry records, the first holding two members.
SchemaTree sampleTree(int entries) {
    // Nodes are numbered in the order they are added. With 60 entries: S is 0, E0 is 1, M1 is 2,
    // M2 is 3, E1 to E59 are 4 to 62, and T is 63, for 64 in all.
    SchemaTree tree;
    // A parent of kNone makes the node a root.
    const auto schema = tree.add(SchemaTree::kNone, TreeNodeKind::Schema, "S", "S**0");
    for (int i = 0; i < entries; ++i) {
        const auto entry =
            tree.add(schema, TreeNodeKind::EntryRecord, "E" + std::to_string(i), "S**E" + std::to_string(i));
        if (i == 0) {
            tree.add(entry, TreeNodeKind::MemberRecord, "M1", "S**M1");
            tree.add(entry, TreeNodeKind::MemberRecord, "M2", "S**M2");
        }
    }
    // This second root follows the first schema's whole subtree, so its number is 3 + entries.
    tree.add(SchemaTree::kNone, TreeNodeKind::Schema, "T", "T**0");
    return tree;
}

// The fixture shows a 200 by 200 view of the 64-node tree, fully expanded, so visual rectangles
// and mouse hits are real.
class TreeControlsTest : public ::testing::Test {
protected:
    TreeControlsTest() {
        model.setTree(sampleTree(60));
        view.setModel(&model);
        view.setHeaderHidden(true);
        view.resize(200, 200);
        view.show();
        view.expandAll();
        // Lets the view lay itself out before tests measure rows.
        QCoreApplication::processEvents();
    }
    int firstRow() const {
        // Rows in display order, counted from the top of the tree.
        int row = 0;
        // Walks the rows downward from the first root, counting them, until it reaches the row
        // under the viewport's top-left pixel. It returns -1 when no row matches, for example on
        // an empty model.
        for (QModelIndex at = model.index(0, 0); at.isValid(); at = view.indexBelow(at), ++row)
            if (at == view.indexAt(QPoint(1, 1))) return row;
        return -1;
    }
    // Gives the centre of the node's row in viewport coordinates, as the mouse events need.
    QPoint centreOf(std::int32_t node) { return view.visualRect(model.indexOfNode(node)).center(); }

    SchemaTreeModel model;
    QTreeView view;
};

TEST_F(TreeControlsTest, ModelShowsNodesWithTheirPlaceTextKeyPictureAndMark) {
    // The two roots are S and T.
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex entry = model.index(0, 0, model.index(0, 0));
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 60);
    EXPECT_EQ(model.rowCount(entry), 2);
    const QModelIndex member = model.index(1, 0, entry);
    EXPECT_EQ(member.data().toString(), "M2");
    EXPECT_EQ(member.data(SchemaTreeModel::KeyRole).toString(), "S**M2");
    EXPECT_EQ(member.parent(), entry);
    // Node 3 is M2, following the numbering in sampleTree.
    EXPECT_EQ(model.nodeOf(member), 3);
    EXPECT_FALSE(member.data(Qt::DecorationRole).value<QIcon>().isNull());
    // An unmarked node has no foreground value at all.
    EXPECT_FALSE(member.data(Qt::ForegroundRole).isValid());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Marking emits dataChanged once, and the node then paints pure red.
    model.markRed(3);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(member.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
}

TEST_F(TreeControlsTest, DrawingRunsSelectMarkAndRevealNodesThroughTheView) {
    // The tree is collapsed first, so makeNodeVisible has to expand ancestors 1 and 0 itself.
    view.collapseAll();
    TreeViewNodes nodes(model, view);
    ASSERT_EQ(nodes.nodeCount(), 64);
    EXPECT_EQ(nodes.nodeText(2), "M1");
    EXPECT_EQ(nodes.nodeKey(63), "T**0");
    nodes.selectNode(2);
    nodes.markNodeRed(2);
    nodes.makeNodeVisible(2);
    EXPECT_EQ(view.currentIndex(), model.indexOfNode(2));
    EXPECT_TRUE(view.isExpanded(model.indexOfNode(1)));
    EXPECT_TRUE(view.isExpanded(model.indexOfNode(0)));
    EXPECT_TRUE(model.tree()[2].red);
}

TEST_F(TreeControlsTest, ScrollViewPagesAndStepsThroughTheRows) {
    cTreeView wrapper;
    wrapper.HookCtrl(&view);
    EXPECT_EQ(wrapper.Ctrl(), &view);
    // page is the number of rows that fit in the viewport, measured from the first row's height.
    // Requiring more than 2 keeps page steps distinct from single-row steps.
    const int page = view.viewport()->height() / view.visualRect(model.index(0, 0)).height();
    ASSERT_GT(page, 2);

    // Direction 3 moves down one row, from row 0 to row 1.
    wrapper.ScrollView(3);
    EXPECT_EQ(firstRow(), 1);
    // Direction 4 moves down a page less one row; with a page of 10, that goes from row 1 to row
    // 10.
    wrapper.ScrollView(4);
    EXPECT_EQ(firstRow(), 1 + page - 1);
    // Direction 2 moves up one row. Direction 1 then moves up a page less one row, which from
    // page-1 reaches row 0.
    wrapper.ScrollView(2);
    EXPECT_EQ(firstRow(), page - 1);
    wrapper.ScrollView(1);
    EXPECT_EQ(firstRow(), 0);
    // Direction 5 brings the last node, T, to the bottom of the view.
    wrapper.ScrollView(5);
    EXPECT_EQ(view.indexAt(QPoint(1, view.viewport()->height() - 2)), model.indexOfNode(63));
    for (int outside : {6, -1}) {
        // Directions outside 0 to 5 leave the view where it is.
        wrapper.ScrollView(outside);
        EXPECT_EQ(view.indexAt(QPoint(1, view.viewport()->height() - 2)), model.indexOfNode(63));
    }
    // Direction 0 returns to the top.
    wrapper.ScrollView(0);
    EXPECT_EQ(firstRow(), 0);

    model.clear();
    // With the model cleared, every direction must be a harmless no-op.
    for (int dir = 0; dir <= 5; ++dir) wrapper.ScrollView(dir);  // nothing to do, nothing fails
}

TEST_F(TreeControlsTest, RedrawSuspendsAndResumesPainting) {
    cTreeView wrapper;
    wrapper.Redraw(false);  // unbound: nothing happens
    wrapper.HookCtrl(&view);
    wrapper.Redraw(false);
    // Redraw(false) switches the view's updates off.
    EXPECT_FALSE(view.updatesEnabled());
    wrapper.Redraw(true);
    EXPECT_TRUE(view.updatesEnabled());
}

TEST_F(TreeControlsTest, RightClickSelectsOnlyUnderItsContextMenuMode) {
    cTreeView wrapper;
    wrapper.HookCtrl(&view);
    QSignalSpy menus(&wrapper, &cTreeView::ContextMenu);
    view.setCurrentIndex(model.indexOfNode(0));

    // Under mode 2, a right click neither moves the current node nor emits ContextMenu.
    wrapper.setContextMenuMode(2);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, centreOf(2));
    EXPECT_EQ(view.currentIndex(), model.indexOfNode(0));
    EXPECT_EQ(menus.count(), 0);

    // Under mode 1, a right click selects the node under it and emits ContextMenu with that node's
    // index.
    wrapper.setContextMenuMode(1);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, centreOf(2));
    EXPECT_EQ(view.currentIndex(), model.indexOfNode(2));
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus[0][0].value<QModelIndex>(), model.indexOfNode(2));

    model.setTree(sampleTree(1));
    view.expandAll();
    view.setCurrentIndex(model.indexOfNode(0));
    // The point lies low in the 200-pixel view, below the five rows of the one-entry tree, so no
    // node is hit. The selection clears and the menu signal carries an invalid index.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(5, 190));
    EXPECT_TRUE(view.selectionModel()->selectedIndexes().isEmpty());
    ASSERT_EQ(menus.count(), 2);
    EXPECT_FALSE(menus[1][0].value<QModelIndex>().isValid());
}

TEST_F(TreeControlsTest, APressHighlightsTheNodeUnderThePointerUntilANodeClick) {
    // Bound in the windows' order: the wrapper first, the extension after.
    cTreeView wrapper;
    wrapper.HookCtrl(&view);
    wrapper.setDragEnabled(true);
    ExtendedTreeView extension;
    extension.setTVctl(&view);

    // A press of either button highlights the node under the pointer.
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, centreOf(1));
    EXPECT_EQ(dropHighlight(&view), model.indexOfNode(1));
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, centreOf(1));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centreOf(2));
    EXPECT_EQ(dropHighlight(&view), model.indexOfNode(2));
    // The left release on the same node counts as a node click and clears the highlight.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centreOf(2));  // a node click
    EXPECT_FALSE(dropHighlight(&view).isValid());

    model.setTree(sampleTree(1));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centreOf(0));
    // A press on empty space leaves nothing highlighted, even right after a press on a node.
    QTest::mousePress(view.viewport(), Qt::MiddleButton, {}, QPoint(5, 190));
    EXPECT_FALSE(dropHighlight(&view).isValid());
}

TEST_F(TreeControlsTest, ADragShowsFeedbackButChangesNoNode) {
    cTreeView wrapper;
    wrapper.HookCtrl(&view);
    wrapper.setDragEnabled(true);
    QSignalSpy started(&wrapper, &cTreeView::StartDrag);
    QSignalSpy dragging(&wrapper, &cTreeView::Dragging);
    QSignalSpy dropped(&wrapper, &cTreeView::Dropped);

    // The tree's drag events are sent by hand once the drag began: over M2,
    // then a drop there. Escape ends the platform's drag loop, if it has one.
    QMimeData data;
    // The node's mime type, so the view treats this data as one of its own nodes.
    data.setData("application/x-quillmap-tree-node", {});
    QModelIndex highlighted;
    bool done = false;
    const auto overAndDrop = [&] {
        const QPoint over = centreOf(3);
        QDragEnterEvent enter(over, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(over, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &move);
        highlighted = dropHighlight(&view);
        QDropEvent drop(QPointF(over), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &drop);
        QTest::keyClick(view.viewport(), Qt::Key_Escape);
        done = true;
    };
    const QPoint from = centreOf(2);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    // The timer is queued before the move that may start a drag. If the drag runs a blocking loop,
    // the timer fires inside it; otherwise it fires in the loop below.
    QTimer::singleShot(0, overAndDrop);
    // A move 12 pixels down with the left button held, which the test expects to start a drag from
    // M1.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 12)),
                     view.viewport()->mapToGlobal(QPointF(from + QPoint(0, 12))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &move);
    // At most 50 passes, so the test ends even if no drag starts; done then stays false.
    for (int i = 0; i < 50 && !done; ++i) QCoreApplication::processEvents();

    ASSERT_TRUE(done);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(started[0][0].value<QModelIndex>(), model.indexOfNode(2));
    EXPECT_EQ(highlighted, model.indexOfNode(3));
    EXPECT_GE(dragging.count(), 1);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped[0][1].value<QModelIndex>(), model.indexOfNode(3));
    EXPECT_FALSE(dropHighlight(&view).isValid());
    // The drop changed no node: there are still 64 nodes, and M1 still hangs under E0.
    EXPECT_EQ(model.tree().size(), 64);
    EXPECT_EQ(model.tree()[2].parent, 1);
}

TEST_F(TreeControlsTest, ExpandAllAndCollapseAllReachEveryNode) {
    ExtendedTreeView extension;
    // Before a tree is bound, CollapseAll is a no-op.
    extension.CollapseAll();  // no tree yet: nothing happens
    extension.setTVctl(&view);
    extension.CollapseAll();
    EXPECT_FALSE(view.isExpanded(model.indexOfNode(0)));
    EXPECT_FALSE(view.isExpanded(model.indexOfNode(1)));
    extension.ExpandAll();
    EXPECT_TRUE(view.isExpanded(model.indexOfNode(0)));
    EXPECT_TRUE(view.isExpanded(model.indexOfNode(1)));
}

TEST(ListBoxHScrollTest, KeepsTheWidestLineReachableAndTheNewestInView) {
    QListWidget list;
    list.resize(120, 80);
    list.show();
    list.addItem("left over");
    CLBHScroll scroll;
    // Init empties the list it binds, which removes the leftover item.
    scroll.Init(&list);
    EXPECT_EQ(list.count(), 0);
    for (int i = 0; i < 20; ++i) scroll.AddItem(QString("LINE-%1").arg(i));
    // Sixty W's are wider than the 120-pixel list, so a horizontal scroll range must appear.
    scroll.AddItem(QString(60, 'W'));
    // An empty line is still added, giving 22 items.
    scroll.AddItem("");
    QCoreApplication::processEvents();
    EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
    // The vertical bar sits at its maximum, so the newest line is in view.
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
    EXPECT_EQ(list.count(), 22);
}

}  // namespace
