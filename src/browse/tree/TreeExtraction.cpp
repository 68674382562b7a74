#include "browse/tree/TreeExtraction.h"

#include "browse/tree/TreeWindow.h"

#include <algorithm>
#include <limits>

namespace qm::browse {

namespace {

std::int32_t barCount(std::int64_t count) {
    // The bar's range is 32-bit; a larger count stops at its end.
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TreeExtraction::TreeExtraction(TreeWindow& window, std::function<void()> showSettingsModal,
                               std::function<void()> showSettings)
    : window_(window), showSettingsModal_(std::move(showSettingsModal)), showSettings_(std::move(showSettings)) {
    heldText_.setSingleShot(true);
    QObject::connect(&heldText_, &QTimer::timeout, [this] { applyText(); });
    // The run starts with nothing of the last on its bars.
    window_.vbalProgressBar1().emptyBar();
    window_.vbalProgressBar3().emptyBar();
}

TreeExtraction::~TreeExtraction() {
    heldText_.stop();
    if (pendingText_) applyText();
}

void TreeExtraction::process_Refresh() {
    if (pendingText_) applyText();
    window_.process_Refresh();
}

void TreeExtraction::applyText() {
    heldText_.stop();
    if (!pendingText_) return;
    window_.vbalProgressBar1().setText(QString::fromStdString(*pendingText_));
    pendingText_.reset();
    sinceText_.start();
}

void TreeExtraction::showText(const std::string& text) {
    pendingText_ = text;
    if (!sinceText_.isValid() || sinceText_.elapsed() >= kBarIntervalMs) {
        applyText();
    } else if (!heldText_.isActive()) {
        heldText_.start(static_cast<int>(kBarIntervalMs - sinceText_.elapsed()));
    }
}

void TreeExtraction::reset(std::int64_t steps) {
    steps_ = steps;
    counted_ = 0;
    shown_ = 0;
    window_.ResetProgress(barCount(steps));
    sinceStep_.start();
}

void TreeExtraction::step() {
    ++counted_;
    if (counted_ < steps_ && sinceStep_.elapsed() < kBarIntervalMs) return;
    // The counted bar moves by the steps held back since it was last painted.
    window_.StepProgress(barCount(counted_ - shown_));
    shown_ = counted_;
    sinceStep_.start();
}

}  // namespace qm::browse
