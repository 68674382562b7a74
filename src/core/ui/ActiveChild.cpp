#include "core/ui/ActiveChild.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <utility>

namespace qm {

namespace {

// Kept by the area: the child to activate when the area's input is on again.
class PendingActivation : public QObject {
public:
    explicit PendingActivation(QMdiArea& area) : QObject(&area), area_(area) { area.installEventFilter(this); }

    static PendingActivation& of(QMdiArea& area) {
        for (QObject* child : area.children())
            if (auto* found = dynamic_cast<PendingActivation*>(child)) return *found;
        return *new PendingActivation(area);
    }

    void wait(QMdiSubWindow& frame) { wanted_ = &frame; }
    void forget() { wanted_ = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &area_ || event->type() != QEvent::EnabledChange || !area_.isEnabled()) return false;
        const QPointer<QMdiSubWindow> wanted = std::exchange(wanted_, nullptr);
        // A child closed or hidden in the meantime is no longer asked for.
        if (wanted && wanted->isVisible() && wanted->mdiArea() == &area_) area_.setActiveSubWindow(wanted);
        // Turning input off took the keyboard from the active child: it gets
        // it back, unless another window has taken it since.
        if (QMdiSubWindow* active = area_.activeSubWindow(); active && !QApplication::focusWidget())
            active->setFocus();
        return false;
    }

private:
    QMdiArea& area_;
    QPointer<QMdiSubWindow> wanted_;
};

}  // namespace

void activateChild(QMdiSubWindow& frame) {
    QMdiArea* area = frame.mdiArea();
    if (!area) return;
    PendingActivation& pending = PendingActivation::of(*area);
    if (area->isEnabled()) {
        pending.forget();
        area->setActiveSubWindow(&frame);
    } else {
        pending.wait(frame);
    }
}

}  // namespace qm
