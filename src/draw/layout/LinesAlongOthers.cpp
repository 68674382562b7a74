#include "draw/layout/LinesAlongOthers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace qm::draw {

namespace {

constexpr double kBucket = 1.0;  // inches per bucket of the segment index

struct Piece {
    std::size_t path;
    Point a, b;
};

struct Stretch {
    double length = 0;
    Point middle;
};

// How much of `t` lies on `s`'s line: both its ends no further than `within`
// from that line, measured along `s` where the two overlap.
Stretch commonStretch(const Piece& s, const Piece& t, double within) {
    const double length = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    if (length < 1e-9 || std::hypot(t.b.x - t.a.x, t.b.y - t.a.y) < 1e-9) return {};
    const double ux = (s.b.x - s.a.x) / length, uy = (s.b.y - s.a.y) / length;
    for (Point p : {t.a, t.b})
        if (std::abs((p.x - s.a.x) * uy - (p.y - s.a.y) * ux) > within) return {};
    const double ta = (t.a.x - s.a.x) * ux + (t.a.y - s.a.y) * uy, tb = (t.b.x - s.a.x) * ux + (t.b.y - s.a.y) * uy;
    const double lo = std::max(0.0, std::min(ta, tb)), hi = std::min(length, std::max(ta, tb));
    if (hi <= lo) return {};
    return {hi - lo, {s.a.x + ux * (lo + hi) / 2, s.a.y + uy * (lo + hi) / 2}};
}

// Whether the two segments' boxes, grown by `within`, do not meet: then they share nothing.
bool apart(const Piece& s, const Piece& t, double within) {
    return std::max(s.a.x, s.b.x) + within < std::min(t.a.x, t.b.x) || std::max(t.a.x, t.b.x) + within < std::min(s.a.x, s.b.x) ||
           std::max(s.a.y, s.b.y) + within < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) + within < std::min(s.a.y, s.b.y);
}

}  // namespace

std::vector<std::vector<Point>> placesAlongOthers(const std::vector<std::vector<Point>>& paths, double within, double atLeast) {
    std::vector<Piece> pieces;
    std::unordered_map<long long, std::vector<std::size_t>> buckets;
    auto bucket = [](double v) { return static_cast<long long>(std::floor(v / kBucket)); };
    for (std::size_t p = 0; p < paths.size(); ++p)
        for (std::size_t k = 1; k < paths[p].size(); ++k) {
            const Piece piece{p, paths[p][k - 1], paths[p][k]};
            for (long long x = bucket(std::min(piece.a.x, piece.b.x) - within); x <= bucket(std::max(piece.a.x, piece.b.x) + within); ++x)
                for (long long y = bucket(std::min(piece.a.y, piece.b.y) - within); y <= bucket(std::max(piece.a.y, piece.b.y) + within); ++y)
                    buckets[(x << 32) ^ (y & 0xffffffff)].push_back(pieces.size());
            pieces.push_back(piece);
        }
    // Common stretches by pair of paths, each with its middle.
    struct Common {
        double length = 0;
        std::vector<Point> middles;
    };
    std::map<std::pair<std::size_t, std::size_t>, Common> common;
    std::set<std::pair<std::size_t, std::size_t>> seen;  // pairs of pieces met in more than one bucket
    for (const auto& [key, ids] : buckets)
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (std::size_t j = i + 1; j < ids.size(); ++j) {
                const Piece &s = pieces[ids[i]], &t = pieces[ids[j]];
                if (s.path == t.path || apart(s, t, within)) continue;
                const Stretch one = commonStretch(s, t, within), other = commonStretch(t, s, within);
                const Stretch& shared = one.length >= other.length ? one : other;
                if (shared.length <= 0 || !seen.insert(std::minmax(ids[i], ids[j])).second) continue;
                Common& c = common[std::minmax(s.path, t.path)];
                c.length += shared.length;
                c.middles.push_back(shared.middle);
            }
    std::vector<std::vector<Point>> along(paths.size());
    for (const auto& [pair, c] : common) {
        if (c.length < atLeast) continue;
        for (std::size_t path : {pair.first, pair.second}) along[path].insert(along[path].end(), c.middles.begin(), c.middles.end());
    }
    return along;
}

}  // namespace qm::draw
