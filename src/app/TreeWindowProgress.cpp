/*
 * Passes a drawing run's progress to the tree window's two bars. Status text and the layout stage
 * go on vbalProgressBar1, and the layout count goes on vbalProgressBar3. Counted steps are handed
 * on to the window's own ResetProgress and StepProgress. The constructor empties both bars, so
 * each run starts from blank bars.
 */
#include "app/TreeWindowProgress.h"

#include "browse/tree/TreeWindow.h"

#include <algorithm>
#include <cstdint>

namespace qm::draw {

void TreeWindowProgress::statusText(const std::string& text) {
    window_.vbalProgressBar1().setText(QString::fromStdString(text));
}

TreeWindowProgress::TreeWindowProgress(browse::TreeWindow& window) : window_(window) {
    window_.vbalProgressBar1().emptyBar();
    window_.vbalProgressBar3().emptyBar();
}

void TreeWindowProgress::showBars(bool visible) {
    for (look::vbalProgressBar* bar : {&window_.vbalProgressBar1(), &window_.vbalProgressBar3()}) {
        bar->setVisible(visible);
        // Hidden bars are left empty.
        if (!visible) bar->emptyBar();
    }
}

void TreeWindowProgress::ResetProgress(std::int32_t count) { window_.ResetProgress(count); }

void TreeWindowProgress::StepProgress(std::int32_t step) { window_.StepProgress(step); }

void TreeWindowProgress::layoutStep(const LayoutProgress& now) {
    // Nothing is written until the layout has begun, so the bars keep what the run put there
    // before.
    if (!now.begun) return;
    const bool routing = now.stage == LayoutStage::Routing;
    const QString stage = routing ? "Routing" : "Laying out";
    const QString status = routing ? "Routing the Connectors.." : "Laying out the Shapes..";
    if (window_.vbalProgressBar1().Text() != status) window_.vbalProgressBar1().setText(status);
    look::vbalProgressBar& bar = window_.vbalProgressBar3();
    // The counts are size_t and are clamped to INT32_MAX, so the cast to the bar's int32 cannot
    // wrap to a negative value.
    const auto total = static_cast<std::int32_t>(std::min<std::size_t>(now.total, INT32_MAX));
    const auto done = static_cast<std::int32_t>(std::min<std::size_t>(now.done, INT32_MAX));
    // The bar is only rewritten when its range or value changed, so repeated reports of the same
    // step cost nothing.
    if (bar.Max() != total || bar.Value() != done) {
        bar.setMin(0);
        bar.setMax(total);
        bar.setValue(done);
        // The text counts from one: done 0 and total 12 read "Laying out 1 of 12".
        bar.setText(QString("%1 %2 of %3").arg(stage).arg(done + 1).arg(total));
    }
}

}  // namespace qm::draw
