/*
 * Moves a body's QMdiSubWindow frame while the left button is held, by filtering mouse events on
 * the body and on each registered handle. A press arms the drag and records where the cursor sits
 * relative to the frame's corner. Later moves carry the frame so that this offset stays fixed. A
 * release that leaves the left button up disarms it. The body's own mouse events are consumed,
 * while a handle's events are only watched and then passed on to the handle.
 */
#include "look/chrome/BodyDrag.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

namespace qm::look {

// Parenting the filter to the body ties its lifetime to the body.
BodyDrag::BodyDrag(QWidget& body) : QObject(&body), body_(body) { body.installEventFilter(this); }

void BodyDrag::dragFrom(QWidget& control) {
    handles_.insert(&control);
    control.installEventFilter(this);
}

// Returns null unless the body sits in a subwindow that has a parent and is not minimised, so a
// loose or minimised window never drags.
QWidget* BodyDrag::frame() const {
    QWidget* frame = qobject_cast<QMdiSubWindow*>(body_.parentWidget());
    return frame && frame->parentWidget() && !frame->isMinimized() ? frame : nullptr;
}

// Walks up from the widget under the press: a press on a handle or on any child of one drags, for
// example a label inside a handle frame. A press on bare body, with no child under it, also drags;
// any other child does not.
bool BodyDrag::pressStartsDrag(const QPoint& posInBody) const {
    for (QWidget* under = body_.childAt(posInBody); under && under != &body_; under = under->parentWidget())
        if (handles_.contains(under)) return true;
    return body_.childAt(posInBody) == nullptr;
}

bool BodyDrag::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (watched == &body_) {
        // Presses that reach the body from a control were not on the bare body.
        handle(mouse, type == QEvent::MouseButtonPress && pressStartsDrag(mouse.position().toPoint()));
        event->accept();
        return true;
    }
    auto* handle = qobject_cast<QWidget*>(watched);
    // Returning false lets the handle still act on its own events. A disabled handle is never
    // armed.
    if (handle && handles_.contains(handle) && handle->isEnabled()) this->handle(mouse, type == QEvent::MouseButtonPress);
    return false;
}

void BodyDrag::handle(const QMouseEvent& event, bool armed) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        armed_ = armed;
        dragging_ = false;
        // The window keeps the press point under the cursor.
        if (armed_ && frame()) grabOffset_ = cursorInArea(event.globalPosition()) - frame()->pos();
        break;
    case QEvent::MouseMove:
        if (armed_) DragForm(event.globalPosition(), event.buttons());
        break;
    default:
        // On a release, the drag is disarmed only when the left button is no longer down.
        if (!event.buttons().testFlag(Qt::LeftButton)) armed_ = dragging_ = false;
        break;
    }
}

// Clamps the cursor into 0..width-1 and 0..height-1 of the area. std::max keeps the upper bound at
// least 0 for an empty area, so std::clamp's low <= high holds. Both callers check frame() first.
QPoint BodyDrag::cursorInArea(const QPointF& globalPos) const {
    const QWidget& area = *frame()->parentWidget();
    const QPoint cursor = area.mapFromGlobal(globalPos).toPoint();
    return {std::clamp(cursor.x(), 0, std::max(0, area.width() - 1)),
            std::clamp(cursor.y(), 0, std::max(0, area.height() - 1))};
}

void BodyDrag::DragForm(const QPointF& globalPos, Qt::MouseButtons buttons) {
    QWidget* window = frame();
    if (!window) return;
    if (!dragging_) {
        // Only the left button alone starts a drag.
        if (buttons != Qt::LeftButton) return;
        dragging_ = true;
    } else if (!buttons.testFlag(Qt::LeftButton)) {
        dragging_ = false;
        return;
    }
    // Example: grabbed 40,10 from the corner with the cursor at 300,200 in the area, the frame
    // moves to 260,190.
    const QPoint topLeft = cursorInArea(globalPos) - grabOffset_;
    window->move(topLeft);
    emit moved(topLeft);
}

}  // namespace qm::look
