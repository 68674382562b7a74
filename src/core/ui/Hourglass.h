#pragma once
// clsHourglass: while a scope lives, the pointer is the hourglass and input
// to the main window (and every child inside it) is off. Scopes nest: only
// the end of the outermost one turns input on again.

#include "core/ShellWindows.h"

#include <memory>

class QWidget;

namespace qm {

class Hourglass {
public:
    explicit Hourglass(QWidget* mainWindow) : mainWindow_(mainWindow) {}
    std::unique_ptr<BusyScope> scope();
    // Input on again while a window waits for the user in the middle of a
    // busy command (a modal step); busy again when the pause ends.
    std::unique_ptr<BusyScope> pause();
    bool busy() const { return depth_ > 0; }

private:
    class Scope;
    class Pause;
    void enter();
    void leave();

    QWidget* mainWindow_;
    int depth_ = 0;
};

}  // namespace qm
