/*
 * Filters one widget's mouse button events into pressed, released and clicked signals. It
 * remembers whether the left button went down on the widget, so that a later left release inside
 * the widget counts as a click.
 */
#include "look/chrome/ClickTracker.h"

#include <QMouseEvent>
#include <QWidget>

namespace qm::look {

namespace {

// Any button other than the three named ones maps to Other.
MouseButton buttonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

}  // namespace

ClickTracker::ClickTracker(QWidget& widget) : QObject(&widget), widget_(widget) { widget.installEventFilter(this); }

bool ClickTracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &widget_) return false;
    const auto type = event->type();
    // A double-click is handled as a press, so a quick second click still pairs with its release.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    // The events of a disabled widget pass through untouched.
    if (!widget_.isEnabled()) return false;

    auto* mouse = static_cast<QMouseEvent*>(event);
    const MouseButton button = buttonOf(mouse->button());
    // The control takes the press itself, so it never reaches the window's body.
    mouse->accept();
    if (type == QEvent::MouseButtonRelease) {
        // The click test runs before leftPressed_ is cleared. A release after the cursor has left
        // the widget's rect is not a click.
        const bool click = button == MouseButton::Left && leftPressed_ && widget_.rect().contains(mouse->position().toPoint());
        if (button == MouseButton::Left) leftPressed_ = false;
        emit released(button);
        if (click) emit clicked();
    } else {
        if (button == MouseButton::Left) leftPressed_ = true;
        emit pressed(button);
    }
    // Returning true swallows every event handled here, so the widget itself never sees them.
    return true;
}

}  // namespace qm::look
