#pragma once
// A shown pop-up belongs to the tree that showed it. It lies just above that
// tree's window, under any window in front of it, and it hides when the
// pointer leaves the tree, when the tree or its window is hidden, closed or
// minimised, when another window of the area becomes the active one or
// opens, and when a window outside the area (a message, a dialog) takes
// the focus.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace qm::browse {

class PopupOwnership : public QObject {
    Q_OBJECT
public:
    PopupOwnership(QWidget& popup, QMdiArea& area);
    ~PopupOwnership() override;

    // The pop-up is being shown for the tree (any widget of a window of the
    // area): place it in the stack and watch for what hides it.
    void showFor(QWidget& tree);
    // The pop-up was hidden: nothing to watch any more.
    void release();
    const QWidget* tree() const { return tree_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hidePopup();
    void stackAboveOwner();
    void watch(QObject* object);

    QPointer<QWidget> popup_;
    QPointer<QMdiArea> area_;
    QPointer<QWidget> tree_;
    QPointer<QMdiSubWindow> frame_;
    // Everything watched, to let go of on release; compared with only.
    QList<QPointer<QObject>> watched_;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace qm::browse
