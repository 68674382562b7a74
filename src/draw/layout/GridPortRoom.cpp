#include "draw/layout/GridPortRoom.h"

#include <cmath>

namespace qm::draw {

namespace {

constexpr int kSpare = 2;  // ports left free, so that a line can still choose its side

}  // namespace

bool widenForGridPorts(std::vector<LayoutGraph::Size>& sizes, const std::vector<int>& ends, const std::vector<int>& sides,
                       double cell) {
    bool grown = false;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        LayoutGraph::Size& size = sizes[i];
        const int missing = ends[i] + kSpare - gridPortsBeside(size.width, size.height, cell, sides[i]);
        if (ends[i] == 0 || missing <= 0) continue;
        // A cell more across gives a port more above and one below.
        size.width += std::ceil(missing / 2.0) * cell;
        grown = true;
    }
    return grown;
}

}  // namespace qm::draw
