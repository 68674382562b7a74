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

std::unique_ptr<BusyScope> Hourglass::scope() { return std::make_unique<Scope>(*this); }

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
