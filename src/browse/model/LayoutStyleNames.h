#pragma once
// The layout styles offered in the LayoutTypes lists; the position is the
// style index the drawing applies.

namespace qm::browse {

inline constexpr const char* kLayoutStyleNames[] = {"-Default Layout-", "RadialDefault", "RadialRightAngle",
                                                    "RadialSimpleVH",   "TopToBottom",   "LeftToRight",
                                                    "CircularSimpleHV", "CircularDeep"};

}  // namespace qm::browse
