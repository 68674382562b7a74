#include "draw/layout/LabelPlacement.h"

#include "draw/layout/CellLists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace qm::draw {

namespace {

constexpr double kGap = 0.03;     // between a label and its own line
constexpr double kApart = 0.02;   // kept between a label and any other box
constexpr double kReach = 0.08;   // the most a label may keep from its line
constexpr double kStep = 0.1;     // the slide along a segment
constexpr double kBucket = 1.0;   // inches per bucket of the box index
constexpr double kInside = 0.005; // a line that only grazes a box does not cross it
constexpr std::size_t kMostMoved = 3;  // labels moved to make room for one
constexpr int kMostTries = 60;         // spots tried for a label that makes room
// A label is read as its set's at the arrowhead when it lies within about
// this many inches of the member end, along the line.
constexpr double kNearArrow = 2.5;
// A label no other line comes close to reads as its set's a little further
// off still: one that another line passes as near as its own does not.
constexpr double kNearArrowWhenClear = 3.0;
// Another line as near as its own reads worse than a few more inches along
// its own: a clear spot this near comes before an uncrossed one nearer.
constexpr double kCloseByWhenClear = 4.0;
// Where another line comes within a tenth of an inch of how near the label's
// own line is, a reader may give the label to that line as well as to its own.
constexpr double kNearAsOwn = 0.11;
constexpr double kClearOfOthers = kGap + kNearAsOwn;
// The furthest along its line a label is looked for: on a line that runs
// hundreds of inches beside others the walk out to a free spot would cost
// more than the rest of the layout, and a label that far off no longer reads
// as the set's at its arrow.
constexpr double kFarthestSpot = 100.0;
// A label already beside its line moves along it toward the arrowhead only
// by more than this: a shorter move reads no better.
constexpr double kWorthMoving = 1.0;

Box grown(const Box& b, double by) { return {b.left - by, b.bottom - by, b.right + by, b.top + by}; }

// Whether the piece from a to b runs through the box (Liang-Barsky clipping).
bool throughInside(Point a, Point b, const Box& box) {
    // A piece wholly to one side of the box, or only touching it, misses it;
    // most pieces looked at do, and this costs no division.
    if (std::max(a.x, b.x) <= box.left || std::min(a.x, b.x) >= box.right || std::max(a.y, b.y) <= box.bottom ||
        std::min(a.y, b.y) >= box.top)
        return false;
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    auto clip = [&](double p, double q) {
        if (std::abs(p) < 1e-12) return q > 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clip(-dx, a.x - box.left) || !clip(dx, box.right - a.x) || !clip(-dy, a.y - box.bottom) || !clip(dy, box.top - a.y))
        return false;
    // Most pieces run along an axis, and their length is then exactly the other's.
    const double length = dx == 0 || dy == 0 ? std::abs(dx) + std::abs(dy) : std::hypot(dx, dy);
    return (t1 - t0) * length > 1e-6;
}

double squaredPointSegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    const double ex = p.x - a.x - t * dx, ey = p.y - a.y - t * dy;
    return ex * ex + ey * ey;
}

// How near the piece from a to b comes to the box, squared: 0 where it runs
// through it, else at a corner of the box or an end of the piece.
double squaredBoxSegmentDistance(const Box& box, Point a, Point b) {
    if (throughInside(a, b, box)) return 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (Point p : {a, b}) {
        const double dx = std::max({0.0, box.left - p.x, p.x - box.right});
        const double dy = std::max({0.0, box.bottom - p.y, p.y - box.top});
        nearest = std::min(nearest, dx * dx + dy * dy);
    }
    for (Point c : {Point{box.left, box.bottom}, Point{box.right, box.bottom}, Point{box.right, box.top}, Point{box.left, box.top}})
        nearest = std::min(nearest, squaredPointSegmentDistance(c, a, b));
    return nearest;
}

// Boxes by the square buckets they meet, for finding those near a spot; a
// box can be taken out again.
class BoxIndex {
public:
    int add(const Box& box) {
        const int id = static_cast<int>(boxes_.size());
        boxes_.push_back(box);
        alive_.push_back(true);
        for (long long x = bucket(box.left); x <= bucket(box.right); ++x)
            for (long long y = bucket(box.bottom); y <= bucket(box.top); ++y) buckets_.at(x, y).push_back(id);
        return id;
    }
    void remove(int id) { alive_[id] = false; }
    // The boxes that overlap `box`, each once.
    std::vector<int> overlapping(const Box& box, std::size_t atMost = std::numeric_limits<std::size_t>::max()) const {
        std::vector<int> found;
        if (atMost == 0) return found;
        eachOverlapping(box, [&](int id) {
            if (std::find(found.begin(), found.end(), id) == found.end()) found.push_back(id);
            return found.size() >= atMost;
        });
        return found;
    }
    // Asked for every spot tried: it makes no list.
    bool overlapsAny(const Box& box) const {
        return eachOverlapping(box, [](int) { return true; });
    }
    // The boxes in the buckets that hold a point within `reach` of the piece from a to b, each once.
    std::vector<int> along(Point a, Point b, double reach) const {
        std::vector<int> found;
        if (a.x > b.x) std::swap(a, b);
        const double dx = b.x - a.x, dy = b.y - a.y;
        for (long long x = bucket(a.x - reach); x <= bucket(b.x + reach); ++x) {
            // Where the piece runs within this column of buckets, widened by the reach.
            double lo = a.y, hi = b.y;
            if (dx > 0) {
                lo = a.y + dy * std::clamp((static_cast<double>(x) * kBucket - reach - a.x) / dx, 0.0, 1.0);
                hi = a.y + dy * std::clamp((static_cast<double>(x + 1) * kBucket + reach - a.x) / dx, 0.0, 1.0);
            }
            if (lo > hi) std::swap(lo, hi);
            for (long long y = bucket(lo - reach); y <= bucket(hi + reach); ++y) {
                const std::vector<int>* ids = buckets_.find(x, y);
                if (!ids) continue;
                for (int id : *ids)
                    if (alive_[id] && std::find(found.begin(), found.end(), id) == found.end()) found.push_back(id);
            }
        }
        return found;
    }

private:
    static long long bucket(double v) { return static_cast<long long>(std::floor(v / kBucket)); }
    // Shows `visit` the live boxes that overlap `box`, bucket by bucket (a
    // box in several buckets more than once), until it returns true; whether it did.
    template <typename Visit>
    bool eachOverlapping(const Box& box, Visit visit) const {
        for (long long x = bucket(box.left); x <= bucket(box.right); ++x)
            for (long long y = bucket(box.bottom); y <= bucket(box.top); ++y) {
                const std::vector<int>* ids = buckets_.find(x, y);
                if (!ids) continue;
                for (int id : *ids)
                    if (alive_[id] && boxes_[id].overlaps(box) && visit(id)) return true;
            }
        return false;
    }
    std::vector<Box> boxes_;
    std::vector<bool> alive_;
    CellLists buckets_;
};

// Straight pieces of connector lines by the cells they pass, for finding
// those that run through a spot; a connector's pieces can be replaced. Lines
// run mostly straight across or along the page for many inches: a piece that
// runs more up than across goes in cells one inch wide and kLong tall, the
// others in cells kLong wide and one inch tall, so that a long line takes few.
class LineIndex {
public:
    void set(int key, const std::vector<Point>& line) {
        // The line replaced keeps its pieces in the cells, as a line of none's.
        if (auto it = byKey_.find(key); it != byKey_.end()) {
            Line& old = lines_[it->second];
            old.alive = false;
            old.points = {};
        }
        const auto number = static_cast<std::uint32_t>(lines_.size());
        byKey_[key] = number;
        lines_.push_back({line, key, true});
        for (std::size_t k = 1; k < line.size(); ++k) {
            const int id = static_cast<int>(pieces_.size());
            pieces_.push_back({number, static_cast<std::uint32_t>(k - 1)});
            const Point a = line[k - 1], b = line[k];
            if (std::abs(b.y - a.y) >= std::abs(b.x - a.x)) add(upright_, a, b, id);
            else add(flat_, {a.y, a.x}, {b.y, b.x}, id);
        }
    }
    // Whether a piece of a line other than `key`'s passes through the box's
    // inside. `lastFound`, when given, names a piece to try first (-1 for
    // none) and is set to the piece found: spots a step apart along a route
    // are mostly crossed by the same piece.
    bool crosses(int key, const Box& box, int* lastFound = nullptr) const {
        const Box inner = grown(box, -kInside);
        return passes(key, box, lastFound, [&](Point a, Point b) { return throughInside(a, b, inner); });
    }
    // Whether a piece of a line other than `key`'s comes nearer the box than
    // `reach` (less the grazing allowance): nearer its corners a line may
    // pass by as far on the slant as it may pass its sides. `lastFound` as crosses takes it.
    bool comesNear(int key, const Box& box, double reach, int* lastFound = nullptr) const {
        const Box inner = grown(box, reach - kInside);
        const double within = (reach - kInside) * (reach - kInside);
        return passes(key, inner, lastFound, [&](Point a, Point b) {
            return throughInside(a, b, inner) && squaredBoxSegmentDistance(box, a, b) < within;
        });
    }

private:
    // Whether a piece of a line other than `key`'s that the cells of `box` hold is one that `hits`.
    template <typename Hits>
    bool passes(int key, const Box& box, int* lastFound, Hits hits) const {
        auto through = [&](int id) {
            const Piece piece = pieces_[id];
            const Line& line = lines_[piece.line];
            return line.alive && line.key != key && hits(line.points[piece.start], line.points[piece.start + 1]);
        };
        if (lastFound && *lastFound >= 0 && through(*lastFound)) return true;
        auto any = [&](const CellLists& cells, double left, double right, double bottom, double top) {
            for (long long across = cell(left); across <= cell(right); ++across)
                for (long long along = cell(bottom / kLong); along <= cell(top / kLong); ++along) {
                    const std::vector<int>* ids = cells.find(across, along);
                    if (!ids) continue;
                    for (int id : *ids)
                        if (through(id)) {
                            if (lastFound) *lastFound = id;
                            return true;
                        }
                }
            return false;
        };
        return any(upright_, box.left, box.right, box.bottom, box.top) || any(flat_, box.bottom, box.top, box.left, box.right);
    }
    static constexpr double kLong = 32.0;     // inches along a cell's long side
    static constexpr double kMargin = 1e-9;   // a piece also goes in the cells it only touches
    // The lines' points are kept once, by line; a piece names its line and
    // its first point there: the largest pages hold millions of pieces.
    struct Line {
        std::vector<Point> points;
        int key;
        bool alive;  // false once the key's line was replaced
    };
    struct Piece {
        std::uint32_t line, start;
    };
    static long long cell(double v) { return static_cast<long long>(std::floor(v)); }
    // The piece from a to b in every cell it passes, x across the cells' narrow side.
    static void add(CellLists& cells, Point a, Point b, int id) {
        if (a.x > b.x) std::swap(a, b);
        const double dx = b.x - a.x, dy = b.y - a.y;
        for (long long across = cell(a.x - kMargin); across <= cell(b.x + kMargin); ++across) {
            // Where the piece runs within this column.
            double lo = a.y, hi = b.y;
            if (dx > 0) {
                const double t0 = std::clamp((static_cast<double>(across) - a.x) / dx, 0.0, 1.0);
                const double t1 = std::clamp((static_cast<double>(across + 1) - a.x) / dx, 0.0, 1.0);
                lo = a.y + dy * t0;
                hi = a.y + dy * t1;
            }
            if (lo > hi) std::swap(lo, hi);
            for (long long along = cell((lo - kMargin) / kLong); along <= cell((hi + kMargin) / kLong); ++along)
                cells.at(across, along).push_back(id);
        }
    }
    std::vector<Line> lines_;
    std::vector<Piece> pieces_;
    std::unordered_map<int, std::uint32_t> byKey_;  // the line of each key
    CellLists upright_, flat_;
};

// Whether the box comes within `reach` of the route: an end of a piece of it
// that near the box, or a corner of the box that near a piece. Pieces whose
// own box, grown by the reach, misses the box are passed over unmeasured.
bool nearRoute(const Box& box, const std::vector<Point>& route, double reach) {
    const Point corners[4] = {{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
    const double within = reach * reach;
    for (std::size_t k = 1; k < route.size(); ++k) {
        const Point a = route[k - 1], b = route[k];
        if (std::min(a.x, b.x) - reach > box.right || std::max(a.x, b.x) + reach < box.left ||
            std::min(a.y, b.y) - reach > box.top || std::max(a.y, b.y) + reach < box.bottom)
            continue;
        for (Point p : {a, b}) {
            const double dx = std::max({0.0, box.left - p.x, p.x - box.right});
            const double dy = std::max({0.0, box.bottom - p.y, p.y - box.top});
            if (dx * dx + dy * dy <= within) return true;
        }
        for (const Point& c : corners)
            if (squaredPointSegmentDistance(c, a, b) <= within) return true;
    }
    return false;
}

// How near the box comes to the route (at a corner of the box or an end of
// a piece); pieces further than `within` on either axis are passed over, and
// the box no nearer to any is infinitely far.
double distanceToRoute(const Box& box, const std::vector<Point>& route, double within) {
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k < route.size(); ++k) {
        const Point a = route[k - 1], b = route[k];
        if (std::min(a.x, b.x) - within > box.right || std::max(a.x, b.x) + within < box.left ||
            std::min(a.y, b.y) - within > box.top || std::max(a.y, b.y) + within < box.bottom)
            continue;
        nearest = std::min(nearest, squaredBoxSegmentDistance(box, a, b));
        if (nearest == 0) break;
    }
    return std::sqrt(nearest);
}

// How far along the route its point nearest `p` lies.
double alongRoute(const std::vector<Point>& route, Point p) {
    double nearest = std::numeric_limits<double>::infinity(), along = 0, start = 0;
    for (std::size_t k = 1; k < route.size(); ++k) {
        const Point a = route[k - 1], b = route[k];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length), 0.0, 1.0) : 0;
        const double d = squaredPointSegmentDistance(p, a, b);
        if (d < nearest) {
            nearest = d;
            along = start + t * length;
        }
        start += length;
    }
    return along;
}

struct Spot {
    double distance;  // from the place looked from (the route's end unless told), along the route
    Box box;
    int stream;       // which shift and side of the line it is: SpotsBeside::kStreams of them
    bool ahead;       // at or beyond the place looked from, along the route
};

// Every spot beside the route, nearest a place along it first (its end, at
// the member's arrowhead, unless told), made one at a time: most labels take one of the first few,
// while a long route has tens of thousands. A place every step along the
// route gives ten spots: the box centred on it and shifted half and nine
// tenths of its extent either way along the line, each on both sides; a
// shift counts as that much further from the place looked from.
class SpotsBeside {
public:
    SpotsBeside(const std::vector<Point>& route, LabelSize size, std::optional<double> from = std::nullopt) : size_(size) {
        double total = 0;
        for (std::size_t k = 1; k < route.size(); ++k)
            total += std::hypot(route[k].x - route[k - 1].x, route[k].y - route[k - 1].y);
        from_ = from.value_or(total);
        double start = 0;
        int places = 0;
        segments_.reserve(route.size());
        for (std::size_t k = 1; k < route.size(); ++k) {
            const Point a = route[k - 1], b = route[k];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length < 1e-9) continue;
            Segment seg;
            seg.a = a;
            seg.length = length;
            seg.start = start;
            seg.firstPlace = places;
            seg.ux = (b.x - a.x) / length;
            seg.uy = (b.y - a.y) / length;
            seg.nx = -seg.uy;
            seg.ny = seg.ux;
            // How far the box's centre sits from the line when its nearest corner or side
            // touches it, and how far the box reaches along the line.
            seg.reach = kGap + std::abs(seg.nx) * size.width / 2 + std::abs(seg.ny) * size.height / 2;
            seg.extent = std::abs(seg.ux) * size.width / 2 + std::abs(seg.uy) * size.height / 2;
            for (double t = 0; t <= length + 1e-9; t += kStep) ++places;
            segments_.push_back(seg);
            start += length;
        }
        if (segments_.empty()) return;
        // The places before the one looked from are walked backwards, the rest forwards.
        std::size_t k = 0;
        while (k + 1 < segments_.size() && segments_[k + 1].start <= from_) ++k;
        forward_.enter(segments_, k, true);
        while (!forward_.done && segments_[forward_.segment].start + forward_.step() < from_) forward_.forward(segments_);
        if (forward_.done) {
            backward_.enter(segments_, segments_.size() - 1, false);
        } else {
            backward_ = forward_;
            backward_.backward(segments_);
        }
        heads_.reserve(kStreams);
        for (int stream = 0; stream < kStreams; ++stream)
            if (const std::optional<Head> head = headOf(stream, 0)) {
                heads_.push_back(*head);
                std::push_heap(heads_.begin(), heads_.end(), Later{});
            }
    }

    std::optional<Spot> next() {
        if (heads_.empty()) return std::nullopt;
        // The nearest head gives way to its stream's next, which sinks to its place.
        const Head head = heads_.front();
        if (const std::optional<Head> after = headOf(head.stream, head.rank + 1)) {
            heads_.front() = *after;
        } else {
            heads_.front() = heads_.back();
            heads_.pop_back();
        }
        sink();
        const Place& place = byDistance_[head.rank];
        const Segment& seg = segments_[place.segment];
        const double shift = kShifts[head.stream / 2];
        const int side = head.stream % 2 == 0 ? 1 : -1;
        const Point c{place.at.x + side * seg.nx * seg.reach + seg.ux * shift * seg.extent,
                      place.at.y + side * seg.ny * seg.reach + seg.uy * shift * seg.extent};
        return Spot{head.distance, Box::around(c, size_.width, size_.height), head.stream, place.ahead};
    }

    static constexpr int kStreams = 10;  // five shifts, two sides

private:
    static constexpr double kShifts[5] = {0.0, 0.5, -0.5, 0.9, -0.9};
    struct Segment {
        Point a;
        double length, start, ux, uy, nx, ny, reach, extent;
        int firstPlace;  // the number of places along the segments before it
    };
    struct Place {
        double fromPlace;  // along the route, from the place looked from
        Point at;
        int segment, index;
        bool ahead;  // at or beyond the place looked from
    };
    // The places a step apart along a segment of this length, from its
    // start, in `steps` (whose room is kept from segment to segment).
    static void stepsAlong(double length, std::vector<double>& steps) {
        steps.clear();
        for (double t = 0; t <= length + 1e-9; t += kStep) steps.push_back(t);
    }
    // A walk over the places in the route's order or against it.
    struct Walk {
        std::size_t segment = 0;
        std::vector<double> steps;  // the segment's
        std::ptrdiff_t at = 0;      // in steps
        bool done = false;

        void enter(const std::vector<Segment>& segments, std::size_t k, bool atStart) {
            segment = k;
            stepsAlong(segments[k].length, steps);
            at = atStart ? 0 : static_cast<std::ptrdiff_t>(steps.size()) - 1;
        }
        double step() const { return steps[static_cast<std::size_t>(at)]; }
        void forward(const std::vector<Segment>& segments) {
            if (++at < static_cast<std::ptrdiff_t>(steps.size())) return;
            if (segment + 1 == segments.size()) done = true;
            else enter(segments, segment + 1, true);
        }
        void backward(const std::vector<Segment>& segments) {
            if (--at >= 0) return;
            if (segment == 0) done = true;
            else enter(segments, segment - 1, false);
        }
    };
    // The next spot of one stream (a shift and a side): its place's rank in
    // distance order; ties go to the spot that comes first along the route.
    struct Head {
        double distance;
        long long order;
        std::size_t rank;
        int stream;
    };
    struct Later {
        bool operator()(const Head& a, const Head& b) const {
            return a.distance != b.distance ? a.distance > b.distance : a.order > b.order;
        }
    };
    // The head of the stream at the place of that rank, if the route has one.
    std::optional<Head> headOf(int stream, std::size_t rank) {
        if (rank == byDistance_.size() && !extend()) return std::nullopt;
        const Place& place = byDistance_[rank];
        return Head{place.fromPlace + std::abs(kShifts[stream / 2]), static_cast<long long>(place.index) * kStreams + stream,
                    rank, stream};
    }
    // The first head moved down the heap below the heads nearer than it.
    void sink() {
        const std::size_t size = heads_.size();
        if (size == 0) return;
        const Head moving = heads_.front();
        std::size_t at = 0;
        for (std::size_t child = 1; child < size; child = 2 * at + 1) {
            if (child + 1 < size && Later{}(heads_[child], heads_[child + 1])) ++child;
            if (!Later{}(moving, heads_[child])) break;
            heads_[at] = heads_[child];
            at = child;
        }
        heads_[at] = moving;
    }
    // The next place in distance order, from whichever walk is nearer.
    bool extend() {
        auto placeOf = [&](const Walk& w) {
            const Segment& seg = segments_[w.segment];
            const double t = w.step();
            return Place{std::abs(seg.start + t - from_), {seg.a.x + seg.ux * t, seg.a.y + seg.uy * t},
                         static_cast<int>(w.segment), seg.firstPlace + static_cast<int>(w.at), seg.start + t >= from_};
        };
        std::optional<Place> ahead, behind;
        if (!forward_.done) ahead = placeOf(forward_);
        if (!backward_.done) behind = placeOf(backward_);
        if (!ahead && !behind) return false;
        const bool takeAhead = ahead && (!behind || ahead->fromPlace < behind->fromPlace ||
                                         (ahead->fromPlace == behind->fromPlace && ahead->index < behind->index));
        byDistance_.push_back(takeAhead ? *ahead : *behind);
        if (takeAhead) forward_.forward(segments_);
        else backward_.backward(segments_);
        return true;
    }

    LabelSize size_;
    double from_ = 0;
    std::vector<Segment> segments_;
    Walk forward_, backward_;
    std::vector<Place> byDistance_;  // made as the streams reach them
    std::vector<Head> heads_;
};

// How far along the route from the box's middle to the route's end, the member's arrowhead.
double toArrowFromMiddle(const std::vector<Point>& route, const Box& box) {
    double total = 0;
    for (std::size_t k = 1; k < route.size(); ++k) total += std::hypot(route[k].x - route[k - 1].x, route[k].y - route[k - 1].y);
    return total - alongRoute(route, box.centre());
}

// Where along the piece from a to b (0 at a, 1 at b) its point nearest the
// box lies; of several as near, as along a side of the box, the one nearest b.
double nearestToBoxTowardEnd(const Box& box, Point a, Point b) {
    // The distance to the box is convex along the piece: narrow down its
    // lowest point, then go on toward b while it stays as low.
    auto at = [&](double t) {
        const Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        const double dx = std::max({0.0, box.left - p.x, p.x - box.right});
        const double dy = std::max({0.0, box.bottom - p.y, p.y - box.top});
        return std::hypot(dx, dy);
    };
    double lo = 0, hi = 1;
    for (int step = 0; step < 60; ++step) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) <= at(m2)) hi = m2;
        else lo = m1;
    }
    const double lowest = (lo + hi) / 2, least = at(lowest) + 1e-9;
    if (at(1) <= least) return 1;
    double inside = lowest, outside = 1;
    for (int step = 0; step < 60; ++step) {
        const double m = (inside + outside) / 2;
        (at(m) <= least ? inside : outside) = m;
    }
    return inside;
}

// How far a reader follows the line from its end, the member's arrowhead,
// back to the label: to the point of the line nearest the box, and of
// several as near (a label beside a stretch), to the one nearest the end.
double toArrowFromNearestPoint(const std::vector<Point>& line, const Box& box) {
    if (line.size() < 2) return 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k < line.size(); ++k) nearest = std::min(nearest, squaredBoxSegmentDistance(box, line[k - 1], line[k]));
    const double within = std::sqrt(nearest) + 1e-9;
    std::size_t k = line.size() - 1;
    while (k > 1 && std::sqrt(squaredBoxSegmentDistance(box, line[k - 1], line[k])) > within) --k;
    const Point a = line[k - 1], b = line[k];
    double along = (1 - nearestToBoxTowardEnd(box, a, b)) * std::hypot(b.x - a.x, b.y - a.y);
    for (std::size_t j = k + 1; j < line.size(); ++j) along += std::hypot(line[j].x - line[j - 1].x, line[j].y - line[j - 1].y);
    return along;
}

// The kinds of spot a label can have, the best first: near its arrowhead
// with no other line close, a little further back with none close, near it
// with none through it, further back along the line clear or at least
// uncrossed, and anywhere beside it.
enum Grade { kClearNearArrow, kClearCloseBy, kUncrossedNearArrow, kClearFurther, kUncrossedFurther, kAnywhere };

// What each kind asks of the other lines, and how far from the arrowhead it may lie.
struct GradeRule {
    OtherLines lines;
    double within;
};
constexpr GradeRule kGradeRules[] = {{OtherLines::KeepClear, kNearArrowWhenClear},
                                     {OtherLines::KeepClear, kCloseByWhenClear},
                                     {OtherLines::Avoid, kNearArrow},
                                     {OtherLines::KeepClear, kFarthestSpot},
                                     {OtherLines::Avoid, kFarthestSpot}};

}  // namespace

// The shapes, and the labels placed so far with what each was placed for, so
// that one can move to make room for another.
struct LabelPlacer::Index {
    struct Label {
        std::vector<Point> route, drawn;
        LabelSize size;
        Box box;
        int key = 0;
        int id = -1;  // in `labels`; -1 while not placed
    };
    BoxIndex shapes, labels;
    LineIndex lines;
    std::vector<Leader> leaders;
    BoxIndex leaderReach;  // by leader: its box, grown by the room kept from it
    OtherLines otherLines = OtherLines::Allow;
    bool linesAllFound = false;  // as setLinesAllFound
    bool fromNearestPoint = false;  // as setDistanceFromNearestPoint
    std::unordered_map<int, Label> byKey;
    std::unordered_map<int, int> keyOfId;

    // Whether another line than the label's own runs through the spot, or,
    // when `lines` keeps them clear, close by it.
    bool otherLineAt(const Label& l, const Box& spot, OtherLines rule, int* lastFound = nullptr) const {
        if (rule == OtherLines::Allow) return false;
        if (rule == OtherLines::Avoid) return lines.crosses(l.key, spot, lastFound);
        if (!linesAllFound) return lines.crosses(l.key, grown(spot, kClearOfOthers), lastFound);
        if (lines.comesNear(l.key, spot, kClearOfOthers, lastFound)) return true;
        // A label further from its line as drawn than the gap, as beside a
        // rounded corner, keeps other lines as much further off.
        const double own = distanceToRoute(spot, l.drawn, kReach);
        return own > kGap && own <= kReach + 1e-9 && lines.comesNear(l.key, spot, own + kNearAsOwn, lastFound);
    }
    // Other lines are looked at first: in a crowded drawing they rule out most spots.
    // `lastFound` as LineIndex::crosses takes it.
    bool fits(const Label& l, const Box& spot, int* lastFound = nullptr) const {
        return !otherLineAt(l, spot, otherLines, lastFound) && !shapes.overlapsAny(spot) && nearRoute(spot, l.drawn, kReach) &&
               !ownLineThrough(l, spot) && !leaderAcross(spot);
    }
    // Whether a leader runs through the spot or nearer it than a shape may lie.
    bool leaderAcross(const Box& spot) const {
        if (leaders.empty()) return false;
        const Box reach = grown(spot, kApart);
        for (int id : leaderReach.overlapping(spot))
            if (throughInside(leaders[static_cast<std::size_t>(id)].from, leaders[static_cast<std::size_t>(id)].to, reach)) return true;
        return false;
    }
    // A name its own line runs through reads as struck out: beside a bend the
    // next piece of the line can pass where a spot beside the last one lies.
    static bool ownLineThrough(const Label& l, const Box& spot) {
        const Box inner = grown(spot, -kInside);
        for (std::size_t k = 1; k < l.drawn.size(); ++k)
            if (throughInside(l.drawn[k - 1], l.drawn[k], inner)) return true;
        return false;
    }
    void take(int key, const Box& box) {
        Label& l = byKey[key];
        l.box = box;
        l.id = labels.add(grown(box, kApart));
        keyOfId[l.id] = key;
    }
    void drop(int key) {
        Label& l = byKey[key];
        labels.remove(l.id);
        keyOfId.erase(l.id);
        l.id = -1;
    }
    // A walk over a label's spots in the order of their distance from a
    // place along its route, which can stop at a distance and go on later
    // from the first spot past it.
    struct FreeSpots {
        SpotsBeside spots;
        // By stream and way from the place looked from: the piece of another
        // line that crossed its last spot.
        std::array<int, 2 * SpotsBeside::kStreams> crossedLast;
        std::optional<Spot> past;  // the spot the walk stopped at
        // Free spots walked past as further from the arrowhead than asked,
        // with how far: a further kind of spot may take them.
        std::vector<std::pair<double, Box>> passed;
        // A spot is walked to by the place along the route its box is
        // centred on, and a shift counts extra; measured to the box's
        // nearest point it may lie up to about a label's length nearer.
        double reach;

        FreeSpots(const Index& x, const Label& l, std::optional<double> from)
            : spots(l.route, l.size, from), reach(x.fromNearestPoint ? std::max(l.size.width, l.size.height) + 1.0 : 0.0) {
            crossedLast.fill(-1);
        }
        // The first free spot from here on, none further from the arrowhead than `within`.
        std::optional<Box> firstWithin(const Index& x, const Label& l, double within) {
            const auto nearest = std::min_element(passed.begin(), passed.end(), [](auto& a, auto& b) { return a.first < b.first; });
            if (nearest != passed.end() && nearest->first <= within) {
                const Box box = nearest->second;
                passed.erase(nearest);
                return box;
            }
            for (std::optional<Spot> s = past ? past : spots.next(); s; s = spots.next()) {
                past.reset();
                if (s->distance > within + reach) {
                    past = s;
                    break;
                }
                if (!x.fits(l, s->box, &crossedLast[static_cast<std::size_t>(2 * s->stream + s->ahead)]) || x.labels.overlapsAny(s->box))
                    continue;
                if (!x.fromNearestPoint || std::isinf(within)) return s->box;
                const double along = x.toArrow(l, s->box);
                if (along <= within) return s->box;
                passed.emplace_back(along, s->box);
            }
            return std::nullopt;
        }
    };
    // The first free spot in the order of their distance from `from` (the
    // route's end unless told), none further than `within`.
    std::optional<Box> firstFree(const Label& l, std::optional<double> from = std::nullopt,
                                 double within = std::numeric_limits<double>::infinity()) const {
        return FreeSpots(*this, l, from).firstWithin(*this, l, within);
    }
    // How far from its arrowhead the label lies in the box.
    double toArrow(const Label& l, const Box& box) const {
        return fromNearestPoint ? toArrowFromNearestPoint(l.drawn, box) : toArrowFromMiddle(l.route, box);
    }
    // The kind of spot the box is for the label.
    Grade gradeOf(const Label& l, const Box& box) const {
        if (otherLineAt(l, box, OtherLines::Avoid)) return kAnywhere;
        const bool clear = !otherLineAt(l, box, OtherLines::KeepClear);
        const double along = toArrow(l, box);
        if (clear && along <= kNearArrowWhenClear) return kClearNearArrow;
        if (clear && along <= kCloseByWhenClear) return kClearCloseBy;
        if (!clear && along <= kNearArrow) return kUncrossedNearArrow;
        return clear ? kClearFurther : kUncrossedFurther;
    }
    // The first free spot of the best kind better than `than`, among those
    // whose rule for other lines is no looser than the one set. A label clear
    // of other lines keeps clear: nearer the arrowhead beside another line
    // reads no better.
    std::optional<Box> bestFree(const Label& l, Grade than = kAnywhere) {
        const OtherLines rule = otherLines;
        // The kinds of one rule for other lines take the same walk further:
        // the spots a nearer kind passed were no fit, and nothing has moved since.
        std::optional<FreeSpots> keepingClear, avoiding;
        std::optional<Box> box;
        for (int g = 0; g < than && !box; ++g) {
            if ((rule == OtherLines::KeepClear || than == kClearFurther) && kGradeRules[g].lines != OtherLines::KeepClear) continue;
            otherLines = kGradeRules[g].lines;
            std::optional<FreeSpots>& walk = otherLines == OtherLines::KeepClear ? keepingClear : avoiding;
            if (!walk) walk.emplace(*this, l, std::nullopt);
            box = walk->firstWithin(*this, l, kGradeRules[g].within);
        }
        otherLines = rule;
        return box;
    }
};

LabelPlacer::LabelPlacer(const std::vector<Box>& obstacles) : taken_(std::make_unique<Index>()) {
    for (const Box& b : obstacles) taken_->shapes.add(grown(b, kApart));
}

LabelPlacer::~LabelPlacer() = default;

std::optional<Box> LabelPlacer::place(int key, const std::vector<Point>& route, LabelSize size, const std::vector<Point>* drawn) {
    if (size.width <= 0 || size.height <= 0 || route.size() < 2) return std::nullopt;
    Index::Label& l = taken_->byKey[key];
    if (l.id >= 0) taken_->drop(key);
    l.key = key;
    l.route = route;
    l.drawn = drawn ? *drawn : route;
    l.size = size;
    const std::optional<Box> box = taken_->otherLines == OtherLines::Allow ? taken_->firstFree(l) : taken_->bestFree(l);
    if (box) taken_->take(key, *box);
    return box;
}
std::optional<Box> LabelPlacer::placeByMoving(int key, const std::vector<Point>& route, LabelSize size,
                                               const std::vector<Point>* drawn) {
    if (size.width <= 0 || size.height <= 0 || route.size() < 2) return std::nullopt;
    if (auto box = place(key, route, size, drawn)) return box;
    Index& x = *taken_;
    const Index::Label l = x.byKey[key];
    int tries = 0;
    SpotsBeside spots(l.route, l.size);
    while (const std::optional<Spot> next = spots.next()) {
        const Spot& s = *next;
        if (!x.fits(l, s.box)) continue;
        const std::vector<int> ids = x.labels.overlapping(s.box, kMostMoved + 1);
        if (ids.size() > kMostMoved) continue;
        if (++tries > kMostTries) break;
        // Take the spot, then find each label that was there another one; undo when one finds none.
        std::vector<std::pair<int, Box>> moved;
        for (int id : ids) {
            const int other = x.keyOfId.at(id);
            moved.emplace_back(other, x.byKey[other].box);
            x.drop(other);
        }
        x.take(key, s.box);
        std::size_t settled = 0;
        for (; settled < moved.size(); ++settled) {
            const auto box = x.firstFree(x.byKey[moved[settled].first]);
            if (!box) break;
            x.take(moved[settled].first, *box);
        }
        if (settled == moved.size()) return s.box;
        for (std::size_t k = 0; k < settled; ++k) x.drop(moved[k].first);
        x.drop(key);
        for (const auto& [other, box] : moved) x.take(other, box);
    }
    return std::nullopt;
}

Box LabelPlacer::placeAnyway(int key, const std::vector<Point>& route, LabelSize size) {
    Index& x = *taken_;
    Index::Label& l = x.byKey[key];
    if (l.id >= 0) x.drop(key);
    l.key = key;
    l.route = l.drawn = route;
    l.size = size;
    // Beside the line and off the shapes over as few labels as it can, whatever lines run there.
    SpotsBeside spots(route, size);
    const OtherLines rule = x.otherLines;
    x.otherLines = OtherLines::Allow;
    std::optional<Box> best, first;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    while (const std::optional<Spot> s = spots.next()) {
        if (!first) first = s->box;
        if (!x.fits(l, s->box)) continue;
        const std::size_t over = x.labels.overlapping(s->box, fewest).size();
        if (over >= fewest) continue;
        fewest = over;
        best = s->box;
    }
    x.otherLines = rule;
    const Box box = best ? *best : first ? *first : Box::around(route.front(), size.width, size.height);
    x.take(key, box);
    return box;
}

void LabelPlacer::placeAt(int key, const std::vector<Point>& route, const Box& box, const std::vector<Point>* drawn) {
    Index::Label& l = taken_->byKey[key];
    if (l.id >= 0) taken_->drop(key);
    l.key = key;
    l.route = route;
    l.drawn = drawn ? *drawn : route;
    l.size = {box.width(), box.height()};
    taken_->take(key, box);
}

void LabelPlacer::keepOffLeaders(const std::vector<Leader>& leaders) {
    for (const Leader& l : leaders) {
        taken_->leaders.push_back(l);
        taken_->leaderReach.add(grown({std::min(l.from.x, l.to.x), std::min(l.from.y, l.to.y), std::max(l.from.x, l.to.x),
                                       std::max(l.from.y, l.to.y)},
                                      kApart));
    }
}

std::optional<Box> LabelPlacer::boxOf(int key) const {
    auto it = taken_->byKey.find(key);
    if (it == taken_->byKey.end() || it->second.id < 0) return std::nullopt;
    return it->second.box;
}

void LabelPlacer::setLine(int key, const std::vector<Point>& drawn) { taken_->lines.set(key, drawn); }

void LabelPlacer::setOtherLines(OtherLines lines) { taken_->otherLines = lines; }

void LabelPlacer::setLinesAllFound(bool found) { taken_->linesAllFound = found; }

void LabelPlacer::setDistanceFromNearestPoint(bool nearest) { taken_->fromNearestPoint = nearest; }

bool LabelPlacer::crossedByOtherLine(int key, const Box& box) const { return taken_->lines.crosses(key, box); }

std::vector<int> LabelPlacer::labelsNear(int key, const std::vector<Point>& line) const {
    const Index& x = *taken_;
    std::vector<int> keys;
    for (std::size_t k = 1; k < line.size(); ++k)
        for (int id : x.labels.along(line[k - 1], line[k], kClearOfOthers)) {
            const int other = x.keyOfId.at(id);
            if (other != key && std::find(keys.begin(), keys.end(), other) == keys.end() &&
                throughInside(line[k - 1], line[k], grown(x.byKey.at(other).box, kClearOfOthers - kInside)))
                keys.push_back(other);
        }
    return keys;
}

bool LabelPlacer::moveToBetterSpot(int key) {
    Index& x = *taken_;
    auto it = x.byKey.find(key);
    if (it == x.byKey.end() || it->second.id < 0) return false;
    const Box was = it->second.box;
    const Grade now = x.leaderAcross(was) ? kAnywhere : x.gradeOf(it->second, was);
    if (now == kClearNearArrow) return false;
    x.drop(key);
    const OtherLines rule = x.otherLines;
    x.otherLines = OtherLines::Avoid;
    std::optional<Box> box = x.bestFree(it->second, now);
    if (!box && (now == kClearFurther || now == kUncrossedFurther)) {
        // No better kind of spot: the same kind nearer the arrowhead, by enough to be worth the move.
        const double within = std::min(x.toArrow(it->second, was) - kWorthMoving, kFarthestSpot);
        x.otherLines = kGradeRules[now].lines;
        if (within > 0) box = x.firstFree(it->second, std::nullopt, within);
    }
    x.otherLines = rule;
    x.take(key, box ? *box : was);
    return box.has_value();
}

bool LabelPlacer::moveToClearSpotMakingRoom(int key) {
    Index& x = *taken_;
    auto it = x.byKey.find(key);
    if (it == x.byKey.end() || it->second.id < 0) return false;
    const Index::Label l = it->second;
    if (x.gradeOf(l, l.box) <= kClearCloseBy) return false;
    const OtherLines rule = x.otherLines;
    x.drop(key);
    int tries = 0;
    bool moved = false;
    SpotsBeside spots(l.route, l.size);
    while (const std::optional<Spot> next = spots.next()) {
        const Spot& s = *next;
        // A shift along the line counts as that much further: look a little
        // past the arrowhead's reach, and where distances are measured to the
        // box's nearest point, a label's length further.
        if (s.distance > kNearArrowWhenClear + 1.0 + (x.fromNearestPoint ? std::max(l.size.width, l.size.height) : 0.0)) break;
        x.otherLines = OtherLines::KeepClear;
        if (!x.fits(l, s.box) || x.toArrow(l, s.box) > kNearArrowWhenClear) continue;
        const std::vector<int> ids = x.labels.overlapping(s.box, kMostMoved + 1);
        if (ids.size() > kMostMoved) continue;
        if (++tries > kMostTries) break;
        // Each label there gives up its spot, and settles again no worse off; undo when one cannot.
        std::vector<std::tuple<int, Box, Grade>> there;
        for (int id : ids) {
            const int other = x.keyOfId.at(id);
            const Index::Label& o = x.byKey.at(other);
            there.emplace_back(other, o.box, x.gradeOf(o, o.box));
        }
        for (const auto& [other, box, grade] : there) x.drop(other);
        x.take(key, s.box);
        std::size_t settled = 0;
        for (; settled < there.size(); ++settled) {
            const auto& [other, box, grade] = there[settled];
            // A label clear of other lines stays clear.
            const bool clear = kGradeRules[std::min<int>(grade, kUncrossedFurther)].lines == OtherLines::KeepClear;
            std::optional<Box> again;
            for (int g = 0; g <= std::min<int>(grade, kUncrossedFurther) && !again; ++g) {
                if (clear && kGradeRules[g].lines != OtherLines::KeepClear) continue;
                x.otherLines = kGradeRules[g].lines;
                again = x.firstFree(x.byKey.at(other), std::nullopt, kGradeRules[g].within);
            }
            if (!again) break;
            x.take(other, *again);
        }
        if (settled == there.size()) {
            moved = true;
            break;
        }
        for (std::size_t k = 0; k < settled; ++k) x.drop(std::get<0>(there[k]));
        x.drop(key);
        for (const auto& [other, box, grade] : there) x.take(other, box);
    }
    x.otherLines = rule;
    if (!moved) x.take(key, l.box);
    return moved;
}

std::vector<std::optional<Box>> placeLabels(const std::vector<Box>& obstacles, const std::vector<std::vector<Point>>& routes,
                                            const std::vector<LabelSize>& sizes) {
    LabelPlacer placer(obstacles);
    for (std::size_t k = 0; k < routes.size(); ++k) placer.setLine(static_cast<int>(k), routes[k]);
    std::vector<std::optional<Box>> labels(routes.size());
    for (std::size_t k = 0; k < routes.size(); ++k) {
        if (sizes[k].width <= 0 || sizes[k].height <= 0 || routes[k].size() < 2) continue;
        const int key = static_cast<int>(k);
        placer.setOtherLines(OtherLines::Avoid);
        if (placer.placeByMoving(key, routes[k], sizes[k])) continue;
        placer.setOtherLines(OtherLines::Allow);
        if (!placer.placeByMoving(key, routes[k], sizes[k])) placer.placeAnyway(key, routes[k], sizes[k]);
    }
    // Labels that made room moved others: read where each ended up.
    for (std::size_t k = 0; k < routes.size(); ++k) labels[k] = placer.boxOf(static_cast<int>(k));
    return labels;
}

void moveLabelsTowardTheirArrows(const std::vector<Box>& obstacles, const std::vector<std::vector<Point>>& routes,
                             const std::vector<std::vector<Point>>& drawn, std::vector<std::optional<Box>>& labels,
                             const std::vector<Leader>& leaders) {
    LabelPlacer placer(obstacles);
    placer.setDistanceFromNearestPoint(true);
    placer.keepOffLeaders(leaders);
    for (std::size_t k = 0; k < drawn.size(); ++k) placer.setLine(static_cast<int>(k), drawn[k]);
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (labels[k]) placer.placeAt(static_cast<int>(k), routes[k], *labels[k], &drawn[k]);
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (labels[k]) placer.moveToBetterSpot(static_cast<int>(k));
    // A name still away from its arrowhead takes a clear spot there from
    // names that find others no worse.
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (labels[k]) placer.moveToClearSpotMakingRoom(static_cast<int>(k));
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (labels[k]) labels[k] = placer.boxOf(static_cast<int>(k));
}

}  // namespace qm::draw
