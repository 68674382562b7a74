#include "draw/layout/GridRouting.h"

namespace qm::draw::grid {

namespace {

constexpr double kLabelGap = 0.03;         // a label sits this far beside its own line
constexpr double kLabelKeepsClear = 0.14;  // it reads as its own line's only where no other line comes this near
constexpr double kRoomAlong = 2.0;         // how far back along the last stretch a label still sits well at the arrowhead
constexpr double kLabelsApart = 0.02;      // kept between two labels

// The inch square a coordinate lies in, by which kept-off labels are found.
long long square(double v) { return static_cast<long long>(std::floor(v)); }

}  // namespace

// Whether a label of the link's size finds a spot at the arrowhead of the
// way the search reached a target port by (its state there): beside the
// way's last cells, on either side, no further back along it than a label
// still reads as at the arrowhead, off every card and every label the
// routes keep off, with no other route passing as near as its own line.
bool Router::labelRoomBehind(int state, const GridLink& link) {
    // The way's last cells, back from the port to as far as a label may lie.
    std::vector<Point>& back = roomPath_;
    back.clear();
    auto [i, j] = placeOf(state);
    int d = state & (directions_ - 1);
    back.push_back(centreOf(cellAt(i, j)));
    for (double walked = 0, step = 0; walked < kRoomAlong; walked += step) {
        if ((step = stepBack(i, j, d)) == 0) break;
        back.push_back(centreOf(cellAt(i, j)));
    }
    // A straight route cuts the corners of its cells: its line comes in
    // straight from the furthest of them.
    if (directions_ == 8 && back.size() > 2) back.erase(back.begin() + 1, back.end() - 1);
    const double w = link.labelWidth, h = link.labelHeight;
    double along = 0;
    for (std::size_t k = 1; k < back.size(); ++k) {
        const Point to = back[k - 1], from = back[k];
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
        // How far the box's centre lies off the line when its nearest corner or side keeps the gap.
        const double reach = kLabelGap + std::abs(uy) * w / 2 + std::abs(ux) * h / 2;
        for (double t = along == 0 ? 0 : cell_; t <= length + 1e-9; t += cell_) {
            const Point c{to.x - ux * t, to.y - uy * t};
            for (int side : {1, -1}) {
                const Box box = Box::around({c.x - side * uy * reach, c.y + side * ux * reach}, w, h);
                if (labelFitsAt(box)) return true;
            }
        }
        along += length;
    }
    return false;
}

// Whether no route passes within the label's clearance of the box, no card
// or label the routes keep off lies under it, and it lies on the grid.
bool Router::labelFitsAt(const Box& box) const {
    const double x0 = box.left - kLabelKeepsClear, x1 = box.right + kLabelKeepsClear;
    const double y0 = box.bottom - kLabelKeepsClear, y1 = box.top + kLabelKeepsClear;
    const int i0 = firstAbove(x0, x0_), i1 = lastBelow(x1, x0_), j0 = firstAbove(y0, y0_), j1 = lastBelow(y1, y0_);
    if (i0 < 0 || j0 < 0 || i1 >= nx_ || j1 >= ny_) return false;
    // A cell a card blocks lies within kClear of the card: the box overlaps the card only where one lies that deep inside it.
    const int bi0 = firstAbove(box.left + kClear, x0_), bi1 = lastBelow(box.right - kClear, x0_);
    const int bj0 = firstAbove(box.bottom + kClear, y0_), bj1 = lastBelow(box.top - kClear, y0_);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const std::uint16_t meets = meets_[meetsAt(i, j)];
            if (meets & kCrossedMeet) return false;
            if ((meets & kBlockedMeet) && i >= bi0 && i <= bi1 && j >= bj0 && j <= bj1) return false;
        }
    return !overlapsKeptOff(box);
}

bool Router::overlapsKeptOff(const Box& box) const {
    const Box grown{box.left - kLabelsApart, box.bottom - kLabelsApart, box.right + kLabelsApart, box.top + kLabelsApart};
    for (long long x = square(grown.left); x <= square(grown.right); ++x)
        for (long long y = square(grown.bottom); y <= square(grown.top); ++y)
            if (const std::vector<int>* ids = keptOffAt_.find(x, y))
                for (int id : *ids)
                    if (keptOffAlive_[id] && keptOff_[id].overlaps(grown)) return true;
    return false;
}

void Router::rememberKeptOff(const Box& box) {
    const int id = static_cast<int>(keptOff_.size());
    keptOff_.push_back(box);
    keptOffAlive_.push_back(true);
    for (long long x = square(box.left); x <= square(box.right); ++x)
        for (long long y = square(box.bottom); y <= square(box.top); ++y) keptOffAt_.at(x, y).push_back(id);
}

// The label kept off at the box is no longer (the first of several alike).
void Router::forgetKeptOff(const Box& box) {
    if (const std::vector<int>* ids = keptOffAt_.find(square(box.left), square(box.bottom)))
        for (int id : *ids) {
            const Box& kept = keptOff_[id];
            if (keptOffAlive_[id] && kept.left == box.left && kept.bottom == box.bottom && kept.right == box.right && kept.top == box.top) {
                keptOffAlive_[id] = false;
                return;
            }
        }
}

}  // namespace qm::draw::grid
