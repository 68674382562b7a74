#include "draw/layout/LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace qm::draw {

namespace {

constexpr double kGap = 0.03;     // between a label and its own line
constexpr double kApart = 0.02;   // kept between a label and any other box
constexpr double kReach = 0.08;   // the most a label may keep from its line
constexpr double kStep = 0.1;     // the slide along a segment
constexpr double kBucket = 1.0;   // inches per bucket of the box index
constexpr std::size_t kMostMoved = 3;  // labels moved to make room for one
constexpr int kMostTries = 60;         // spots tried for a label that makes room

// Boxes by the square buckets they meet, for finding those near a spot; a
// box can be taken out again.
class BoxIndex {
public:
    int add(const Box& box) {
        const int id = static_cast<int>(boxes_.size());
        boxes_.push_back(box);
        alive_.push_back(true);
        forBuckets(box, [&](long long key) { buckets_[key].push_back(id); });
        return id;
    }
    void remove(int id) { alive_[id] = false; }
    // The boxes that overlap `box`, each once.
    std::vector<int> overlapping(const Box& box, std::size_t atMost = std::numeric_limits<std::size_t>::max()) const {
        std::vector<int> found;
        forBuckets(box, [&](long long key) {
            if (found.size() >= atMost) return;
            auto it = buckets_.find(key);
            if (it == buckets_.end()) return;
            for (int id : it->second)
                if (alive_[id] && boxes_[id].overlaps(box) && std::find(found.begin(), found.end(), id) == found.end()) {
                    found.push_back(id);
                    if (found.size() >= atMost) return;
                }
        });
        return found;
    }
    bool overlapsAny(const Box& box) const { return !overlapping(box, 1).empty(); }

private:
    template <typename Visit>
    static void forBuckets(const Box& b, Visit visit) {
        auto at = [](double v) { return static_cast<long long>(std::floor(v / kBucket)); };
        for (long long x = at(b.left); x <= at(b.right); ++x)
            for (long long y = at(b.bottom); y <= at(b.top); ++y) visit((x << 32) ^ (y & 0xffffffff));
    }
    std::vector<Box> boxes_;
    std::vector<bool> alive_;
    std::unordered_map<long long, std::vector<int>> buckets_;
};

// Straight pieces of connector lines by the square buckets they pass, for
// finding those that run through a spot; a connector's pieces can be replaced.
class LineIndex {
public:
    void set(int key, const std::vector<Point>& line) {
        for (int id : byKey_[key]) alive_[id] = false;
        byKey_[key].clear();
        for (std::size_t k = 1; k < line.size(); ++k) {
            const int id = static_cast<int>(pieces_.size());
            pieces_.push_back({line[k - 1], line[k], key});
            alive_.push_back(true);
            byKey_[key].push_back(id);
            const Point a = line[k - 1], b = line[k];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const int steps = std::max(1, static_cast<int>(std::ceil(length / (kBucket / 2))));
            long long last = std::numeric_limits<long long>::min();
            for (int s = 0; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                const long long bucket = keyOf(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
                if (bucket == last) continue;
                last = bucket;
                auto& list = buckets_[bucket];
                if (list.empty() || list.back() != id) list.push_back(id);
            }
        }
    }
    // Whether a piece of a line other than `key`'s passes through the box's inside.
    bool crosses(int key, const Box& box) const { return !through(key, box, 1).empty(); }
    // The keys of the lines other than `key`'s that pass through the box's inside, at most `atMost`.
    std::vector<int> through(int key, const Box& box, std::size_t atMost = std::numeric_limits<std::size_t>::max()) const {
        std::vector<int> found;
        const Box inner{box.left + kInside, box.bottom + kInside, box.right - kInside, box.top - kInside};
        const long long x0 = cell(box.left) - 1, x1 = cell(box.right) + 1, y0 = cell(box.bottom) - 1, y1 = cell(box.top) + 1;
        for (long long x = x0; x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y) {
                auto it = buckets_.find((x << 32) ^ (y & 0xffffffff));
                if (it == buckets_.end()) continue;
                for (int id : it->second) {
                    const int other = pieces_[id].key;
                    if (!alive_[id] || other == key || std::find(found.begin(), found.end(), other) != found.end()) continue;
                    if (!throughInside(pieces_[id].a, pieces_[id].b, inner)) continue;
                    found.push_back(other);
                    if (found.size() >= atMost) return found;
                }
            }
        return found;
    }

private:
    static constexpr double kInside = 0.005;  // a line that only grazes the box does not cross it
    struct Piece {
        Point a, b;
        int key;
    };
    static long long cell(double v) { return static_cast<long long>(std::floor(v / kBucket)); }
    static long long keyOf(double x, double y) { return (cell(x) << 32) ^ (cell(y) & 0xffffffff); }
    // Liang-Barsky clipping of the piece against the box.
    static bool throughInside(Point a, Point b, const Box& box) {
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
        return (t1 - t0) * std::hypot(dx, dy) > 1e-6;
    }
    std::vector<Piece> pieces_;
    std::vector<bool> alive_;
    std::unordered_map<int, std::vector<int>> byKey_;
    std::unordered_map<long long, std::vector<int>> buckets_;
};

Box grown(const Box& b, double by) { return {b.left - by, b.bottom - by, b.right + by, b.top + by}; }

double squaredPointSegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    const double ex = p.x - a.x - t * dx, ey = p.y - a.y - t * dy;
    return ex * ex + ey * ey;
}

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

struct Spot {
    double distance;  // from the route's middle, along the route
    Box box;
};

// Every spot beside the route, nearest its middle first, made one at a time:
// most labels take one of the first few, while a long route has tens of
// thousands. A place along the route gives ten spots: the box centred on it
// and shifted half and nine tenths of its extent either way along the line,
// each on both sides; a shift counts as that much further from the middle.
class SpotsBeside {
public:
    SpotsBeside(const std::vector<Point>& route, LabelSize size) : size_(size) {
        double total = 0;
        for (std::size_t k = 1; k < route.size(); ++k)
            total += std::hypot(route[k].x - route[k - 1].x, route[k].y - route[k - 1].y);
        double start = 0;
        for (std::size_t k = 1; k < route.size(); ++k) {
            const Point a = route[k - 1], b = route[k];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length < 1e-9) continue;
            Segment seg;
            seg.ux = (b.x - a.x) / length;
            seg.uy = (b.y - a.y) / length;
            seg.nx = -seg.uy;
            seg.ny = seg.ux;
            // How far the box's centre sits from the line when its nearest corner or side
            // touches it, and how far the box reaches along the line.
            seg.reach = kGap + std::abs(seg.nx) * size.width / 2 + std::abs(seg.ny) * size.height / 2;
            seg.extent = std::abs(seg.ux) * size.width / 2 + std::abs(seg.uy) * size.height / 2;
            segments_.push_back(seg);
            for (double t = 0; t <= length + 1e-9; t += kStep)
                places_.push_back({std::abs(start + t - total / 2), {a.x + seg.ux * t, a.y + seg.uy * t},
                                   static_cast<int>(segments_.size() - 1)});
            start += length;
        }
        byDistance_.resize(places_.size());
        for (std::size_t i = 0; i < places_.size(); ++i) byDistance_[i] = static_cast<int>(i);
        std::sort(byDistance_.begin(), byDistance_.end(), [&](int p, int q) {
            return places_[p].fromMiddle != places_[q].fromMiddle ? places_[p].fromMiddle < places_[q].fromMiddle : p < q;
        });
        if (!places_.empty())
            for (int stream = 0; stream < kStreams; ++stream) push(stream, 0);
    }

    std::optional<Spot> next() {
        if (heads_.empty()) return std::nullopt;
        std::pop_heap(heads_.begin(), heads_.end(), later);
        const Head head = heads_.back();
        heads_.pop_back();
        if (head.rank + 1 < byDistance_.size()) push(head.stream, head.rank + 1);
        const Place& place = places_[byDistance_[head.rank]];
        const Segment& seg = segments_[place.segment];
        const double shift = kShifts[head.stream / 2];
        const int side = head.stream % 2 == 0 ? 1 : -1;
        const Point c{place.at.x + side * seg.nx * seg.reach + seg.ux * shift * seg.extent,
                      place.at.y + side * seg.ny * seg.reach + seg.uy * shift * seg.extent};
        return Spot{head.distance, Box::around(c, size_.width, size_.height)};
    }

private:
    static constexpr int kStreams = 10;  // five shifts, two sides
    static constexpr double kShifts[5] = {0.0, 0.5, -0.5, 0.9, -0.9};
    struct Segment {
        double ux, uy, nx, ny, reach, extent;
    };
    struct Place {
        double fromMiddle;  // along the route
        Point at;
        int segment;
    };
    // The next spot of one stream (a shift and a side): its place's rank in
    // distance order; ties go to the spot that comes first along the route.
    struct Head {
        double distance;
        long long order;
        std::size_t rank;
        int stream;
    };
    static bool later(const Head& a, const Head& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order > b.order;
    }
    void push(int stream, std::size_t rank) {
        const int place = byDistance_[rank];
        heads_.push_back({places_[place].fromMiddle + std::abs(kShifts[stream / 2]),
                          static_cast<long long>(place) * kStreams + stream, rank, stream});
        std::push_heap(heads_.begin(), heads_.end(), later);
    }

    LabelSize size_;
    std::vector<Segment> segments_;
    std::vector<Place> places_;
    std::vector<int> byDistance_;
    std::vector<Head> heads_;
};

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
    OtherLines otherLines = OtherLines::Allow;
    std::unordered_map<int, Label> byKey;
    std::unordered_map<int, int> keyOfId;

    bool fits(const Label& l, const Box& spot) const {
        return !shapes.overlapsAny(spot) && nearRoute(spot, l.drawn, kReach) &&
               (otherLines == OtherLines::Allow || !lines.crosses(l.key, spot));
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
    std::optional<Box> firstFree(const Label& l) const {
        SpotsBeside spots(l.route, l.size);
        while (const std::optional<Spot> s = spots.next())
            if (!labels.overlapsAny(s->box) && fits(l, s->box)) return s->box;
        return std::nullopt;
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
    const std::optional<Box> box = taken_->firstFree(l);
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

std::optional<Box> LabelPlacer::boxOf(int key) const {
    auto it = taken_->byKey.find(key);
    if (it == taken_->byKey.end() || it->second.id < 0) return std::nullopt;
    return it->second.box;
}

void LabelPlacer::setLine(int key, const std::vector<Point>& drawn) { taken_->lines.set(key, drawn); }

void LabelPlacer::setOtherLines(OtherLines lines) { taken_->otherLines = lines; }

bool LabelPlacer::crossedByOtherLine(int key, const Box& box) const { return taken_->lines.crosses(key, box); }

bool LabelPlacer::moveOffOtherLines(int key) {
    Index& x = *taken_;
    auto it = x.byKey.find(key);
    if (it == x.byKey.end() || it->second.id < 0 || !x.lines.crosses(key, it->second.box)) return false;
    const Box was = it->second.box;
    const OtherLines rule = x.otherLines;
    x.otherLines = OtherLines::Avoid;
    x.drop(key);
    const std::optional<Box> box = x.firstFree(it->second);
    x.otherLines = rule;
    x.take(key, box ? *box : was);
    return box.has_value();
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

void moveLabelsOffOtherLines(const std::vector<Box>& obstacles, const std::vector<std::vector<Point>>& routes,
                             const std::vector<std::vector<Point>>& drawn, std::vector<std::optional<Box>>& labels) {
    LabelPlacer placer(obstacles);
    for (std::size_t k = 0; k < drawn.size(); ++k) placer.setLine(static_cast<int>(k), drawn[k]);
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (labels[k]) placer.placeAt(static_cast<int>(k), routes[k], *labels[k], &drawn[k]);
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (labels[k] && placer.moveOffOtherLines(static_cast<int>(k))) labels[k] = placer.boxOf(static_cast<int>(k));
}

}  // namespace qm::draw
