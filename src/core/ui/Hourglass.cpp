/*
 * Counts nested busy scopes and, on the step from zero to one, disables the main window's input
 * except the actions marked with kAnswersWhileBusy and the top menus holding them. On the step
 * back to zero it re-enables exactly what it disabled. Scope calls enter and leave around a
 * command. Pause undoes the depth it finds and later restores it, so a modal step in the middle of
 * a command gets input back. Both work through the shared depth_ and the two lists of disabled
 * items.
 */
#include "core/ui/Hourglass.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

namespace qm {

class Hourglass::Scope : public BusyScope {
public:
    explicit Scope(Hourglass& owner) : owner_(owner) { owner_.enter(); }
    ~Scope() override { owner_.leave(); }

private:
    Hourglass& owner_;
};

class Hourglass::Pause : public BusyScope {
public:
    // The depth is captured at construction. For example, two nested scopes give depth_ 2: two
    // leaves bring the count to 0 and turn input on, and the destructor's two enters bring it back
    // to 2, with input turned off again on the first of them.
    explicit Pause(Hourglass& owner) : owner_(owner), depth_(owner.depth_) {
        for (int i = 0; i < depth_; ++i) owner_.leave();
    }
    ~Pause() override {
        for (int i = 0; i < depth_; ++i) owner_.enter();
    }

private:
    Hourglass& owner_;
    int depth_;
};

std::unique_ptr<BusyScope> Hourglass::scope() { return std::make_unique<Scope>(*this); }

std::unique_ptr<BusyScope> Hourglass::pause() { return std::make_unique<Pause>(*this); }

namespace {

bool answersWhileBusy(const QAction* action) { return action->property(kAnswersWhileBusy).toBool(); }

}  // namespace

void Hourglass::enter() {
    // The override cursor stacks, so each scope restores what it found.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only the step from 0 to 1 disables input, so nested scopes cost only a cursor push. Without
    // a main window the count still moves, and nothing is disabled.
    if (depth_++ == 0 && mainWindow_) turnInputOff();
    // Pending events are processed so the wait cursor and disabled state can reach the screen
    // before the busy work holds the event loop.
    QApplication::processEvents();
}

void Hourglass::leave() {
    QApplication::restoreOverrideCursor();
    // The cursor is popped on every leave, matching the push in enter, but only the return to 0
    // restores input.
    if (--depth_ == 0) turnInputOn();
    QApplication::processEvents();
}

void Hourglass::turnInputOff() {
    // Only items enabled now are disabled and recorded, so items that were already off stay off
    // when input comes back.
    auto off = [this](QWidget* w) {
        if (!w->isEnabled()) return;
        w->setEnabled(false);
        offWidgets_.emplace_back(w);
    };
    auto offAction = [this](QAction* a) {
        if (!a->isEnabled()) return;
        a->setEnabled(false);
        offActions_.emplace_back(a);
    };
    // Without a menu that answers while busy, the whole window goes off.
    const QList<QAction*> answering = [&] {
        QList<QAction*> found = mainWindow_->findChildren<QAction*>();
        found.removeIf([](QAction* a) { return !answersWhileBusy(a); });
        return found;
    }();
    auto* bar = mainWindow_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    // With no answering action or no direct menu bar, disabling the top-level window takes every
    // child and action under it in one step.
    if (answering.isEmpty() || !bar) {
        off(mainWindow_);
        return;
    }
    // Otherwise each direct child widget except the menu bar and separate windows is disabled, so
    // the bar itself stays usable.
    for (QWidget* child : mainWindow_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != bar && !child->isWindow()) off(child);
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        // A top menu stays on only if one of its own actions answers while busy; a menu with no
        // such action is disabled at its title.
        const bool keeps = menu && std::any_of(answering.begin(), answering.end(),
                                                [menu](QAction* a) { return menu->actions().contains(a); });
        if (!keeps) offAction(top);
    }
    // Every other command, in the menu kept and by its shortcut.
    for (QAction* a : mainWindow_->findChildren<QAction*>())
        if (!answersWhileBusy(a) && !a->menu() && !a->isSeparator()) offAction(a);
}

void Hourglass::turnInputOn() {
    // QPointer skips items deleted while busy. Both lists are emptied so the next outermost scope
    // starts from nothing.
    for (const QPointer<QAction>& a : offActions_)
        if (a) a->setEnabled(true);
    for (const QPointer<QWidget>& w : offWidgets_)
        if (w) w->setEnabled(true);
    offActions_.clear();
    offWidgets_.clear();
}

}  // namespace qm
