#include "browse/widgets/SchemaTreeView.h"

#include "browse/model/TreeExpansion.h"
#include "browse/widgets/SchemaTreeModel.h"

#include <QKeyEvent>

namespace qm::browse {

namespace {

void markExpanded(QAbstractItemModel* model, const QModelIndex& node, bool expanded) {
    if (auto* schemaModel = qobject_cast<SchemaTreeModel*>(model)) {
        const std::int32_t n = schemaModel->nodeOf(node);
        if (n != SchemaTree::kNone) schemaModel->tree().setExpanded(n, expanded);
    }
}

}  // namespace

SchemaTreeView::SchemaTreeView(QWidget* parent) : QTreeView(parent) {
    // Every row holds one picture and one line of text.
    setUniformRowHeights(true);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& node) { markExpanded(model(), node, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& node) { markExpanded(model(), node, false); });
}

void SchemaTreeView::expandNodes(const std::vector<QModelIndex>& nodes, const std::vector<QModelIndex>& collapsed) {
    if (nodes.empty() && collapsed.empty()) return;
    // With a layout pending, expanding and collapsing only note the node.
    scheduleDelayedItemsLayout();
    for (const QModelIndex& node : collapsed) collapse(node);
    for (const QModelIndex& node : nodes) expand(node);
    executeDelayedItemsLayout();
}

void SchemaTreeView::collapseAllNodes() {
    if (auto* schemaModel = qobject_cast<SchemaTreeModel*>(model()))
        for (std::int32_t n = 0; n < schemaModel->tree().size(); ++n) schemaModel->tree().setExpanded(n, false);
    collapseAll();
}

void SchemaTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Asterisk) {
        try {
            if (currentIndex().isValid() && !expandInView(*this, currentIndex())) emit expandStopped();
        } catch (...) {
            // A node whose children cannot be made stays closed.
        }
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool expandInView(SchemaTreeView& view, const QModelIndex& from) {
    auto* model = qobject_cast<SchemaTreeModel*>(view.model());
    if (!model) {
        view.expandAll();
        return true;
    }
    const TreeExpansion expansion = expandInOrder(model->tree(), model->nodeOf(from));
    std::vector<QModelIndex> opened, closed;
    opened.reserve(expansion.opened.size());
    for (const std::int32_t node : expansion.opened) opened.push_back(model->indexOfNode(node));
    for (const std::int32_t node : expansion.closed) closed.push_back(model->indexOfNode(node));
    view.expandNodes(opened, closed);
    if (expansion.failure) std::rethrow_exception(expansion.failure);
    return expansion.complete;
}

}  // namespace qm::browse
