#include "core/ui/Hourglass.h"

#include <QApplication>
#include <QWidget>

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

void Hourglass::enter() {
    // The override cursor stacks, so each scope restores what it found.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (depth_++ == 0 && mainWindow_) mainWindow_->setEnabled(false);
    QApplication::processEvents();
}

void Hourglass::leave() {
    QApplication::restoreOverrideCursor();
    if (--depth_ == 0 && mainWindow_) mainWindow_->setEnabled(true);
    QApplication::processEvents();
}

}  // namespace qm
