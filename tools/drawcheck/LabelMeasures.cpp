// Where a set's name sits for a reader who follows the set to its member:
// how far along the line from the arrowhead the label is, whether another
// set's line passes the label as near as the label's own line, and whether
// another set's arrowhead is as near to it as its own.

#include "drawcheck/PageMeasures.h"

#include <algorithm>

namespace qm::drawcheck {

namespace {

constexpr double kNearArrow = 3.0;    // inches along the line from the arrowhead
constexpr double kSameNearness = 0.1;  // another line this much farther is still as near to the eye
constexpr double kNamesArrow = 1.0;    // a name this near an arrowhead reads as that arrow's name

// Distance along the path from its last point back to the point nearest the
// box (of several as near, the one nearest that end).
double alongFromEnd(const std::vector<Point>& path, const Box& box, double nearest) {
    std::size_t k = path.size() - 1;
    while (k > 1 && boxSegmentDistance(box, path[k - 1], path[k]) > nearest + 1e-9) --k;
    const double t = nearestToBox(box, path[k - 1], path[k]);
    double along = (1 - t) * length(path[k - 1], path[k]);
    for (std::size_t j = k + 1; j < path.size(); ++j) along += length(path[j - 1], path[j]);
    return along;
}

}  // namespace

void measureLabelPlaces(const DrawnPage& page, const PageSegments& lines, DrawingFigures& f) {
    // Where each connector's arrowhead points.
    std::vector<Point> tips;
    Grid tipGrid(2.0);
    for (std::size_t i = 0; i < page.connectors.size(); ++i) {
        const DrawnConnector& c = page.connectors[i];
        tips.push_back(c.path.empty() ? Point{} : c.beginArrow && !c.endArrow ? c.path.front() : c.path.back());
        if (!c.path.empty()) tipGrid.insert({tips[i].x, tips[i].y, tips[i].x, tips[i].y}, static_cast<int>(i));
    }
    std::vector<double> toArrow;
    for (std::size_t i = 0; i < page.connectors.size(); ++i) {
        const DrawnConnector& c = page.connectors[i];
        if (!c.label || c.path.size() < 2) continue;
        const Box& label = *c.label;
        double own = 1e300;
        for (std::size_t k = 1; k < c.path.size(); ++k) own = std::min(own, boxSegmentDistance(label, c.path[k - 1], c.path[k]));

        // The arrowhead is at the member's end, unless the connector has it at its start alone.
        std::vector<Point> path = c.path;
        if (c.beginArrow && !c.endArrow) std::reverse(path.begin(), path.end());
        const double along = alongFromEnd(path, label, own);
        toArrow.push_back(along);
        if (along <= kNearArrow + 1e-9) ++f.labelsNearArrow;
        f.farthestLabelToArrow = std::max(f.farthestLabelToArrow, along);

        const double reach = own + kSameNearness;
        for (int j : lines.grid.near(label.grown(reach))) {
            const Segment& s = lines.segments[j];
            if (s.owner == static_cast<int>(i) || boxSegmentDistance(label, s.a, s.b) > reach + 1e-9) continue;
            ++f.labelsAmbiguous;
            break;
        }

        const double ownTip = boxSegmentDistance(label, tips[i], tips[i]) + kSameNearness;
        for (int j : tipGrid.near(label.grown(kNamesArrow))) {
            const double other = boxSegmentDistance(label, tips[j], tips[j]);
            if (j == static_cast<int>(i) || other > kNamesArrow || other > ownTip + 1e-9) continue;
            ++f.labelsAtAnotherArrowhead;
            break;
        }
    }
    f.medianLabelToArrow = median(std::move(toArrow));
}

}  // namespace qm::drawcheck
