#pragma once
// clsHourglass: while a scope lives, the pointer is the hourglass and input
// to the main window (and every child inside it) is off, but for the
// commands marked as answering while busy (Exit): the program can be left
// during a long run. Scopes nest: only the end of the outermost one turns
// input on again.

#include "core/ShellWindows.h"

#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QWidget;

namespace qm {

// The property (true) of a main-window action that stays on while busy.
inline constexpr const char* kAnswersWhileBusy = "answersWhileBusy";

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
    void turnInputOff();
    void turnInputOn();

    QWidget* mainWindow_;
    int depth_ = 0;
    // What the outermost scope turned off, to turn back on at its end.
    std::vector<QPointer<QWidget>> offWidgets_;
    std::vector<QPointer<QAction>> offActions_;
};

}  // namespace qm
