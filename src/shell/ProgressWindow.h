#pragma once
// frmbackground: the progress window at the top left of the main window,
// with a status bar and a counted bar. It stays open for the whole run.

#include "shell/BarCounter.h"

#include <QWidget>

#include <string>

class QMdiArea;
class QMdiSubWindow;

namespace qm::look {
class vbalProgressBar;
}

namespace qm {

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    ProgressWindow();

    // Opens the window in the area, at its top-left corner.
    void open(QMdiArea& area);

    look::vbalProgressBar& statusBar() const { return *vbalProgressBar_; }
    look::vbalProgressBar& countedBar() const { return *vbalProgressBar3_; }

    void BResetprogressbar(std::int32_t steps);
    void BStepprogressbar(std::int32_t step, const std::string& caption);

private:
    look::vbalProgressBar* vbalProgressBar_;
    look::vbalProgressBar* vbalProgressBar3_;
    BarCounter counter_;
    QMdiSubWindow* frame_ = nullptr;
};

}  // namespace qm
