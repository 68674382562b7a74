#include "browse/tree/TreeExtraction.h"

#include "browse/tree/TreeWindow.h"

#include <limits>

namespace qm::browse {

void TreeExtraction::process_Refresh() { window_.process_Refresh(); }

void TreeExtraction::showText(const std::string& text) {
    window_.vbalProgressBar1().setText(QString::fromStdString(text));
}

void TreeExtraction::reset(std::int64_t steps) {
    // The bar's range is 32-bit; a larger count stops at its end.
    window_.ResetProgress(static_cast<std::int32_t>(std::min<std::int64_t>(steps, std::numeric_limits<std::int32_t>::max())));
}

void TreeExtraction::step() { window_.StepProgress(1); }

}  // namespace qm::browse
