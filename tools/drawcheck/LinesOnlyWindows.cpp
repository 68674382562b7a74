// The page as a reader pans over it at full size: windows of 16 x 10 in (a
// screen's worth) tiling the page from its top left corner. A window that
// shows lines but no card is a stretch a reader follows a line through with
// nothing to hold on to.

#include "drawcheck/PageMeasures.h"

#include <set>
#include <utility>

namespace qm::drawcheck {

namespace {

constexpr double kWindowWidth = 16, kWindowHeight = 10;

}  // namespace

void measureWindows(const DrawnPage& page, DrawingFigures& f) {
    const long columns = static_cast<long>(std::ceil(page.width / kWindowWidth - 1e-9));
    const long rows = static_cast<long>(std::ceil(page.height / kWindowHeight - 1e-9));
    f.windows = static_cast<int>(std::max(0L, columns) * std::max(0L, rows));
    // Rows are counted downwards from the page's top edge.
    auto flipped = [&](Point p) { return Point{p.x, page.height - p.y}; };
    const Grid windows(kWindowWidth, kWindowHeight);
    std::set<std::pair<long, long>> withCards, withLines;
    for (const Box& card : page.cards) {
        // Only the interior counts: a card that ends on a window's edge is not in the next one.
        const Box inner = card.shrunk(kTouch);
        windows.forCells(Box{inner.left, page.height - inner.top, inner.right, page.height - inner.bottom},
                         [&](long x, long y) { withCards.emplace(x, y); });
    }
    for (const DrawnConnector& c : page.connectors)
        for (std::size_t k = 1; k < c.path.size(); ++k)
            windows.forCellsNear(flipped(c.path[k - 1]), flipped(c.path[k]), 0,
                                 [&](long x, long y) { withLines.emplace(x, y); });
    for (const auto& [x, y] : withLines)
        if (x >= 0 && x < columns && y >= 0 && y < rows && !withCards.count({x, y})) ++f.windowsLinesOnly;
}

}  // namespace qm::drawcheck
