#include "browse/widgets/SchemaTreeView.h"

#include "browse/model/TreeExpansion.h"
#include "browse/widgets/SchemaTreeModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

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
    // The column takes the width of its widest node, not the view's.
    header()->setStretchLastSection(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& node) {
        markExpanded(model(), node, true);
        widenFor(node);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& node) {
        markExpanded(model(), node, false);
        shownWidth_ = -1;  // the widest node may be gone from view
    });
}

void SchemaTreeView::setModel(QAbstractItemModel* newModel) {
    QTreeView::setModel(newModel);
    shownWidth_ = -1;
    if (!newModel) return;
    // A new tree, nodes gone or new texts: measure the shown nodes again when asked.
    const auto remeasure = [this] { shownWidth_ = -1; };
    connect(newModel, &QAbstractItemModel::modelReset, this, remeasure);
    connect(newModel, &QAbstractItemModel::rowsRemoved, this, remeasure);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, remeasure);
    connect(newModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent) { widenFor(parent); });
    connect(newModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) shownWidth_ = -1;
            });
}

int SchemaTreeView::widthBelow(const QModelIndex& parent, int left) const {
    const QAbstractItemModel* m = model();
    const QFontMetrics metrics(font());
    // Room around the picture and the text, as the item's look draws them.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int picture = iconSize().width() + margin;
    int widest = 0;
    const std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& under, int at) {
        const int rows = m->rowCount(under);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex node = m->index(r, 0, under);
            widest = std::max(widest, at + picture + metrics.horizontalAdvance(node.data().toString()) + margin);
            if (isExpanded(node)) walk(node, at + indentation());
        }
    };
    walk(parent, left);
    return widest;
}

int SchemaTreeView::childrenLeft(const QModelIndex& parent) const {
    int left = rootIsDecorated() ? indentation() : 0;
    for (QModelIndex up = parent; up.isValid() && up != rootIndex(); up = up.parent()) left += indentation();
    return left;
}

void SchemaTreeView::widenFor(const QModelIndex& parent) {
    // Only the nodes that have come into view are measured; a width not
    // known yet is measured whole when it is needed.
    if (shownWidth_ < 0 || !model()) return;
    for (QModelIndex up = parent; up.isValid() && up != rootIndex(); up = up.parent())
        if (!isExpanded(up)) return;  // nothing new shows
    shownWidth_ = std::max(shownWidth_, widthBelow(parent, childrenLeft(parent)));
}

void SchemaTreeView::fitColumn() {
    if (!model() || model()->columnCount(rootIndex()) < 1) return;
    if (shownWidth_ < 0) shownWidth_ = widthBelow(rootIndex(), childrenLeft(rootIndex()));
    const int width = std::max(shownWidth_, viewport()->width());
    if (header()->sectionSize(0) != width) header()->resizeSection(0, width);
}

void SchemaTreeView::updateGeometries() {
    fitColumn();
    QTreeView::updateGeometries();
}

void SchemaTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The scroll range follows the column's width at once, not at the next layout.
    updateGeometries();
    QTreeView::scrollTo(index, hint);
    if (!index.isValid()) return;
    const QRect cell = visualRect(index);  // from the node's picture on
    if (!cell.isValid()) return;
    // The node's plus or minus, its picture and its text; when the view is
    // too narrow for all of it, the text's start.
    const int left = cell.left() - indentation();
    const int right = cell.left() + std::min(cell.width(), sizeHintForIndex(index).width());
    const int room = viewport()->width();
    QScrollBar* bar = horizontalScrollBar();
    if (right - left > room) bar->setValue(bar->value() + cell.left());
    else if (left < 0) bar->setValue(bar->value() + left);
    else if (right > room) bar->setValue(bar->value() + right - room);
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
