/*
 * Holds pointers it does not own; a window must be removed before it is destroyed, since contains
 * compares them and windows hands them out.
 */
#include "look/skin/WindowRegistry.h"

#include <algorithm>

namespace qm::look {

void WindowRegistry::add(SkinTarget& window) {
    if (!contains(window)) windows_.push_back(&window);
}

void WindowRegistry::remove(const SkinTarget& window) { std::erase(windows_, &window); }

bool WindowRegistry::contains(const SkinTarget& window) const {
    return std::find(windows_.begin(), windows_.end(), &window) != windows_.end();
}

}  // namespace qm::look
