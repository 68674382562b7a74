#include "browse/widgets/QtProgressWindowBars.h"

#include "shell/ProgressWindow.h"
#include "look/controls/vbalProgressBar.h"

namespace qm::browse {

QtProgressWindowBars::QtProgressWindowBars(ProgressWindow& window)
    : window_(window), counter_(window.countedBar()) {}

// A bar hidden at the end of a run is left empty, so the next run starts with nothing of it.
void QtProgressWindowBars::setStatusVisible(bool visible) {
    window_.statusBar().setVisible(visible);
    if (!visible) window_.statusBar().emptyBar();
}

void QtProgressWindowBars::setStatusText(const std::string& text) {
    window_.statusBar().setText(QString::fromStdString(text));
}

void QtProgressWindowBars::setCountedVisible(bool visible) {
    window_.countedBar().setVisible(visible);
    if (!visible) window_.countedBar().emptyBar();
}

}  // namespace qm::browse
