/*
 * Presents a SchemaTree to views: each index carries its node number as its internal id and takes
 * its row from the node. Children are made lazily. hasChildren answers from the tree before the
 * children exist, so views offer to open the node and then call canFetchMore and fetchMore. The
 * model listens to the tree's growth, so every makeChildren, whether from fetchMore or from code
 * using tree(), is wrapped in beginInsertRows and endInsertRows.
 */
#include "browse/widgets/SchemaTreeModel.h"

#include "browse/widgets/TreePictures.h"

#include <QBrush>
#include <QColor>
#include <QMetaObject>

#include <array>

namespace qm::browse {

namespace {

const QIcon& pictureOf(TreeNodeKind kind) {
    // Built once on first use; nodePicture gives 1 to 3, so picture 2 is entry 1.
    static const std::array<QIcon, 3> pictures = {treePicture(1), treePicture(2), treePicture(3)};
    return pictures[static_cast<std::size_t>(nodePicture(kind) - 1)];
}

}  // namespace

// Registers this model for the tree's growth calls.
SchemaTreeModel::SchemaTreeModel(QObject* parent) : QAbstractItemModel(parent) { tree_.setGrowthListener(this); }

void SchemaTreeModel::setTree(SchemaTree tree) {
    beginResetModel();
    tree_ = std::move(tree);
    endResetModel();
}

QModelIndex SchemaTreeModel::indexOfNode(std::int32_t node) const {
    // Negative or out-of-range numbers give an invalid index, which views take as the root.
    if (node < 0 || node >= tree_.size()) return {};
    return createIndex(tree_[node].row, 0, static_cast<quintptr>(node));
}

std::int32_t SchemaTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<std::int32_t>(index.internalId()) : SchemaTree::kNone;
}

void SchemaTreeModel::markRed(std::int32_t node) {
    tree_.markNodeRed(node);
    const QModelIndex at = indexOfNode(node);
    emit dataChanged(at, at, {Qt::ForegroundRole});
}

QModelIndex SchemaTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Only column 0 exists; a row past the siblings gives an invalid index.
    if (column != 0 || row < 0) return {};
    const std::int32_t owner = nodeOf(parent);
    const auto& siblings = owner == SchemaTree::kNone ? tree_.roots() : tree_[owner].children;
    if (static_cast<std::size_t>(row) >= siblings.size()) return {};
    return createIndex(row, 0, static_cast<quintptr>(siblings[static_cast<std::size_t>(row)]));
}

QModelIndex SchemaTreeModel::parent(const QModelIndex& child) const {
    const std::int32_t node = nodeOf(child);
    return node == SchemaTree::kNone ? QModelIndex() : indexOfNode(tree_[node].parent);
}

int SchemaTreeModel::rowCount(const QModelIndex& parent) const {
    // Cells of columns past 0 never have rows, as Qt's tree views expect.
    if (parent.column() > 0) return 0;
    const std::int32_t owner = nodeOf(parent);
    return static_cast<int>(owner == SchemaTree::kNone ? tree_.roots().size() : tree_[owner].children.size());
}

int SchemaTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool SchemaTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    const std::int32_t node = nodeOf(parent);
    return node == SchemaTree::kNone ? !tree_.roots().empty() : tree_.hasChildren(node);
}

bool SchemaTreeModel::canFetchMore(const QModelIndex& parent) const {
    const std::int32_t node = nodeOf(parent);
    // True only for a node whose children are known to exist but are not made yet; the invisible
    // root is never fetched.
    return node != SchemaTree::kNone && !tree_[node].childrenMade && tree_.hasChildren(node);
}

void SchemaTreeModel::fetchMore(const QModelIndex& parent) {
    const std::int32_t node = nodeOf(parent);
    if (node == SchemaTree::kNone) return;
    try {
        tree_.makeChildren(node);
    } catch (...) {
        // The view is in the middle of its layout: the failure is told
        // after it, never thrown into it.
        if (childrenFailure_)
            QMetaObject::invokeMethod(
                this, [this, failure = std::current_exception()] { childrenFailure_(failure); }, Qt::QueuedConnection);
    }
}

void SchemaTreeModel::childrenAboutToBeAdded(std::int32_t parent, std::int32_t first, std::int32_t last) {
    beginInsertRows(indexOfNode(parent), first, last);
}

void SchemaTreeModel::childrenAdded() { endInsertRows(); }

QVariant SchemaTreeModel::data(const QModelIndex& index, int role) const {
    const std::int32_t node = nodeOf(index);
    if (node == SchemaTree::kNone) return {};
    const TreeNode& n = tree_[node];
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(n.text);
    case Qt::DecorationRole: return pictureOf(n.kind);
    // An empty variant lets the view use its own text colour.
    case Qt::ForegroundRole: return n.red ? QVariant(QBrush(QColor(255, 0, 0))) : QVariant();
    case KeyRole: return QString::fromStdString(n.key);
    default: return {};
    }
}

}  // namespace qm::browse
