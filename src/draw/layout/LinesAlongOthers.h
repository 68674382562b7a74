#pragma once
// Where drawn lines run along one another: two routes that each keep a line
// of their own can meet once their corners are rounded, the curve of one
// lying on its neighbour's line.

#include "draw/model/PageGeometry.h"

#include <vector>

namespace qm::draw {

// For each path, the middles of the stretches where it lies on another
// path's line (parallel, closer than `within`), for pairs of paths whose
// common stretches add up to `atLeast` or more.
std::vector<std::vector<Point>> placesAlongOthers(const std::vector<std::vector<Point>>& paths, double within, double atLeast);

}  // namespace qm::draw
