#pragma once
// Routes for a page whose shapes lie anywhere (rings, circles): the page is
// cut into small square cells, shapes (a little grown) block theirs, and each
// connector finds its cheapest way between two free cells beside its shapes
// (ports) that no other connector uses. A stretch of cells one connector ran
// along is closed to the others in that direction, so no two share a line;
// they may cross. Right-angle routes move across and up only; straight ones
// also move diagonally and then cut every corner they can see past.

#include "draw/layout/LayoutWatch.h"
#include "draw/model/PageGeometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace qm::draw {

struct GridLink {
    int from = 0, to = 0;  // box indexes; equal for a connector from a shape back to itself
    // Inches; the route keeps a stretch where a label this wide fits, and on
    // large pages room for a label this large at its end where it can.
    double labelWidth = 0, labelHeight = 0;
};

enum class GridMoves { RightAngle, Straight };
// The sides of its shapes a route leaves and enters by where it finds a way
// so: any, or one bend's worth, across then up or down (AcrossThenUpDown) or
// up or down then across (UpDownThenAcross).
enum class GridEnds { AnySide, AcrossThenUpDown, UpDownThenAcross };

// Routes on one grid, one after the other, each taking its lines from the others.
class GridRouter {
public:
    GridRouter(std::vector<Box> boxes, GridMoves moves, GridEnds ends = GridEnds::AnySide);
    ~GridRouter();
    GridRouter(const GridRouter&) = delete;
    GridRouter& operator=(const GridRouter&) = delete;

    // One route per link, as routeOnGrid below; route k is link k. `routed`,
    // when given, hears of each route as soon as it is found (in the order
    // they are found), so that its label can be placed and kept off by the
    // routes after it. The watch hears of every route and may stop the routing.
    std::vector<std::vector<Point>> routeAll(
        const std::vector<GridLink>& links,
        const std::function<void(std::size_t k, const std::vector<Point>& route)>& routed = {},
        const LayoutWatch& watch = {});
    // Routes found from now on go round the box where they can: a label's text.
    void keepOff(const Box& box);
    // Routes found from now on no longer mind that box: the label moved.
    void stopKeepingOff(const Box& box);
    // How hard routes keep off those boxes: round them at length where a
    // short search finds a way (the default), or only where that costs a few
    // cells more, for pages too large for the longer searches.
    void keepOffLightly();
    // Gives route k's lines back and routes it again with its ends on the
    // other sides of its shapes (left and right where they were above or
    // below, and the other way round), e.g. to find room for its label.
    std::vector<Point> routeOtherWay(std::size_t k);

private:
    struct Grid;
    std::vector<Box> boxes_;
    std::unique_ptr<Grid> grid_;
};

// The side of the cells routes run on among shapes that span `extent`:
// larger pages get larger cells. The ports beside a shape lie a cell apart.
double gridCellFor(const Box& extent);

// One route per link, in the links' order: from a point on the first box's
// edge to one on the last box's edge, with every bend between. Every box is
// an obstacle to every route that does not start or end at it.
std::vector<std::vector<Point>> routeOnGrid(const std::vector<Box>& boxes, const std::vector<GridLink>& links,
                                            GridMoves moves);

}  // namespace qm::draw
