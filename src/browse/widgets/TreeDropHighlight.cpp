/*
 * Draws a drop highlight as one child widget over a tree view's viewport, found again by its
 * object name. Setting a node makes the layer on first need, then resizes, raises and repaints it;
 * reading returns the layer's node.
 */
#include "browse/widgets/TreeDropHighlight.h"

#include <QPainter>
#include <QPersistentModelIndex>
#include <QTreeView>
#include <QWidget>

namespace qm::browse {

namespace {

// A see-through layer over the view's viewport that outlines the node.
class DropHighlightLayer : public QWidget {
public:
    // Mouse events pass through to the viewport beneath, so clicks and drags still reach the view.
    DropHighlightLayer(QTreeView* view) : QWidget(view->viewport()), view_(view) {
        setObjectName("DropHighlight");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(view->viewport()->size());
        show();
    }
    // Persistent, so the outline follows the node when rows move and goes invalid when the node is
    // removed.
    QPersistentModelIndex node;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!node.isValid()) return;
        // The viewport can be resized between sets; the layer catches up when it paints.
        if (size() != view_->viewport()->size()) resize(view_->viewport()->size());
        QPainter p(this);
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(90);
        // The layer sits at the viewport's origin, so visualRect's viewport coordinates are its
        // own. Shrinking by one pixel keeps the outline's right and bottom edges inside the row.
        const QRect rect = view_->visualRect(node).adjusted(0, 0, -1, -1);
        p.fillRect(rect, fill);
        p.setPen(palette().color(QPalette::Highlight));
        p.drawRect(rect);
    }

private:
    QTreeView* view_;
};

DropHighlightLayer* layerOf(const QTreeView* view) {
    return view->viewport()->findChild<DropHighlightLayer*>("DropHighlight", Qt::FindDirectChildrenOnly);
}

}  // namespace

void setDropHighlight(QTreeView* view, const QModelIndex& node) {
    DropHighlightLayer* layer = layerOf(view);
    if (!layer) {
        // Clearing when no layer exists makes none.
        if (!node.isValid()) return;
        layer = new DropHighlightLayer(view);
    }
    layer->node = node;
    layer->resize(view->viewport()->size());
    layer->raise();
    layer->update();
}

QModelIndex dropHighlight(const QTreeView* view) {
    const DropHighlightLayer* layer = layerOf(view);
    return layer ? QModelIndex(layer->node) : QModelIndex();
}

}  // namespace qm::browse
