/*
 * Binds one tree view through a guarded pointer and watches its viewport's presses to set the drop
 * highlight. A SchemaTreeView gets its own limited expand and collapse; any other view gets Qt's
 * whole-tree ones.
 */
#include "browse/widgets/ExtendedTreeView.h"

#include "browse/widgets/SchemaTreeView.h"
#include "browse/widgets/TreeDropHighlight.h"

#include <QMouseEvent>
#include <QTreeView>

namespace qm::browse {

void ExtendedTreeView::setTVctl(QTreeView* view) {
    // The filter moves from the old viewport to the new one, so only one view is watched; null
    // unbinds.
    if (tree_) tree_->viewport()->removeEventFilter(this);
    tree_ = view;
    if (tree_) tree_->viewport()->installEventFilter(this);
}

bool ExtendedTreeView::ExpandAll() {
    // With a plain view or no view, this reports true.
    if (auto* schemaTree = qobject_cast<SchemaTreeView*>(tree_.data())) return expandInView(*schemaTree, {});
    if (tree_) tree_->expandAll();
    return true;
}

void ExtendedTreeView::CollapseAll() {
    if (auto* schemaTree = qobject_cast<SchemaTreeView*>(tree_.data()))
        schemaTree->collapseAllNodes();
    else if (tree_)
        tree_->collapseAll();
}

bool ExtendedTreeView::eventFilter(QObject* watched, QEvent* event) {
    if (tree_ && watched == tree_->viewport() && event->type() == QEvent::MouseButtonPress)
        setDropHighlight(tree_, tree_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    // Returning false lets the press reach the view as usual.
    return false;
}

}  // namespace qm::browse
