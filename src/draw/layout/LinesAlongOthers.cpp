#include "draw/layout/LinesAlongOthers.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace qm::draw {

namespace {

constexpr double kCell = 1.0;          // inches per cell of the piece index, on pages up to kMostCells inches
constexpr double kMostCells = 1024;    // across and up: larger pages have larger cells
constexpr double kFilingSlack = 1e-6;  // so that rounding never leaves a piece out of a cell it nears

struct Stretch {
    double length = 0;
    Point middle;
};

}  // namespace

PathsAlongOthers::PathsAlongOthers(const std::vector<std::vector<Point>>& paths, std::vector<AlongMeasure> measures,
                                   LayoutWatch watch)
    : measures_(std::move(measures)), watch_(std::move(watch)), pieces_(paths.size()), versions_(paths.size()), common_(measures_.size()),
      isChanged_(paths.size(), true) {
    for (const AlongMeasure& m : measures_) reach_ = std::max(reach_, m.within);
    Point low{0, 0}, high{0, 0};
    bool first = true;
    for (const std::vector<Point>& path : paths)
        for (Point p : path) {
            low = first ? p : Point{std::min(low.x, p.x), std::min(low.y, p.y)};
            high = first ? p : Point{std::max(high.x, p.x), std::max(high.y, p.y)};
            first = false;
        }
    cell_ = std::max(kCell, std::max(high.x - low.x, high.y - low.y) / kMostCells);
    origin_ = {low.x - 2 * cell_, low.y - 2 * cell_};
    columns_ = static_cast<std::int32_t>(std::floor((high.x - low.x) / cell_)) + 4;
    rows_ = static_cast<std::int32_t>(std::floor((high.y - low.y) / cell_)) + 4;
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    // Each cell gets the room for its pieces at once: grown piece by piece,
    // the lists of the largest pages would be copied over and over.
    {
        std::vector<std::uint32_t> filedIn(cells_.size());
        for (const std::vector<Point>& path : paths)
            for (std::size_t i = 1; i < path.size(); ++i)
                if (const Piece piece = pieceOf(path[i - 1], path[i], 0); piece.length > 0)
                    forEachCellNear(piece, [&](std::size_t cell) { ++filedIn[cell]; });
        for (std::size_t cell = 0; cell < cells_.size(); ++cell) cells_[cell].reserve(filedIn[cell]);
    }
    for (std::size_t k = 0; k < paths.size(); ++k) {
        watch_.checkStop();
        file(k, paths[k]);
        changed_.push_back(static_cast<std::uint32_t>(k));
    }
}

std::int32_t PathsAlongOthers::column(double x) const {
    return static_cast<std::int32_t>(std::clamp(std::floor((x - origin_.x) / cell_), 0.0, static_cast<double>(columns_ - 1)));
}

std::int32_t PathsAlongOthers::row(double y) const {
    return static_cast<std::int32_t>(std::clamp(std::floor((y - origin_.y) / cell_), 0.0, static_cast<double>(rows_ - 1)));
}

std::size_t PathsAlongOthers::cellAt(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
}

// Visits each cell that has a point within `reach_` of the piece: column by
// column, the cells beside the part of the piece over the column.
template <typename Visit>
void PathsAlongOthers::forEachCellNear(const Piece& piece, Visit visit) const {
    const double reach = reach_ + kFilingSlack;
    Point a = piece.a, b = piece.b;
    if (a.x > b.x) std::swap(a, b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const std::int32_t last = column(b.x + reach);
    for (std::int32_t x = column(a.x - reach); x <= last; ++x) {
        double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
        if (dx > 0) {
            // The edge columns hold all that lies beyond them.
            const double left = origin_.x + x * cell_;
            const double x0 = x == 0 ? a.x : std::max(a.x, left - reach), x1 = x == columns_ - 1 ? b.x : std::min(b.x, left + cell_ + reach);
            const double y0 = a.y + dy * (x0 - a.x) / dx, y1 = a.y + dy * (x1 - a.x) / dx;
            low = std::min(y0, y1);
            high = std::max(y0, y1);
        }
        const std::int32_t top = row(high + reach);
        for (std::int32_t y = row(low - reach); y <= top; ++y) visit(cellAt(x, y));
    }
}

void PathsAlongOthers::change(std::size_t path, const std::vector<Point>& points) {
    ++versions_[path];
    for (const Piece& piece : pieces_[path]) stale_ += piece.length > 0;
    file(path, points);
    if (!isChanged_[path]) {
        isChanged_[path] = true;
        changed_.push_back(static_cast<std::uint32_t>(path));
    }
}

PathsAlongOthers::Piece PathsAlongOthers::pieceOf(Point a, Point b, std::uint32_t path) {
    Piece piece{a, b, std::hypot(b.x - a.x, b.y - a.y), 0, 0, path};
    if (piece.length < 1e-9) piece.length = 0;
    else {
        piece.ux = (b.x - a.x) / piece.length;
        piece.uy = (b.y - a.y) / piece.length;
    }
    return piece;
}

void PathsAlongOthers::file(std::size_t path, const std::vector<Point>& points) {
    std::vector<Piece>& pieces = pieces_[path];
    pieces.clear();
    pieces.reserve(points.size());
    const Filed filed{static_cast<std::uint32_t>(path), 0, versions_[path]};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Piece piece = pieceOf(points[i - 1], points[i], filed.path);
        if (piece.length > 0) {
            forEachCellNear(piece, [&](std::size_t cell) { cells_[cell].push_back({filed.path, static_cast<std::uint32_t>(pieces.size()), filed.version}); });
            ++filed_;
        }
        pieces.push_back(piece);
    }
}

// Records where the two pieces, of different paths, share a stretch under
// each measure: on either's line with both of the other's ends, the longer
// of the two overlaps (the first piece's on a tie). A pair is recorded only
// in the cell of one of its middles, which both pieces are filed in.
void PathsAlongOthers::meet(const Piece& s, std::uint32_t sIndex, const Piece& t, std::uint32_t tIndex, std::size_t cell,
                            std::vector<std::vector<Meeting>>& met) const {
    // Whether the two pieces' boxes, grown by `within`, do not meet: then they share nothing.
    auto apart = [&](double within) {
        return std::max(s.a.x, s.b.x) + within < std::min(t.a.x, t.b.x) || std::max(t.a.x, t.b.x) + within < std::min(s.a.x, s.b.x) ||
               std::max(s.a.y, s.b.y) + within < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) + within < std::min(s.a.y, s.b.y);
    };
    if (apart(reach_)) return;
    // How far `q`'s ends lie off `p`'s line, and the stretch of `p` between them.
    auto off = [](const Piece& p, const Piece& q) {
        return std::max(std::abs((q.a.x - p.a.x) * p.uy - (q.a.y - p.a.y) * p.ux), std::abs((q.b.x - p.a.x) * p.uy - (q.b.y - p.a.y) * p.ux));
    };
    auto along = [](const Piece& p, const Piece& q) {
        const double qa = (q.a.x - p.a.x) * p.ux + (q.a.y - p.a.y) * p.uy, qb = (q.b.x - p.a.x) * p.ux + (q.b.y - p.a.y) * p.uy;
        const double lo = std::max(0.0, std::min(qa, qb)), hi = std::min(p.length, std::max(qa, qb));
        if (hi <= lo) return Stretch{};
        return Stretch{hi - lo, {p.a.x + p.ux * (lo + hi) / 2, p.a.y + p.uy * (lo + hi) / 2}};
    };
    const double offS = off(s, t), offT = off(t, s);
    if (offS > reach_ && offT > reach_) return;
    const Stretch onS = offS > reach_ ? Stretch{} : along(s, t), onT = offT > reach_ ? Stretch{} : along(t, s);
    const bool sCounts = onS.length > 0, tCounts = onT.length > 0;
    if (!sCounts && !tCounts) return;
    // A middle lies on one piece and within `reach_` of the other.
    const Point here = sCounts ? onS.middle : onT.middle;
    if (cellAt(column(here.x), row(here.y)) != cell) return;
    for (std::size_t m = 0; m < measures_.size(); ++m) {
        const double within = measures_[m].within;
        if (apart(within)) continue;
        const double lengthS = offS > within ? 0 : onS.length, lengthT = offT > within ? 0 : onT.length;
        const Stretch& shared = lengthS >= lengthT ? onS : onT;
        const double length = std::max(lengthS, lengthT);
        if (length <= 0) continue;
        met[m].push_back({s.path, t.path, sIndex, tIndex, length, shared.middle});
    }
}

void PathsAlongOthers::measureChanged() {
    if (changed_.empty()) return;
    for (auto& common : common_)
        std::erase_if(common, [&](const auto& entry) { return isChanged_[entry.first.first] || isChanged_[entry.first.second]; });
    // Cell by cell where a changed path lies, each pair of current pieces
    // there of which one is a changed path's: the pieces of a cell are read
    // once, and lie together while they are paired.
    std::vector<bool> measured(cells_.size());
    for (std::uint32_t path : changed_)
        for (const Piece& piece : pieces_[path])
            if (piece.length > 0) forEachCellNear(piece, [&](std::size_t cell) { measured[cell] = true; });
    struct Here {
        const Piece* piece;
        std::uint32_t index;
        bool changed;
    };
    std::vector<std::vector<Meeting>> met(measures_.size());
    std::vector<Here> here;
    for (std::size_t cell = 0; cell < cells_.size(); ++cell) {
        if (!measured[cell]) continue;
        watch_.checkStop();
        here.clear();
        for (const Filed& filed : cells_[cell])
            if (filed.version == versions_[filed.path])
                here.push_back({&pieces_[filed.path][filed.piece], filed.piece, isChanged_[filed.path]});
        for (std::size_t i = 0; i < here.size(); ++i)
            for (std::size_t j = i + 1; j < here.size(); ++j) {
                const Here &s = here[i], &t = here[j];
                if ((!s.changed && !t.changed) || s.piece->path == t.piece->path) continue;
                if (s.piece->path < t.piece->path) meet(*s.piece, s.index, *t.piece, t.index, cell, met);
                else meet(*t.piece, t.index, *s.piece, s.index, cell, met);
            }
    }
    for (std::size_t m = 0; m < measures_.size(); ++m) {
        std::sort(met[m].begin(), met[m].end(), [](const Meeting& p, const Meeting& q) {
            return std::tie(p.lowPath, p.highPath, p.lowPiece, p.highPiece) < std::tie(q.lowPath, q.highPath, q.lowPiece, q.highPiece);
        });
        for (const Meeting& meeting : met[m]) {
            Common& common = common_[m][{meeting.lowPath, meeting.highPath}];
            common.length += meeting.length;
            common.middles.push_back(meeting.middle);
        }
    }
    for (std::uint32_t path : changed_) isChanged_[path] = false;
    changed_.clear();
    // Once the pieces of older versions outnumber the others, cells keep only the current ones.
    if (stale_ > filed_ - stale_) {
        for (std::vector<Filed>& cell : cells_)
            std::erase_if(cell, [&](const Filed& filed) { return filed.version != versions_[filed.path]; });
        filed_ -= stale_;
        stale_ = 0;
    }
}

std::vector<std::vector<Point>> PathsAlongOthers::places(std::size_t measure) {
    measureChanged();
    std::vector<std::vector<Point>> along(pieces_.size());
    for (const auto& [pair, common] : common_[measure]) {
        if (common.length < measures_[measure].atLeast) continue;
        for (std::uint32_t path : {pair.first, pair.second})
            along[path].insert(along[path].end(), common.middles.begin(), common.middles.end());
    }
    return along;
}

}  // namespace qm::draw
