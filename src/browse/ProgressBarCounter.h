/*
 * Adapts a vbalProgressBar control to the CountedBar interface, so code that counts progress can
 * drive the control. Each override forwards straight to the bar. Text and tag are converted
 * between std::string and QString on the way.
 */
#pragma once
// Counted progress (ResetProgress, StepProgress) on a progress-bar control.

#include "core/CountedProgress.h"
#include "look/vbalProgressBar.h"

namespace qm::browse {

class ProgressBarCounter : public CountedBar {
public:
    explicit ProgressBarCounter(look::vbalProgressBar& bar) : bar_(bar) {}

    void setMin(std::int32_t value) override { bar_.setMin(value); }
    void setMax(std::int32_t value) override { bar_.setMax(value); }
    void setValue(std::int32_t value) override { bar_.setValue(value); }
    std::int32_t Max() const override { return bar_.Max(); }
    std::int32_t Value() const override { return bar_.Value(); }
    double Percent() const override { return bar_.Percent(); }
    void setText(const std::string& text) override { bar_.setText(QString::fromStdString(text)); }
    std::string Tag() const override { return bar_.Tag().toStdString(); }
    void setTag(const std::string& tag) override { bar_.setTag(QString::fromStdString(tag)); }

private:
    // The bar is held by reference, so it must outlive the counter.
    look::vbalProgressBar& bar_;
};

}  // namespace qm::browse
