#include "browse/widgets/PopupOwnership.h"

#include <QChildEvent>
#include <QWindowStateChangeEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>

namespace qm::browse {

namespace {

QMdiSubWindow* frameOf(QWidget& widget) {
    for (QWidget* w = &widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) return frame;
    return nullptr;
}

}  // namespace

PopupOwnership::PopupOwnership(QWidget& popup, QMdiArea& area) : popup_(&popup), area_(&area) {
    popup.installEventFilter(this);
}

PopupOwnership::~PopupOwnership() { release(); }

void PopupOwnership::showFor(QWidget& tree) {
    release();
    tree_ = &tree;
    frame_ = frameOf(tree);
    watch(&tree);
    if (frame_) watch(frame_);
    if (area_) {
        watch(area_->viewport());
        for (QMdiSubWindow* other : area_->subWindowList())
            if (other != frame_) watch(other);
        connections_.push_back(connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            if (active != frame_) hidePopup();
        }));
    }
    connections_.push_back(connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        const QWidget* top = popup_ ? popup_->window() : nullptr;
        if (!top || !focus || focus != top->windowHandle()) hidePopup();
    }));
    stackAboveOwner();
}

void PopupOwnership::release() {
    for (const QPointer<QObject>& object : std::as_const(watched_))
        if (object) object->removeEventFilter(this);
    watched_.clear();
    for (const QMetaObject::Connection& c : std::as_const(connections_)) disconnect(c);
    connections_.clear();
    tree_ = nullptr;
    frame_ = nullptr;
}

void PopupOwnership::watch(QObject* object) {
    object->installEventFilter(this);
    watched_.push_back(object);
}

void PopupOwnership::hidePopup() {
    if (popup_) popup_->hide();
}

void PopupOwnership::stackAboveOwner() {
    if (!popup_) return;
    QWidget* parent = popup_->parentWidget();
    if (!frame_ || !parent || frame_->parentWidget() != parent) {
        popup_->raise();
        return;
    }
    // Siblings are listed back to front: the first window after the owner
    // is the lowest one in front of it.
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(frame_.data()) + 1; i < siblings.size(); ++i) {
        auto* window = qobject_cast<QMdiSubWindow*>(siblings[i]);
        if (window && window->isVisible()) {
            popup_->stackUnder(window);
            return;
        }
    }
    popup_->raise();
}

bool PopupOwnership::eventFilter(QObject* watched, QEvent* event) {
    // Only compared: a watched widget may be in the middle of being destroyed.
    const QEvent::Type type = event->type();
    if (watched == popup_) {
        if (type == QEvent::Hide) release();
        return false;
    }
    if (!tree_ && !frame_) return false;
    if (watched == tree_) {
        if (type == QEvent::Leave || type == QEvent::Hide) hidePopup();
    } else if (watched == frame_) {
        if (type == QEvent::Hide || type == QEvent::Close) hidePopup();
        if (type == QEvent::ZOrderChange) stackAboveOwner();  // raised over its pop-up
        // Minimised, maximised or restored; a change of activation alone is
        // the area's to tell.
        if (type == QEvent::WindowStateChange &&
            (static_cast<QWindowStateChangeEvent*>(event)->oldState() ^ frame_->windowState()) & ~Qt::WindowActive)
            hidePopup();
    } else if (area_ && watched == area_->viewport()) {
        // A window made after the pop-up was shown is polished when it opens.
        if (type == QEvent::ChildPolished && qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
            hidePopup();
    } else if (type == QEvent::Show) {
        hidePopup();  // another window of the area opens
    }
    return false;
}

}  // namespace qm::browse
