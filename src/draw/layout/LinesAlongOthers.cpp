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
    double left, right, bottom, top;
    long long firstColumn, lastColumn, firstRow, lastRow;  // the buckets it is filed in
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
    return s.right + within < t.left || t.right + within < s.left || s.top + within < t.bottom || t.top + within < s.bottom;
}

// Whether the two pieces are filed together in more than one bucket.
bool meetInSeveralBuckets(const Piece& s, const Piece& t) {
    return std::max(s.firstColumn, t.firstColumn) < std::min(s.lastColumn, t.lastColumn) ||
           std::max(s.firstRow, t.firstRow) < std::min(s.lastRow, t.lastRow);
}

}  // namespace

std::vector<std::vector<Point>> placesAlongOthers(const std::vector<std::vector<Point>>& paths, double within, double atLeast) {
    std::vector<Piece> pieces;
    std::unordered_map<long long, std::vector<std::size_t>> buckets;
    auto bucket = [](double v) { return static_cast<long long>(std::floor(v / kBucket)); };
    for (std::size_t p = 0; p < paths.size(); ++p)
        for (std::size_t k = 1; k < paths[p].size(); ++k) {
            const Point a = paths[p][k - 1], b = paths[p][k];
            Piece piece{p, a, b, std::hypot(b.x - a.x, b.y - a.y), 0, 0,
                        std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), 0, 0, 0, 0};
            if (piece.length < 1e-9) piece.length = 0;
            else {
                piece.ux = (b.x - a.x) / piece.length;
                piece.uy = (b.y - a.y) / piece.length;
            }
            piece.firstColumn = bucket(piece.left - within);
            piece.lastColumn = bucket(piece.right + within);
            piece.firstRow = bucket(piece.bottom - within);
            piece.lastRow = bucket(piece.top + within);
            for (long long x = piece.firstColumn; x <= piece.lastColumn; ++x)
                for (long long y = piece.firstRow; y <= piece.lastRow; ++y)
                    buckets[(x << 32) ^ (y & 0xffffffff)].push_back(pieces.size());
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
                const bool several = meetInSeveralBuckets(s, t);
                const std::uint64_t pair = static_cast<std::uint64_t>(ids[i]) << 32 | ids[j];  // ids rise within a bucket
                if (several && seen.contains(pair)) continue;
                const Stretch one = commonStretch(s, t, within), other = commonStretch(t, s, within);
                const Stretch& shared = one.length >= other.length ? one : other;
                if (shared.length <= 0) continue;
                if (several) seen.insert(pair);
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
