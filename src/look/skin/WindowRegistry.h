#pragma once
// The open windows in the order they were loaded (the main window first),
// which is the order the re-skin timer walks them in.

#include <vector>

namespace qm::look {

class SkinTarget;

class WindowRegistry {
public:
    // A window registers when it loads; registering twice keeps its first place.
    void add(SkinTarget& window);
    void remove(const SkinTarget& window);
    bool contains(const SkinTarget& window) const;
    // A copy, so the walk may load or unload windows as it goes.
    std::vector<SkinTarget*> windows() const { return windows_; }

private:
    std::vector<SkinTarget*> windows_;
};

}  // namespace qm::look
