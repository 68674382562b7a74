#pragma once
// The schema tree as a read-only item model for a QTreeView: one column, the
// node's text, its picture and, once marked, red text. A node's children are
// made when a view first opens it (fetchMore); anything else that makes
// nodes through tree() is followed as rows inserted.

#include "browse/model/SchemaTree.h"

#include <QAbstractItemModel>

#include <exception>
#include <functional>

namespace qm::browse {

class SchemaTreeModel : public QAbstractItemModel, private TreeGrowthListener {
    Q_OBJECT
public:
    // The node's TreeNodeKey.
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit SchemaTreeModel(QObject* parent = nullptr);

    const SchemaTree& tree() const { return tree_; }
    // For making nodes (search, expand, copies); views follow.
    SchemaTree& tree() { return tree_; }
    // Replaces the whole tree; views lose their expansion and selection.
    void setTree(SchemaTree tree);
    void clear() { setTree(SchemaTree()); }
    // Told, once the view's work is done, of a failure while a node's
    // children were made for a view; without it the failure is dropped.
    void setChildrenFailure(std::function<void(std::exception_ptr)> report) { childrenFailure_ = std::move(report); }

    QModelIndex indexOfNode(std::int32_t node) const;
    // The node an index stands for; SchemaTree::kNone for an invalid index.
    std::int32_t nodeOf(const QModelIndex& index) const;
    void markRed(std::int32_t node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void childrenAboutToBeAdded(std::int32_t parent, std::int32_t first, std::int32_t last) override;
    void childrenAdded() override;

    SchemaTree tree_;
    std::function<void(std::exception_ptr)> childrenFailure_;
};

}  // namespace qm::browse
