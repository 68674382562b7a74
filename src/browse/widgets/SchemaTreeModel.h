#pragma once
// The schema tree as a read-only item model for a QTreeView: one column, the
// node's text, its picture and, once marked, red text.

#include "browse/model/SchemaTree.h"

#include <QAbstractItemModel>

namespace qm::browse {

class SchemaTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The node's TreeNodeKey.
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit SchemaTreeModel(QObject* parent = nullptr);

    const SchemaTree& tree() const { return tree_; }
    // Replaces the whole tree; views lose their expansion and selection.
    void setTree(SchemaTree tree);
    void clear() { setTree(SchemaTree()); }

    QModelIndex indexOfNode(std::int32_t node) const;
    // The node an index stands for; SchemaTree::kNone for an invalid index.
    std::int32_t nodeOf(const QModelIndex& index) const;
    void markRed(std::int32_t node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    SchemaTree tree_;
};

}  // namespace qm::browse
