#include "draw/layout/LinesAlongOthers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace qm::draw {

namespace {

constexpr double kBucket = 1.0;  // inches per bucket of the segment index

// A segment of a path, with what every comparison asks of it worked out once.
struct Piece {
    std::size_t path;
    Point a, b;
    double length;   // 0 for a piece too short to lie along anything
    double ux, uy;   // its direction, of length 1
};

struct Stretch {
    double length = 0;
    Point middle;
};

// How much of `t` lies on `s`'s line: both its ends no further than `within`
// from that line, measured along `s` where the two overlap.
Stretch commonStretch(const Piece& s, const Piece& t, double within) {
    const double length = s.length, ux = s.ux, uy = s.uy;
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

long long bucketOf(double v) { return static_cast<long long>(std::floor(v / kBucket)); }

// Whether the two pieces, filed in every bucket their box grown by `within` meets, share more than one.
bool meetInSeveralBuckets(const Piece& s, const Piece& t, double within) {
    auto several = [within](double s0, double s1, double t0, double t1) {
        return bucketOf(std::max(std::min(s0, s1), std::min(t0, t1)) - within) <
               bucketOf(std::min(std::max(s0, s1), std::max(t0, t1)) + within);
    };
    return several(s.a.x, s.b.x, t.a.x, t.b.x) || several(s.a.y, s.b.y, t.a.y, t.b.y);
}

}  // namespace

std::vector<std::vector<Point>> placesAlongOthers(const std::vector<std::vector<Point>>& paths, double within, double atLeast) {
    std::vector<Piece> pieces;
    std::size_t count = 0;
    for (const std::vector<Point>& path : paths) count += path.empty() ? 0 : path.size() - 1;
    pieces.reserve(count);
    std::unordered_map<long long, std::vector<std::uint32_t>> buckets;
    for (std::size_t p = 0; p < paths.size(); ++p)
        for (std::size_t k = 1; k < paths[p].size(); ++k) {
            const Point a = paths[p][k - 1], b = paths[p][k];
            Piece piece{p, a, b, std::hypot(b.x - a.x, b.y - a.y), 0, 0};
            if (piece.length < 1e-9) piece.length = 0;
            else {
                piece.ux = (b.x - a.x) / piece.length;
                piece.uy = (b.y - a.y) / piece.length;
            }
            for (long long x = bucketOf(std::min(a.x, b.x) - within); x <= bucketOf(std::max(a.x, b.x) + within); ++x)
                for (long long y = bucketOf(std::min(a.y, b.y) - within); y <= bucketOf(std::max(a.y, b.y) + within); ++y)
                    buckets[(x << 32) ^ (y & 0xffffffff)].push_back(static_cast<std::uint32_t>(pieces.size()));
            pieces.push_back(piece);
        }
    // Common stretches by pair of paths, each with its middle.
    struct Common {
        double length = 0;
        std::vector<Point> middles;
    };
    std::map<std::pair<std::size_t, std::size_t>, Common> common;
    std::unordered_set<std::uint64_t> seen;  // pairs of pieces met in more than one bucket, counted in the first
    for (const auto& [key, ids] : buckets)
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Piece& s = pieces[ids[i]];
            if (s.length == 0) continue;
            for (std::size_t j = i + 1; j < ids.size(); ++j) {
                const Piece& t = pieces[ids[j]];
                if (s.path == t.path || t.length == 0 || apart(s, t, within)) continue;
                const Stretch one = commonStretch(s, t, within), other = commonStretch(t, s, within);
                const Stretch& shared = one.length >= other.length ? one : other;
                if (shared.length <= 0) continue;
                const std::uint64_t pair = static_cast<std::uint64_t>(ids[i]) << 32 | ids[j];  // ids rise within a bucket
                if (meetInSeveralBuckets(s, t, within) && !seen.insert(pair).second) continue;
                Common& c = common[std::minmax(s.path, t.path)];
                c.length += shared.length;
                c.middles.push_back(shared.middle);
            }
        }
    std::vector<std::vector<Point>> along(paths.size());
    for (const auto& [pair, c] : common) {
        if (c.length < atLeast) continue;
        for (std::size_t path : {pair.first, pair.second}) along[path].insert(along[path].end(), c.middles.begin(), c.middles.end());
    }
    return along;
}

}  // namespace qm::draw
