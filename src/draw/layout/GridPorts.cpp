#include "draw/layout/GridPortRoom.h"
#include "draw/layout/GridRouting.h"

namespace qm::draw::grid {

namespace {

constexpr double kPortInset = 0.06;   // ports keep this far from a side's corners
// Inches of a line's end an arrowhead covers, with room for the line
// beside it: a line crossing nearer the shape runs through the arrowhead.
constexpr double kArrowheadReach = 0.16;

}  // namespace

void Router::addPort(int b, int i, int j, int inward, Point edge) {
    if (i < 0 || j < 0 || i >= nx_ || j >= ny_) return;
    const int cell = cellAt(i, j);
    if (blocked(cell)) return;
    if (Cell& c = cells_[cell]; c.owner() == kFree) {
        c.own(-3 - static_cast<int>(portCells_.size()));
        std::uint16_t& meets = meets_[meetsAt(i, j)];
        meets = kPortMeet | (meets & kBesideBlockedMeet);
        portCells_.push_back({b, 0});
    } else if (PortCell& other = portCells_[-3 - c.owner()]; other.owner != b) {
        other.owner = kSeveral;
    }
    portsOf_[b].push_back(static_cast<int>(ports_.size()));
    // Right-angle lines pass a cell through its centre; slanted ones anywhere.
    const Point centre = centreOf(cell);
    const bool underArrowhead = directions_ == 8 || std::abs(centre.x - edge.x) + std::abs(centre.y - edge.y) < kArrowheadReach;
    ports_.push_back({cell, b, inward, edge, 0, underArrowhead});
    if (underArrowhead) portCells_[-3 - cells_[cell].owner()].underArrowhead = true;
}

void Router::addPorts(int b) {
    const Box& box = boxes_[b];
    const int right = firstAbove(box.right + kClear, x0_), left = lastBelow(box.left - kClear, x0_);
    const int top = firstAbove(box.top + kClear, y0_), bottom = lastBelow(box.bottom - kClear, y0_);
    for (int j = firstAbove(box.bottom + kPortInset, y0_); j <= lastBelow(box.top - kPortInset, y0_); ++j) {
        const double y = y0_ + (j + 0.5) * cell_;
        addPort(b, right, j, 2, {box.right, y});
        addPort(b, left, j, 0, {box.left, y});
    }
    for (int i = firstAbove(box.left + kPortInset, x0_); i <= lastBelow(box.right - kPortInset, x0_); ++i) {
        const double x = x0_ + (i + 0.5) * cell_;
        addPort(b, i, top, 3, {x, box.top});
        addPort(b, i, bottom, 1, {x, box.bottom});
    }
}

std::vector<int> Router::portsFacing(int b, unsigned inwards) const {
    std::vector<int> found;
    for (int p : portsOf_[b])
        if ((inwards >> ports_[p].inward) & 1) found.push_back(p);
    return found;
}

// One route more (`delta` 1) or fewer (-1) starts or ends at the port;
// where it ends there (`arrow`), its arrowhead covers the port's cell.
void Router::endAt(int port, int delta, bool arrow) {
    const int cell = ports_[port].cell;
    PortCell& c = portCells_[-3 - cells_[cell].owner()];
    c.ends = static_cast<std::uint16_t>(c.ends + delta);
    if (!arrow || !ports_[port].underArrowhead) return;
    c.arrows = static_cast<std::uint16_t>(c.arrows + delta);
    counted(cell, kArrowMeet, c.arrows);
}

// Whether a route that neither starts nor ends in the port's cell passes it:
// an arrowhead there would stand on that route's line.
bool Router::passedByOthers(int port) const {
    if (!ports_[port].underArrowhead) return false;
    const int cell = ports_[port].cell;
    const int crossed = cells_[cell].crossed;
    const int passes = crossed < kMostCrossed ? crossed : overflow_.at(countKey(cell, 0));
    return passes > portCells_[-3 - cells_[cell].owner()].ends;
}

}  // namespace qm::draw::grid

namespace qm::draw {

int gridPortsBeside(double width, double height, double cell, int sides) {
    // Ports lie where cell centres fall strictly inside a side less its insets:
    // at the least, one fewer than the cells that side spans.
    auto along = [cell](double side) { return std::max(0, static_cast<int>(std::ceil((side - 2 * grid::kPortInset) / cell)) - 1); };
    const int across = along(width), up = along(height);
    return 2 * across + (sides >= 4 ? 2 : sides - 2) * up;
}

}  // namespace qm::draw
