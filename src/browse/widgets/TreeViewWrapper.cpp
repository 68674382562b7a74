/*
 * Drives a bound QTreeView through an event filter on its viewport. Right clicks select and raise
 * ContextMenu. A left press and then a move past the drag distance start a QDrag of the pressed
 * node. Drag moves and the drop update the highlight and raise signals without moving any node.
 * UnHookCtrl and the destructor remove the filter, the click connection and any drag state. Paging
 * counts rows by the first shown row's height, or by the height taken at binding.
 */
#include "browse/widgets/TreeViewWrapper.h"

#include "browse/widgets/TreeDropHighlight.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeView>

namespace qm::browse {

namespace {
// The payload is empty; the format alone marks a drag as this wrapper's, and the node stays in
// dragNode_.
const char* const kDragFormat = "application/x-quillmap-tree-node";
}

cTreeView::cTreeView(QObject* parent) : QObject(parent) {}

cTreeView::~cTreeView() { UnHookCtrl(); }

void cTreeView::HookCtrl(QTreeView* view) {
    // Unhooks first, so a wrapper never filters two viewports.
    UnHookCtrl();
    tree_ = view;
    if (!view) return;
    viewport_ = view->viewport();
    viewport_->installEventFilter(this);
    // Drops are accepted only while dragging is enabled; setDragEnabled keeps this in step
    // afterwards.
    view->viewport()->setAcceptDrops(dragEnabled_);
    clicked_ = connect(view, &QAbstractItemView::clicked, this, &cTreeView::nodeClicked);

    // The row height is taken once; an empty tree is measured by its font
    // and the pictures' height.
    const QAbstractItemModel* model = view->model();
    // Taken from the first top-level row when there is one. Otherwise it is the larger of the line
    // spacing and the small icon size, plus two; 15 and 16 give 18.
    const int measured = model && model->rowCount() > 0 ? view->visualRect(model->index(0, 0)).height() : 0;
    rowHeight_ = measured > 0 ? measured
                              : std::max(view->fontMetrics().lineSpacing(),
                                         view->style()->pixelMetric(QStyle::PM_SmallIconSize)) +
                                    2;

    view->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
}

void cTreeView::UnHookCtrl() {
    if (viewport_) viewport_->removeEventFilter(this);
    // Disconnecting an empty connection does nothing, so unhooking twice changes nothing.
    disconnect(clicked_);
    tree_ = nullptr;
    viewport_ = nullptr;
    dragNode_ = QPersistentModelIndex();
    dragging_ = false;
}

void cTreeView::setDragEnabled(bool enabled) {
    dragEnabled_ = enabled;
    if (tree_) tree_->viewport()->setAcceptDrops(enabled);
}

void cTreeView::Redraw(bool enabled) {
    if (tree_) tree_->setUpdatesEnabled(enabled);
}

// The row under the viewport's top-left pixel; invalid when no row is there.
QModelIndex cTreeView::firstViewable() const { return tree_->indexAt(QPoint(1, 1)); }

int cTreeView::visibleCount() const {
    const QModelIndex first = firstViewable();
    const int height = first.isValid() ? tree_->visualRect(first).height() : rowHeight_;
    // Counts whole rows only: a viewport 200 high with rows of 18 gives 11.
    return height > 0 ? tree_->viewport()->height() / height : 0;
}

QModelIndex cTreeView::rowsBelow(int n) const {
    QModelIndex at = firstViewable();
    // Walks from the top row to the last fully shown row, then n rows further, stopping at the
    // last shown row. With 11 rows in view, n = 1 takes 11 steps.
    for (int step = 0; at.isValid() && step < visibleCount() - 1 + n; ++step) {
        const QModelIndex next = tree_->indexBelow(at);
        if (!next.isValid()) break;
        at = next;
    }
    return at;
}

QModelIndex cTreeView::rowsAbove(int n) const {
    QModelIndex at = firstViewable();
    // Walks up n rows from the top row, stopping at the first row.
    for (int step = 0; at.isValid() && step < n; ++step) {
        const QModelIndex previous = tree_->indexAbove(at);
        if (!previous.isValid()) break;
        at = previous;
    }
    return at;
}

void cTreeView::ScrollView(std::int32_t dir) {
    if (!tree_ || !tree_->model() || tree_->model()->rowCount() == 0) return;
    const QAbstractItemModel* model = tree_->model();
    const int v = visibleCount();
    QModelIndex target;
    switch (dir) {
    case 0: target = model->index(0, 0); break;
    // Page up moves the top row up by v - 1 rows, so one earlier row stays in view.
    case 1: target = rowsAbove(v - 1); break;
    case 2: target = rowsAbove(1); break;
    case 3: target = rowsBelow(1); break;
    // Page down makes the row v - 1 past the bottom row the new bottom row.
    case 4: target = rowsBelow(v - 1); break;
    case 5:
        // The bottom is the last shown row: the last top-level row, then each expanded node's last
        // child, downwards.
        target = model->index(model->rowCount() - 1, 0);
        while (tree_->isExpanded(target) && model->rowCount(target) > 0)
            target = model->index(model->rowCount(target) - 1, 0, target);
        break;
    default: return;
    }
    // A row above the view becomes its top row, one below its bottom row.
    if (target.isValid()) tree_->scrollTo(target, QAbstractItemView::EnsureVisible);
}

void cTreeView::nodeClicked(const QModelIndex& node) {
    // A click ends any drag feedback and clears the highlight.
    if (dragEnabled_) {
        dragging_ = false;
        setDropHighlight(tree_, {});
    }
    emit Selected(node);
}

void cTreeView::beginDrag() {
    const QModelIndex source = dragNode_;
    auto* drag = new QDrag(tree_);
    auto* data = new QMimeData;
    data->setData(kDragFormat, QByteArray());
    drag->setMimeData(data);
    // The drag image is the node's row as painted in the viewport.
    drag->setPixmap(tree_->viewport()->grab(tree_->visualRect(source)));
    emit StartDrag(source);
    // Set before exec, because the drag runs its own event loop, and DragEnter, DragMove and Drop
    // check this flag from inside it.
    dragging_ = true;
    drag->exec(Qt::MoveAction);
}

void cTreeView::endDrag() {
    setDropHighlight(tree_, {});
    dragNode_ = QPersistentModelIndex();
    dragging_ = false;
}

bool cTreeView::eventFilter(QObject* watched, QEvent* event) {
    // The viewport still gets events (hide, deactivation) while the view is
    // being destroyed, when the view can no longer be asked for anything:
    // it is recognised by the pointer kept when hooked, and only the mouse
    // and drag events below reach the view.
    if (tree_.isNull() || watched != viewport_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::RightButton) {
            // The right button selects only through the context-menu rule.
            const int actsOn = event->type() == QEvent::MouseButtonPress ? 0 : 1;
            if (contextMenuMode_ == actsOn) {
                const QModelIndex node = tree_->indexAt(at);
                if (node.isValid())
                    tree_->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
                else
                    tree_->selectionModel()->clear();
                emit ContextMenu(node, at.x(), at.y());
            }
            // Every right press and release is consumed, so the view's own handling never selects
            // on a right click.
            return true;
        }
        // The pressed node and point are kept only while dragging is enabled.
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && dragEnabled_) {
            dragNode_ = tree_->indexAt(at);
            pressAt_ = at;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (!dragEnabled_ || !(mouse->buttons() & Qt::LeftButton) || !tree_->indexAt(at).isValid()) return false;
        // Measured as a Manhattan distance: with a start distance of 10, a move 4 across and 5
        // down (9) is still a click.
        if ((at - pressAt_).manhattanLength() < QApplication::startDragDistance()) return false;
        // A press off the nodes leaves dragNode_ invalid, so no drag starts.
        if (!dragNode_.isValid()) {
            dragging_ = false;
            return false;
        }
        beginDrag();
        // Consumed, so the view does not also handle the move.
        return true;
    }
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Only a drag this wrapper started, carrying its format, is accepted.
        if (!dragging_ || !drag->mimeData()->hasFormat(kDragFormat)) return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!dragging_) return false;
        const QPoint at = drag->position().toPoint();
        const QModelIndex target = tree_->indexAt(at);
        setDropHighlight(tree_, target);
        const int v = visibleCount();
        // The two top and two bottom rows scroll the view by one row.
        if (at.y() > (v - 2) * rowHeight_)
            tree_->scrollTo(rowsBelow(1), QAbstractItemView::EnsureVisible);
        else if (at.y() < 2 * rowHeight_)
            tree_->scrollTo(rowsAbove(1), QAbstractItemView::EnsureVisible);
        else if (target.isValid())
            emit Dragging(dragNode_, target);
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!dragging_) return false;
        // The target is the highlighted node, the last one DragMove found under the pointer.
        const QModelIndex target = dropHighlight(tree_);
        // Dropping onto a node whose display text equals the dragged node's raises nothing.
        if (target.isValid() && dragNode_.isValid() && target.data() != dragNode_.data())
            emit Dropped(dragNode_, target);
        endDrag();
        // The drop is told, never carried out.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
    }
    default: return false;
    }
}

}  // namespace qm::browse
