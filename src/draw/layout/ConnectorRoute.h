#pragma once
// The curved look of a routed connector: its corners rounded.

#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

// The path with each corner replaced by a short curve; its ends stay.
std::vector<Point> roundedPath(const std::vector<Point>& path);

}  // namespace qm::draw
