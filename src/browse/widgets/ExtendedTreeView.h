#pragma once
// Whole-tree expand and collapse for a tree view, and the drop highlight on
// the node under the pointer whenever a mouse button goes down on the tree.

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

    void ExpandAll();
    void CollapseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTreeView> tree_;
};

}  // namespace qm::browse
