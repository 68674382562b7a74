#include "browse/widgets/QtProgressWindowBars.h"

#include "shell/ProgressWindow.h"
#include "look/controls/vbalProgressBar.h"

namespace qm::browse {

QtProgressWindowBars::QtProgressWindowBars(ProgressWindow& window)
    : window_(window), counter_(window.countedBar()) {}

void QtProgressWindowBars::setStatusVisible(bool visible) { window_.statusBar().setVisible(visible); }

void QtProgressWindowBars::setStatusText(const std::string& text) {
    window_.statusBar().setText(QString::fromStdString(text));
}

void QtProgressWindowBars::setCountedVisible(bool visible) { window_.countedBar().setVisible(visible); }

}  // namespace qm::browse
