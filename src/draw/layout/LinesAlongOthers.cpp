#include "draw/layout/LinesAlongOthers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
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

bool samePoint(Point p, Point q) { return std::memcmp(&p, &q, sizeof p) == 0; }

}  // namespace

PathsAlongOthers::PathsAlongOthers(std::vector<std::vector<Point>> paths, std::vector<AlongMeasure> measures, LayoutWatch watch)
    : measures_(std::move(measures)), watch_(std::move(watch)), paths_(std::move(paths)), pieces_(paths_.size()),
      met_(measures_.size()) {
    for (const AlongMeasure& m : measures_) reach_ = std::max(reach_, m.within);
    Point low{0, 0}, high{0, 0};
    bool first = true;
    std::size_t count = 0;
    for (const std::vector<Point>& path : paths_) {
        count += path.size();
        for (Point p : path) {
            low = first ? p : Point{std::min(low.x, p.x), std::min(low.y, p.y)};
            high = first ? p : Point{std::max(high.x, p.x), std::max(high.y, p.y)};
            first = false;
        }
    }
    cell_ = std::max(kCell, std::max(high.x - low.x, high.y - low.y) / kMostCells);
    origin_ = {low.x - 2 * cell_, low.y - 2 * cell_};
    columns_ = static_cast<std::int32_t>(std::floor((high.x - low.x) / cell_)) + 4;
    rows_ = static_cast<std::int32_t>(std::floor((high.y - low.y) / cell_)) + 4;
    cellStart_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1);
    // Room for the pieces changes bring, so that those numbered stay where they are.
    for (auto* pieces : {&pathOf_, &indexOf_, &fresh_}) pieces->reserve(2 * count);
    state_.reserve(2 * count);
    for (std::uint32_t k = 0; k < paths_.size(); ++k) {
        watch_.checkStop();
        pieces_[k].reserve(paths_[k].size());
        for (std::uint32_t i = 0; i + 1 < paths_[k].size(); ++i) pieces_[k].push_back(add(k, i));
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

void PathsAlongOthers::change(std::size_t path, std::vector<Point> points) {
    const std::vector<Point> was = std::exchange(paths_[path], std::move(points));
    const std::vector<Point>& now = paths_[path];
    const std::vector<std::uint32_t> wasPieces = std::exchange(pieces_[path], {});
    std::vector<std::uint32_t>& nowPieces = pieces_[path];
    nowPieces.reserve(now.size());
    auto drop = [&](std::uint32_t piece) {
        state_[piece] &= static_cast<std::uint8_t>(~kCurrent);
        changed_ = true;
    };
    // A piece the path had keeps its meetings; those passed over on the way
    // to the next one it still has are gone.
    std::size_t next = 0;
    for (std::uint32_t i = 0; i + 1 < now.size(); ++i) {
        std::size_t same = next;
        while (same < wasPieces.size() && !(samePoint(was[same], now[i]) && samePoint(was[same + 1], now[i + 1]))) ++same;
        if (same == wasPieces.size()) {
            nowPieces.push_back(add(static_cast<std::uint32_t>(path), i));
            continue;
        }
        for (; next < same; ++next) drop(wasPieces[next]);
        next = same + 1;
        indexOf_[wasPieces[same]] = i;
        nowPieces.push_back(wasPieces[same]);
    }
    for (; next < wasPieces.size(); ++next) drop(wasPieces[next]);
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

PathsAlongOthers::Piece PathsAlongOthers::pieceOf(std::uint32_t piece) const {
    const std::vector<Point>& path = paths_[pathOf_[piece]];
    return pieceOf(path[indexOf_[piece]], path[indexOf_[piece] + 1], pathOf_[piece]);
}

// Numbers the piece from the point of that index along the path on; one of
// some length is to be filed and measured.
std::uint32_t PathsAlongOthers::add(std::uint32_t path, std::uint32_t index) {
    const auto piece = static_cast<std::uint32_t>(pathOf_.size());
    pathOf_.push_back(path);
    indexOf_.push_back(index);
    state_.push_back(kCurrent | kFresh);
    if (pieceOf(piece).length > 0) fresh_.push_back(piece);
    changed_ = true;
    return piece;
}

// Files the pieces anew: those still current where they were, the fresh
// ones in the cells near them, which are to be measured. Counted cell by cell
// first, so that the pieces of a cell lie together.
void PathsAlongOthers::file(std::vector<bool>& measured) {
    const std::size_t cells = cellStart_.size() - 1;
    auto current = [&](std::uint32_t piece) { return (state_[piece] & kCurrent) != 0; };
    spareStart_.assign(cells + 1, 0);
    for (std::size_t cell = 0; cell < cells; ++cell)
        spareStart_[cell + 1] = static_cast<std::uint32_t>(
            std::count_if(filed_.begin() + cellStart_[cell], filed_.begin() + cellStart_[cell + 1], current));
    for (std::uint32_t piece : fresh_)
        if (current(piece))
            forEachCellNear(pieceOf(piece), [&](std::size_t cell) {
                ++spareStart_[cell + 1];
                measured[cell] = true;
            });
    for (std::size_t cell = 1; cell <= cells; ++cell) spareStart_[cell] += spareStart_[cell - 1];
    spareFiled_.resize(spareStart_.back());
    // Each cell's start moves on as it fills, to where the next one's is; then all step back.
    for (std::size_t cell = 0; cell < cells; ++cell)
        for (std::uint32_t f = cellStart_[cell]; f < cellStart_[cell + 1]; ++f)
            if (current(filed_[f])) spareFiled_[spareStart_[cell]++] = filed_[f];
    for (std::uint32_t piece : fresh_)
        if (current(piece)) forEachCellNear(pieceOf(piece), [&](std::size_t cell) { spareFiled_[spareStart_[cell]++] = piece; });
    for (std::size_t cell = cells; cell > 0; --cell) spareStart_[cell] = spareStart_[cell - 1];
    spareStart_[0] = 0;
    std::swap(cellStart_, spareStart_);
    std::swap(filed_, spareFiled_);
}

// Records where the two pieces, of different paths, share a stretch under
// each measure: on either's line with both of the other's ends, the longer
// of the two overlaps (the first piece's on a tie). A pair is recorded only
// in the cell of one of its middles, which both pieces are filed in.
void PathsAlongOthers::meet(const Piece& s, std::uint32_t sPiece, const Piece& t, std::uint32_t tPiece, std::size_t cell,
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
    // The part of the longer piece that the other's line comes within `within` of, where the two run at most `maxSine` apart.
    auto partly = [&](double within, double maxSine) {
        const Piece& p = s.length >= t.length ? s : t;
        const Piece& q = s.length >= t.length ? t : s;
        if (q.length <= 0 || std::abs(p.ux * q.uy - p.uy * q.ux) > maxSine) return Stretch{};
        const double qa = (q.a.x - p.a.x) * p.ux + (q.a.y - p.a.y) * p.uy, qb = (q.b.x - p.a.x) * p.ux + (q.b.y - p.a.y) * p.uy;
        const double oa = (q.a.x - p.a.x) * p.uy - (q.a.y - p.a.y) * p.ux, ob = (q.b.x - p.a.x) * p.uy - (q.b.y - p.a.y) * p.ux;
        if (std::abs(qb - qa) < 1e-12) return Stretch{};
        double lo = std::max(0.0, std::min(qa, qb)), hi = std::min(p.length, std::max(qa, qb));
        // The offset changes linearly along p.
        const double slope = (ob - oa) / (qb - qa);
        if (std::abs(slope) > 1e-12) {
            const double x1 = qa + (within - oa) / slope, x2 = qa + (-within - oa) / slope;
            lo = std::max(lo, std::min(x1, x2));
            hi = std::min(hi, std::max(x1, x2));
        } else if (std::abs(oa) >= within) {
            return Stretch{};
        }
        if (hi <= lo) return Stretch{};
        return Stretch{hi - lo, {p.a.x + p.ux * (lo + hi) / 2, p.a.y + p.uy * (lo + hi) / 2}};
    };
    for (std::size_t m = 0; m < measures_.size(); ++m) {
        if (measures_[m].maxSine <= 0 || apart(measures_[m].within)) continue;
        // Recorded in the cell of its middle, which lies on one piece and within `reach_` of the other.
        const Stretch shared = partly(measures_[m].within, measures_[m].maxSine);
        if (shared.length > 0 && cellAt(column(shared.middle.x), row(shared.middle.y)) == cell)
            met[m].push_back({s.path, t.path, sPiece, tPiece, shared.length, shared.middle});
    }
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
        if (measures_[m].maxSine > 0 || apart(within)) continue;
        const double lengthS = offS > within ? 0 : onS.length, lengthT = offT > within ? 0 : onT.length;
        const Stretch& shared = lengthS >= lengthT ? onS : onT;
        const double length = std::max(lengthS, lengthT);
        if (length <= 0) continue;
        met[m].push_back({s.path, t.path, sPiece, tPiece, length, shared.middle});
    }
}

bool PathsAlongOthers::before(const Meeting& p, const Meeting& q) const {
    return std::tuple(p.lowPath, p.highPath, indexOf_[p.lowPiece], indexOf_[p.highPiece]) <
           std::tuple(q.lowPath, q.highPath, indexOf_[q.lowPiece], indexOf_[q.highPiece]);
}

void PathsAlongOthers::measureFresh() {
    if (!changed_) return;
    // The pieces left keep their order along their paths, and so their meetings theirs.
    for (std::vector<Meeting>& met : met_)
        std::erase_if(met, [&](const Meeting& m) { return !(state_[m.lowPiece] & state_[m.highPiece] & kCurrent); });
    std::vector<bool> measured(cellStart_.size() - 1);
    file(measured);
    // Cell by cell where a new piece lies, each pair of pieces there of which
    // one is new, and whose boxes grown by `reach_` meet: the pieces of a
    // cell are read once, in order of their left sides.
    struct Here {
        double left, right, bottom, top;
        Piece piece;
        std::uint32_t number;
        bool fresh;
    };
    std::vector<std::vector<Meeting>> met(measures_.size());
    std::vector<Here> here;
    for (std::size_t cell = 0; cell < measured.size(); ++cell) {
        if (!measured[cell]) continue;
        watch_.checkStop();
        here.clear();
        for (std::uint32_t f = cellStart_[cell]; f < cellStart_[cell + 1]; ++f) {
            const Piece p = pieceOf(filed_[f]);
            here.push_back({std::min(p.a.x, p.b.x), std::max(p.a.x, p.b.x), std::min(p.a.y, p.b.y), std::max(p.a.y, p.b.y), p, filed_[f],
                            (state_[filed_[f]] & kFresh) != 0});
        }
        std::sort(here.begin(), here.end(), [](const Here& p, const Here& q) { return p.left < q.left; });
        for (std::size_t i = 0; i < here.size(); ++i) {
            const Here& s = here[i];
            for (std::size_t j = i + 1; j < here.size() && !(s.right + reach_ < here[j].left); ++j) {
                const Here& t = here[j];
                if ((!s.fresh && !t.fresh) || s.piece.path == t.piece.path) continue;
                if (s.top + reach_ < t.bottom || t.top + reach_ < s.bottom) continue;
                if (s.piece.path < t.piece.path) meet(s.piece, s.number, t.piece, t.number, cell, met);
                else meet(t.piece, t.number, s.piece, s.number, cell, met);
            }
        }
    }
    auto before = [this](const Meeting& p, const Meeting& q) { return this->before(p, q); };
    for (std::size_t m = 0; m < measures_.size(); ++m) {
        std::sort(met[m].begin(), met[m].end(), before);
        if (met_[m].empty()) {
            std::swap(met_[m], met[m]);
            continue;
        }
        merged_.clear();
        std::merge(met_[m].begin(), met_[m].end(), met[m].begin(), met[m].end(), std::back_inserter(merged_), before);
        std::swap(met_[m], merged_);
    }
    for (std::uint32_t piece : fresh_) state_[piece] &= static_cast<std::uint8_t>(~kFresh);
    fresh_.clear();
    changed_ = false;
}

std::vector<std::vector<Point>> PathsAlongOthers::places(std::size_t measure) {
    measureFresh();
    std::vector<std::vector<Point>> along(paths_.size());
    const std::vector<Meeting>& met = met_[measure];
    for (auto pair = met.begin(); pair != met.end();) {
        auto end = pair;
        double length = 0;
        for (; end != met.end() && end->lowPath == pair->lowPath && end->highPath == pair->highPath; ++end) length += end->length;
        if (length >= measures_[measure].atLeast)
            for (std::uint32_t path : {pair->lowPath, pair->highPath})
                for (auto m = pair; m != end; ++m) along[path].push_back(m->middle);
        pair = end;
    }
    return along;
}

}  // namespace qm::draw
