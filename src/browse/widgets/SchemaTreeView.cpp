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
        shownWidth_ = -1;
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& node) {
        markExpanded(model(), node, false);
        shownWidth_ = -1;
    });
}

void SchemaTreeView::setModel(QAbstractItemModel* newModel) {
    QTreeView::setModel(newModel);
    shownWidth_ = -1;
    if (!newModel) return;
    // A new tree, new nodes or new texts: measure again at the next layout.
    const auto remeasure = [this] { shownWidth_ = -1; };
    connect(newModel, &QAbstractItemModel::modelReset, this, remeasure);
    connect(newModel, &QAbstractItemModel::rowsInserted, this, remeasure);
    connect(newModel, &QAbstractItemModel::rowsRemoved, this, remeasure);
    connect(newModel, &QAbstractItemModel::dataChanged, this, remeasure);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, remeasure);
}

int SchemaTreeView::shownNodesWidth() const {
    const QAbstractItemModel* m = model();
    if (!m) return 0;
    const QFontMetrics metrics(font());
    // Room around the picture and the text, as the item's look draws them.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int picture = iconSize().width() + margin;
    int widest = 0;
    const std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int left) {
        const int rows = m->rowCount(parent);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex node = m->index(r, 0, parent);
            const int width = left + picture + metrics.horizontalAdvance(node.data().toString()) + margin;
            widest = std::max(widest, width);
            if (isExpanded(node)) walk(node, left + indentation());
        }
    };
    walk(rootIndex(), rootIsDecorated() ? indentation() : 0);
    return widest;
}

void SchemaTreeView::fitColumn() {
    if (!model() || model()->columnCount(rootIndex()) < 1) return;
    if (shownWidth_ < 0) shownWidth_ = shownNodesWidth();
    const int width = std::max(shownWidth_, viewport()->width());
    if (header()->sectionSize(0) != width) header()->resizeSection(0, width);
}

void SchemaTreeView::updateGeometries() {
    fitColumn();
    QTreeView::updateGeometries();
}

void SchemaTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    executeDelayedItemsLayout();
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
