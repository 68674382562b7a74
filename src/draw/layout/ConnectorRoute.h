#pragma once
// The curved look of a routed connector: its corners rounded.

#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

// The path with each corner replaced by a short curve; its ends stay, and so
// do the corners marked in `sharpCorners` (by their index in the path).
std::vector<Point> roundedPath(const std::vector<Point>& path, const std::vector<bool>& sharpCorners = {});

}  // namespace qm::draw
