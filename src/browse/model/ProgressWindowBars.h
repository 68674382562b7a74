#pragma once
// The progress window's two bars (frmbackground), as a tree load drives
// them: the status bar (vbalProgressBar) and the counted bar
// (vbalProgressBar3).

#include <string>

namespace qm {
class CountedBar;
}

namespace qm::browse {

class ProgressWindowBars {
public:
    virtual ~ProgressWindowBars() = default;
    virtual void setStatusVisible(bool visible) = 0;
    virtual void setStatusText(const std::string& text) = 0;
    virtual CountedBar& countedBar() = 0;
    virtual void setCountedVisible(bool visible) = 0;
};

}  // namespace qm::browse
