#pragma once
// The drawing runs' progress shown on the schema tree window: the status
// text on vbalProgressBar1, the entry records done on vbalProgressBar3, and
// while the page is laid out its stage and count on both.

#include "diagram/DrawingProgress.h"

namespace qm::browse { class TreeWindow; }

namespace qm::draw {

class TreeWindowProgress final : public DrawingProgress {
public:
    // A run's bars start empty.
    explicit TreeWindowProgress(browse::TreeWindow& window);

    void statusText(const std::string& text) override;
    void showBars(bool visible) override;
    void ResetProgress(std::int32_t count) override;
    void StepProgress(std::int32_t step) override;
    void layoutStep(const LayoutProgress& now) override;

private:
    browse::TreeWindow& window_;
};

}  // namespace qm::draw
