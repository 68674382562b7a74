#pragma once
// Where a tree load shows its progress: the tree window's status bar
// (vbalProgressBar1) and counted bar (vbalProgressBar3), and the progress
// window's status bar (vbalProgressBar) and counted bar (vbalProgressBar3).

#include <string>

namespace qm {
class CountedBar;
}

namespace qm::browse {

class TreeLoadProgress {
public:
    virtual ~TreeLoadProgress() = default;
    virtual void setStatusText(const std::string& text) = 0;
    virtual CountedBar& countedBar() = 0;
    virtual void setWindowStatusText(const std::string& text) = 0;
    // Null when there is no progress window.
    virtual CountedBar* windowCountedBar() = 0;
    virtual void setWindowCountedBarVisible(bool visible) = 0;
};

}  // namespace qm::browse
