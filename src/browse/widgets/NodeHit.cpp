#include "browse/widgets/NodeHit.h"

#include <QMouseEvent>
#include <QTreeView>

namespace qm::browse {

namespace {

class NodePressFilter : public QObject {
public:
    NodePressFilter(QTreeView& view, std::function<void(const QModelIndex&)> pressed)
        : QObject(&view), view_(view), viewport_(view.viewport()), pressed_(std::move(pressed)) {
        viewport_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared with the viewport as it was when hooked: while the view is
        // being destroyed its viewport still hears of it, and the view can
        // no longer be asked for anything.
        if (watched == viewport_ && event->type() == QEvent::MouseButtonPress) {
            const QModelIndex node = nodeHitAt(view_, static_cast<QMouseEvent*>(event)->position().toPoint());
            if (node.isValid()) pressed_(node);
        }
        return false;
    }

private:
    QTreeView& view_;
    QObject* const viewport_;
    std::function<void(const QModelIndex&)> pressed_;
};

}  // namespace

void onNodePress(QTreeView& view, std::function<void(const QModelIndex&)> pressed) {
    new NodePressFilter(view, std::move(pressed));
}

QModelIndex nodeHitAt(const QTreeView& view, QPoint viewportPoint) {
    const QModelIndex node = view.indexAt(viewportPoint);
    if (!node.isValid()) return {};
    // The row's cell starts after the indentation and the arrow; the node
    // takes as much of it as its picture and text need.
    const QRect cell = view.visualRect(node);
    const QRect content(cell.topLeft(), QSize(std::min(cell.width(), view.sizeHintForIndex(node).width()), cell.height()));
    return content.contains(viewportPoint) ? node : QModelIndex();
}

}  // namespace qm::browse
