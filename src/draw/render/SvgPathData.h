#pragma once
// Outlines as SVG path data describes them (the way drawing files give
// arrowheads), and elliptical arcs and ellipses as cubic segments.

#include "draw/render/RenderedDrawing.h"

#include <string_view>
#include <vector>

namespace qm::draw {

// Segments in absolute coordinates. Parsing stops at the first thing that is
// not path data; what was read before it is kept.
std::vector<PathSegment> parseSvgPathData(std::string_view data);

// Appends the cubic segments of an SVG arc from `from` to `to`; a straight
// line when a radius is 0.
void appendArc(std::vector<PathSegment>& path, Point from, double rx, double ry, double rotationDegrees,
               bool largeArc, bool sweep, Point to);

// The quadratic from `from` through control `q` to `to` as the one cubic
// segment that draws it.
PathSegment quadraticAsCubic(Point from, Point q, Point to);

// Appends a closed ellipse, starting with a move.
void appendEllipse(std::vector<PathSegment>& path, Point centre, double rx, double ry, double rotationDegrees);

}  // namespace qm::draw
