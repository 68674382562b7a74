#include "app/TreeWindowProgress.h"

#include "browse/tree/TreeWindow.h"

namespace qm::draw {

void TreeWindowProgress::statusText(const std::string& text) {
    window_.vbalProgressBar1().setText(QString::fromStdString(text));
}

void TreeWindowProgress::showBars(bool visible) {
    window_.vbalProgressBar1().setVisible(visible);
    window_.vbalProgressBar3().setVisible(visible);
}

void TreeWindowProgress::ResetProgress(std::int32_t count) { window_.ResetProgress(count); }

void TreeWindowProgress::StepProgress(std::int32_t step) { window_.StepProgress(step); }

}  // namespace qm::draw
