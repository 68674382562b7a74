#pragma once
// Points, boxes and segments on a drawing's page (inches, y upwards), the
// distances the checker measures between them, and a grid over the page for
// finding what lies near a box or a line.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace qm::drawcheck {

constexpr double kTouch = 0.005;  // boxes that overlap by less only touch

struct Point {
    double x = 0, y = 0;
};

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    // Overlap of interiors, ignoring contact within the tolerance.
    bool overlaps(const Box& o) const {
        return left + kTouch < o.right && o.left + kTouch < right && bottom + kTouch < o.top && o.bottom + kTouch < top;
    }
    Box shrunk(double by) const { return {left + by, bottom + by, right - by, top - by}; }
    Box grown(double by) const { return shrunk(-by); }
    Point centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
};

struct Segment {
    Point a, b;
    int owner = 0;  // index of the connector
};

inline double length(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The part [t0, t1] of the segment a-b (0 at a, 1 at b) inside the box, if
// any (Liang-Barsky clipping).
bool clipToBox(Point a, Point b, const Box& box, double& t0, double& t1);

// Whether the segment passes through the box's interior.
bool crossesInterior(Point a, Point b, const Box& box);

double pointSegmentDistance(Point p, Point a, Point b);

// Whether two segments cross at a point inside both.
bool properCrossing(Point a, Point b, Point c, Point d);

double boxSegmentDistance(const Box& box, Point a, Point b);

// The point of the segment nearest the box; of several as near, the one
// nearest b. Returns its place along the segment, 0 at a and 1 at b.
double nearestToBox(const Box& box, Point a, Point b);

// The stretch [lo, hi] along s (distances from s.a) over which t runs within
// the angle whose sine is `maxSine` of s and nearer to it than `within`; false
// when there is none.
bool closeStretch(const Segment& s, const Segment& t, double within, double maxSine, double& lo, double& hi);

// A grid of cells over the page for finding nearby boxes and segments.
class Grid {
public:
    explicit Grid(double cell) : width_(cell), height_(cell) {}
    Grid(double cellWidth, double cellHeight) : width_(cellWidth), height_(cellHeight) {}

    // Visits (column, row) of every cell the box meets.
    template <typename Visit>
    void forCells(const Box& b, Visit visit) const {
        for (long x = column(b.left); x <= column(b.right); ++x)
            for (long y = row(b.bottom); y <= row(b.top); ++y) visit(x, y);
    }
    // The cells of every point within `grow` of the segment, column by column:
    // a long slanted line's own cells, not the many of the box round it.
    template <typename Visit>
    void forCellsNear(Point a, Point b, double grow, Visit visit) const {
        if (a.x > b.x) std::swap(a, b);
        auto yAt = [&](double x) { return b.x - a.x < 1e-12 ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
        for (long x = column(a.x - grow); x <= column(b.x + grow); ++x) {
            // The part of the segment a point of this column can lie within `grow` of.
            const double from = std::clamp(x * width_ - grow, a.x, b.x), to = std::clamp((x + 1) * width_ + grow, a.x, b.x);
            double bottom = std::min(yAt(from), yAt(to)), top = std::max(yAt(from), yAt(to));
            if (b.x - a.x < 1e-12) bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
            for (long y = row(bottom - grow); y <= row(top + grow); ++y) visit(x, y);
        }
    }
    void insert(const Box& b, int item) {
        forCells(b, [&](long x, long y) { cells_[key(x, y)].push_back(item); });
    }
    void insert(const Segment& s, double grow, int item) {
        forCellsNear(s.a, s.b, grow, [&](long x, long y) { cells_[key(x, y)].push_back(item); });
    }
    // Items whose cells meet the box, each once, in order.
    std::vector<int> near(const Box& b) const {
        return gathered([&](auto visit) { forCells(b, visit); });
    }
    // Items whose cells hold a point within `grow` of the segment, each once, in order.
    std::vector<int> near(const Segment& s, double grow) const {
        return gathered([&](auto visit) { forCellsNear(s.a, s.b, grow, visit); });
    }

private:
    // The column or row a coordinate falls in.
    long column(double v) const { return static_cast<long>(std::floor(v / width_)); }
    long row(double v) const { return static_cast<long>(std::floor(v / height_)); }
    template <typename Cover>
    std::vector<int> gathered(Cover cover) const {
        std::vector<int> found;
        cover([&](long x, long y) {
            auto it = cells_.find(key(x, y));
            if (it != cells_.end()) found.insert(found.end(), it->second.begin(), it->second.end());
        });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }
    static long long key(long x, long y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned long>(y); }
    double width_, height_;
    std::unordered_map<long long, std::vector<int>> cells_;
};

// The middle value (the mean of the two middle ones for an even count); 0 when empty.
double median(std::vector<double> values);

}  // namespace qm::drawcheck
