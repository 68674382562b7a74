/*
 * Builds the progress window from two bars: a taller status bar and a smaller counted bar. It
 * hosts the window frameless in the main window's MDI area. Reset and step calls go to the core's
 * progress routines through a BarCounter bound to the counted bar.
 */
#include "shell/ProgressWindow.h"

#include "look/chrome/ChromeFonts.h"
#include "look/controls/vbalProgressBar.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace qm {

ProgressWindow::ProgressWindow()
    : vbalProgressBar_(new look::vbalProgressBar(this)), vbalProgressBar3_(new look::vbalProgressBar(this)),
      counter_(*vbalProgressBar3_) {
    setObjectName("frmbackground");
    vbalProgressBar_->setObjectName("vbalProgressBar");
    vbalProgressBar3_->setObjectName("vbalProgressBar3");
    look::applyProgressDesign(*vbalProgressBar_, look::verdanaFont(9, true));
    look::applyProgressDesign(*vbalProgressBar3_, look::verdanaFont(6.75, true));
    vbalProgressBar_->setText("Loading......Please wait....");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(vbalProgressBar_);
    layout->addWidget(vbalProgressBar3_);
    vbalProgressBar_->setFixedSize(337, 22);
    vbalProgressBar3_->setFixedSize(337, 17);
}

void ProgressWindow::open(QMdiArea& area) {
    // The sub-window is made only on the first open and is not deleted when closed, so later opens
    // reshow the same frame at the corner.
    if (!frame_) {
        frame_ = area.addSubWindow(this, Qt::SubWindow | Qt::FramelessWindowHint);
        frame_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    frame_->adjustSize();
    frame_->move(0, 0);
    frame_->show();
}

void ProgressWindow::BResetprogressbar(std::int32_t steps) { qm::BResetprogressbar(counter_, steps); }

void ProgressWindow::BStepprogressbar(std::int32_t step, const std::string& caption) {
    qm::BStepprogressbar(counter_, step, caption);
}

}  // namespace qm
