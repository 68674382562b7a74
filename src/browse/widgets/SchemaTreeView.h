#pragma once
// The tree view of a schema tree. It keeps the tree's expanded marks in step
// with what it shows, opens many nodes at once (the load's expansion,
// EXPAND) with a single layout, and the "*" key opens the current branch
// only as far as EXPAND would, never the whole of a tree that may have no
// end. Its one column is as wide as the widest node shown, so nodes deep in
// a schema keep their whole text and a horizontal scroll bar reaches them;
// a node scrolled to (found, selected) comes into view with its text.

#include <QTreeView>

#include <functional>

#include <vector>

namespace qm::browse {

class SchemaTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit SchemaTreeView(QWidget* parent = nullptr);

    // Expands the nodes (given parents first) and collapses the others
    // with a single layout.
    void expandNodes(const std::vector<QModelIndex>& nodes, const std::vector<QModelIndex>& collapsed = {});
    void collapseAllNodes();

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // EXPAND stopped at its limit; the rest of the tree stays collapsed.
    void expandStopped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;

private:
    // The width the shown nodes below the parent need from the view's left
    // edge (indentation, picture and text of the widest), their own left
    // edge being left; and that left edge.
    int widthBelow(const QModelIndex& parent, int left) const;
    int childrenLeft(const QModelIndex& parent) const;
    // Widens the measured width to the nodes shown below the parent.
    void widenFor(const QModelIndex& parent);
    // Sizes the column to the shown nodes, never narrower than the view.
    void fitColumn();

    // The width of the shown nodes, measured again after a change of what shows.
    int shownWidth_ = -1;
};

// Opens the branch of from (an invalid index: the whole tree) in the tree's
// order up to the shown-node limit; false when the limit stopped it. The
// view must show a SchemaTreeModel; any other model is expanded whole. A
// failure to make a node's children is thrown after the nodes opened before
// it are shown.
bool expandInView(SchemaTreeView& view, const QModelIndex& from);

}  // namespace qm::browse
