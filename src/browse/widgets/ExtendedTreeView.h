#pragma once
// Whole-tree expand and collapse for a tree view, and the drop highlight on
// the node under the pointer whenever a mouse button goes down on the tree.
// A schema tree is expanded only up to the shown-node limit of EXPAND.

#include <QObject>
#include <QPointer>

#include <QTreeView>

namespace qm::browse {

class ExtendedTreeView : public QObject {
    Q_OBJECT
public:
    explicit ExtendedTreeView(QObject* parent = nullptr) : QObject(parent) {}

    QTreeView* TVctl() const { return tree_; }
    void setTVctl(QTreeView* view);

    // False when the limit stopped it and the rest stays collapsed.
    bool ExpandAll();
    void CollapseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTreeView> tree_;
};

}  // namespace qm::browse
