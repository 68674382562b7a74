#pragma once
// The progress window's bars as a tree load drives them.

#include "browse/model/ProgressWindowBars.h"
#include "shell/BarCounter.h"

namespace qm {
class ProgressWindow;
}

namespace qm::browse {

class QtProgressWindowBars : public ProgressWindowBars {
public:
    explicit QtProgressWindowBars(ProgressWindow& window);

    void setStatusVisible(bool visible) override;
    void setStatusText(const std::string& text) override;
    CountedBar& countedBar() override { return counter_; }
    void setCountedVisible(bool visible) override;

private:
    ProgressWindow& window_;
    BarCounter counter_;
};

}  // namespace qm::browse
