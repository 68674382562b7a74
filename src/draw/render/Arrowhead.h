#pragma once
// Arrowheads at the ends of lines, drawn as filled outlines: a marker
// outline given in its own view box is scaled to the marker's width and
// turned to point along the line's last stretch.

#include "draw/render/RenderedDrawing.h"

#include <optional>
#include <string_view>
#include <vector>

namespace qm::draw {

struct Marker {
    std::vector<PathSegment> outline;  // in view box units; the tip at the top middle
    double viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    double width = 0;                  // inches
    bool centred = false;              // the marker's middle, not its tip, sits on the line's end
};

// Nothing when the path is empty or the view box or width is unusable.
std::optional<Marker> markerOf(std::string_view pathData, std::string_view viewBox, double width, bool centred);

// The line's end and the nearest distinct point before it (from the start
// when `atStart`); false for a line of no length.
bool lineEnd(const std::vector<PathSegment>& path, bool atStart, Point& before, Point& end);

// The marker's outline at `end`, pointing away from `before`.
std::vector<PathSegment> placeMarker(const Marker& marker, Point before, Point end);

}  // namespace qm::draw
