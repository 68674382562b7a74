#pragma once
// cTreeView: the wrapper a window binds to one of its tree views. It pauses
// the tree's painting around bulk work, pages and scrolls it by code, selects
// the node under a right click and gives drag feedback (a drag image, a drop
// highlight, scrolling near the edges) without changing any node. Its
// notices may go unhandled.

#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>

#include <QTreeView>

namespace qm::browse {

class cTreeView : public QObject {
    Q_OBJECT
public:
    explicit cTreeView(QObject* parent = nullptr);
    ~cTreeView() override;

    // Binds the wrapper to the view, ending any earlier binding.
    void HookCtrl(QTreeView* view);
    void UnHookCtrl();
    QTreeView* Ctrl() const { return tree_; }

    // False suspends the tree's painting, True resumes it.
    void Redraw(bool enabled);
    // 0 top, 1 page up, 2 line up, 3 line down, 4 page down, 5 bottom; any
    // other value, or an empty tree, does nothing.
    void ScrollView(std::int32_t dir);

    // When a right click selects and raises ContextMenu: 0 on the press,
    // 1 on the release, any other value never.
    std::int32_t ContextMenuMode() const { return contextMenuMode_; }
    void setContextMenuMode(std::int32_t mode) { contextMenuMode_ = mode; }
    bool DragEnabled() const { return dragEnabled_; }
    void setDragEnabled(bool enabled);

    std::int32_t rowHeight() const { return rowHeight_; }

signals:
    void StartDrag(const QModelIndex& sourceNode);
    void Dragging(const QModelIndex& sourceNode, const QModelIndex& targetParent);
    void Dropped(const QModelIndex& sourceNode, const QModelIndex& targetParent);
    void ContextMenu(const QModelIndex& node, int x, int y);
    void Selected(const QModelIndex& node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rows fully in view, and the rows counted from the view's first row.
    int visibleCount() const;
    QModelIndex firstViewable() const;
    QModelIndex rowsBelow(int n) const;
    QModelIndex rowsAbove(int n) const;
    void beginDrag();
    void endDrag();
    void nodeClicked(const QModelIndex& node);

    QPointer<QTreeView> tree_;
    QPointer<QWidget> viewport_;
    QMetaObject::Connection clicked_;
    std::int32_t contextMenuMode_ = 1;
    bool dragEnabled_ = false;
    std::int32_t rowHeight_ = 0;
    QPersistentModelIndex dragNode_;
    QPoint pressAt_;
    bool dragging_ = false;
};

}  // namespace qm::browse
