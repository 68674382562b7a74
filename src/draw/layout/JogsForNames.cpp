#include "draw/layout/JogsForNames.h"

#include "draw/layout/CellLists.h"
#include "draw/layout/LabelsBesideCards.h"
#include "draw/layout/LevelCoordinates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace qm::draw::levelled {

namespace {

constexpr double kNameReach = 2.75;                   // along a line from its arrowhead, the farthest a reader looks for its name
constexpr double kOffOtherLines = kNearLabel + 0.01;  // another line this far off a name does not read as its own
constexpr double kOffCard = 0.2;      // a jog's short stretch from its card: clear of the arrowheads there, not along the card
constexpr double kTurnCut = 0.2;      // how far from a turn along each way a curved line cuts its corner
constexpr double kOffCrossing = 0.16;  // a line that crosses another keeps its corners and the other's ends this far off
constexpr double kJogStep = 0.05;        // between the spots and the jogs tried
constexpr double kJogReach = 3.0;     // how far beyond a name's spot a jog is looked for
constexpr std::size_t kMostJogs = 3;  // lines that jog for one name
constexpr double kJogCell = 2.0;         // inches on a side of the cells things are found by
constexpr double kSame = 1e-9;

double gapBetween(const Box& a, const Box& b) {
    const double dx = std::max({0.0, a.left - b.right, b.left - a.right});
    const double dy = std::max({0.0, a.bottom - b.top, b.bottom - a.top});
    return dx == 0 || dy == 0 ? dx + dy : std::sqrt(dx * dx + dy * dy);
}

Box stretchBetween(Point a, Point b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}; }

bool isUpright(const Box& stretch) { return stretch.right - stretch.left < kSame; }

// Whether a name lies in the corner that a curved line cuts where it turns
// at `turn` from `from` to `to`.
bool inTurnCut(const Box& name, Point from, Point turn, Point to) {
    auto toward = [&](Point p) {
        const double l = std::hypot(p.x - turn.x, p.y - turn.y);
        return l < kSame ? turn : Point{turn.x + (p.x - turn.x) / l * kTurnCut, turn.y + (p.y - turn.y) / l * kTurnCut};
    };
    return name.overlaps(stretchBetween(toward(from), toward(to)));
}

// How far along the line from its last point the name is read: from the
// point of the line nearest it (of several as near, the one nearest the end).
double alongToName(const std::vector<Point>& line, const Box& name) {
    double own = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i) own = std::min(own, gapBetween(name, stretchBetween(line[i - 1], line[i])));
    double along = 0;
    for (std::size_t i = line.size() - 1; i > 0; --i) {
        const Box stretch = stretchBetween(line[i - 1], line[i]);
        if (gapBetween(name, stretch) <= own + kSame) {
            // The point of the stretch nearest the name, from its far end.
            const bool up = isUpright(stretch);
            const double lo = up ? name.bottom : name.left, hi = up ? name.top : name.right;
            const double end = up ? line[i].y : line[i].x, start = up ? line[i - 1].y : line[i - 1].x;
            const double nearest = std::clamp(end, std::min(lo, hi), std::max(lo, hi));
            return along + std::abs(std::clamp(nearest, std::min(start, end), std::max(start, end)) - end);
        }
        along += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    }
    return along;
}

double ownGap(const std::vector<Point>& line, const Box& name) {
    double own = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i) own = std::min(own, gapBetween(name, stretchBetween(line[i - 1], line[i])));
    return own;
}

// Everything on the page that lines and names keep clear of, found by the
// cells it covers: the lines' stretches, the names and the boxes.
class PageThings {
public:
    enum class Kind { Stretch, Name, Shape };
    struct Thing {
        Box box;
        Kind kind;
        int route;  // whose stretch or name; -1 for a box
        bool gone = false;
    };

    int add(const Box& box, Kind kind, int route) {
        const int id = static_cast<int>(things_.size());
        things_.push_back({box, kind, route});
        seen_.push_back(0);
        eachCell(box, [&](long long x, long long y) { cells_.at(x, y).push_back(id); });
        return id;
    }
    // A cell drops its removed things when it is next looked at, all at
    // once: the many jogs tried and undone would otherwise leave ever more
    // dead entries to step over.
    void remove(int id) { things_[static_cast<std::size_t>(id)].gone = true; }
    const Thing& operator[](int id) const { return things_[static_cast<std::size_t>(id)]; }
    // Each thing nearer the box than `by`, until `visit` returns false; false then.
    template <typename Visit>
    bool near(const Box& box, double by, Visit visit) {
        ++now_;
        bool goOn = true;
        const Box around{box.left - by, box.bottom - by, box.right + by, box.top + by};
        eachCell(around, [&](long long x, long long y) {
            if (!goOn) return;
            std::vector<int>* list = cells_.find(x, y);
            if (!list) return;
            if (std::any_of(list->begin(), list->end(), [&](int id) { return things_[static_cast<std::size_t>(id)].gone; }))
                std::erase_if(*list, [&](int id) { return things_[static_cast<std::size_t>(id)].gone; });
            for (int id : *list) {
                const std::size_t i = static_cast<std::size_t>(id);
                if (seen_[i] == now_) continue;
                seen_[i] = now_;
                if (gapBetween(things_[i].box, box) < by && !visit(id, things_[i])) {
                    goOn = false;
                    return;
                }
            }
        });
        return goOn;
    }

private:
    template <typename Each>
    static void eachCell(const Box& box, Each each) {
        const auto first = [](double v) { return static_cast<long long>(std::floor(v / kJogCell)); };
        for (long long y = first(box.bottom); y <= first(box.top); ++y)
            for (long long x = first(box.left); x <= first(box.right); ++x) each(x, y);
    }
    CellLists cells_;
    std::vector<Thing> things_;
    std::vector<unsigned> seen_;
    unsigned now_ = 0;
};

class Jogger {
public:
    Jogger(std::vector<std::vector<Point>>& routes, std::vector<std::optional<Box>>& labels, const std::vector<Box>& boxes)
        : routes_(routes), labels_(labels), stretches_(routes.size()), names_(routes.size(), -1) {
        for (const Box& box : boxes) things_.add(box, PageThings::Kind::Shape, -1);
        for (std::size_t k = 0; k < routes.size(); ++k) {
            addStretches(k);
            if (labels[k]) names_[k] = things_.add(*labels[k], PageThings::Kind::Name, static_cast<int>(k));
        }
    }

    void nameNearItsArrow(std::size_t k) {
        const std::vector<Point>& line = routes_[k];
        if (!labels_[k] || line.size() < 2 || alongToName(line, *labels_[k]) <= kNameReach) return;
        const Point end = line.back(), turn = line[line.size() - 2];
        const bool up = std::abs(end.x - turn.x) < kSame;
        const double last = up ? std::abs(turn.y - end.y) : std::abs(turn.x - end.x);
        const double toward = (up ? turn.y - end.y : turn.x - end.x) > 0 ? 1.0 : -1.0;
        const Box& name = *labels_[k];
        const double along = up ? name.height() : name.width(), across = up ? name.width() : name.height();
        const int lastStretch = stretches_[k].back();
        for (double s = 2 * kJogStep; s <= std::min(kNameReach, last - kJogStep) + kSame; s += kJogStep)
            for (double side : {1.0, -1.0}) {
                const double d0 = (up ? end.y : end.x) + toward * s, d1 = d0 + toward * along;
                const double e0 = (up ? end.x : end.y) + side * kLabelGap, e1 = e0 + side * across;
                const Box spot = up ? Box{std::min(e0, e1), std::min(d0, d1), std::max(e0, e1), std::max(d0, d1)}
                                    : Box{std::min(d0, d1), std::min(e0, e1), std::max(d0, d1), std::max(e0, e1)};
                if (line.size() > 2 && inTurnCut(spot, line[line.size() - 3], turn, end)) continue;
                const auto blockers = blockersOf(k, spot, lastStretch);
                if (!blockers) continue;
                if (blockers->empty()) {
                    rename(k, spot);
                    return;
                }
                if (jogFor(k, spot, up, *blockers)) return;
            }
    }

private:
    void addStretches(std::size_t k) {
        const std::vector<Point>& line = routes_[k];
        stretches_[k].clear();
        for (std::size_t i = 1; i < line.size(); ++i)
            stretches_[k].push_back(things_.add(stretchBetween(line[i - 1], line[i]), PageThings::Kind::Stretch, static_cast<int>(k)));
    }
    void reroute(std::size_t k, std::vector<Point> line) {
        for (int id : stretches_[k]) things_.remove(id);
        routes_[k] = std::move(line);
        addStretches(k);
    }
    void rename(std::size_t k, const std::optional<Box>& name) {
        if (names_[k] >= 0) things_.remove(names_[k]);
        labels_[k] = name;
        names_[k] = name ? things_.add(*name, PageThings::Kind::Name, static_cast<int>(k)) : -1;
    }

    // The other lines' stretches that pass a spot for route k's name too
    // near; none when a box, another name or the route's own line leaves no
    // room there.
    std::optional<std::vector<int>> blockersOf(std::size_t k, const Box& spot, int lastStretch) {
        const int route = static_cast<int>(k);
        std::vector<int> blockers;
        const bool free = things_.near(spot, kOffOtherLines, [&](int id, const PageThings::Thing& t) {
            const double gap = gapBetween(t.box, spot);
            if (t.kind != PageThings::Kind::Stretch) return t.route == route || gap >= kRowGap;
            if (t.route == route) return id == lastStretch || gap >= kLabelGap / 2;
            blockers.push_back(id);
            return true;
        });
        if (!free) return std::nullopt;
        return blockers;
    }

    // Whether a new stretch of route k keeps clear of the boxes, of the
    // names (its own it must not run through) and of the other lines, which
    // it may only cross square and away from their ends. `lastBlocker` is
    // what stood in the way of the stretch tried before, asked first: the
    // stretches tried one after another lie close together, and a card or a
    // name in the way of one is mostly in the way of the next.
    bool clearOf(std::size_t k, const Box& stretch, int& lastBlocker) {
        constexpr double by = std::max(kOffOtherLines, kTrack);
        if (lastBlocker >= 0) {
            const PageThings::Thing& t = things_[lastBlocker];
            if (!t.gone && gapBetween(t.box, stretch) < by && !keepsClear(k, stretch, t)) return false;
        }
        return things_.near(stretch, by, [&](int id, const PageThings::Thing& t) {
            if (keepsClear(k, stretch, t)) return true;
            lastBlocker = id;
            return false;
        });
    }
    bool keepsClear(std::size_t k, const Box& stretch, const PageThings::Thing& t) const {
        const double gap = gapBetween(t.box, stretch);
        switch (t.kind) {
        case PageThings::Kind::Shape:
            return gap >= kClear;
        case PageThings::Kind::Name:
            return t.route == static_cast<int>(k) ? gap >= kLabelGap - kSame : gap >= kOffOtherLines;
        case PageThings::Kind::Stretch: {
            if (t.route == static_cast<int>(k)) return true;
            const bool up = isUpright(stretch);
            if (isUpright(t.box) == up) return gap >= kTrack;
            if (gap > 0) return gap >= kClear;
            const Box& v = up ? stretch : t.box;
            const Box& h = up ? t.box : stretch;
            return v.left > h.left + kOffCrossing && v.left < h.right - kOffCrossing && h.bottom > v.bottom + kOffCrossing &&
                   h.bottom < v.top - kOffCrossing;
        }
        }
        return true;
    }

    // Route k's name to `spot`, the lines that pass it near there (their
    // stretches `blockers`) each jogging out of its way; as it was when one cannot.
    bool jogFor(std::size_t k, const Box& spot, bool up, const std::vector<int>& blockers) {
        std::vector<std::pair<int, bool>> jogs;  // route, at its last point
        for (int id : blockers) {
            const int route = things_[id].route;
            const std::vector<int>& own = stretches_[static_cast<std::size_t>(route)];
            // Its stretch at a card, or its track next to that.
            const bool atLast = own.size() >= 2 && (id == own.back() || id == own[own.size() - 2]);
            const bool atFirst = own.size() >= 2 && (id == own.front() || id == own[1]);
            if (atLast == atFirst) return false;
            if (std::find(jogs.begin(), jogs.end(), std::pair{route, atLast}) == jogs.end()) jogs.push_back({route, atLast});
        }
        if (jogs.size() > kMostJogs) return false;
        for (auto [route, atLast] : jogs) {
            const std::vector<Point>& line = routes_[static_cast<std::size_t>(route)];
            const Point end = atLast ? line.back() : line.front();
            const double gap = up ? std::min(std::abs(spot.bottom - end.y), std::abs(spot.top - end.y)) : std::min(std::abs(spot.left - end.x), std::abs(spot.right - end.x));
            if (gap < kOffCard + kOffOtherLines) return false;
        }
        const std::optional<Box> oldName = labels_[k];
        rename(k, spot);
        std::vector<std::pair<std::size_t, std::vector<Point>>> before;
        for (auto [route, atLast] : jogs) {
            const std::size_t r = static_cast<std::size_t>(route);
            before.push_back({r, routes_[r]});
            if (jogOutOf(r, atLast, spot, up) && (route != jogs.back().first || blockersOf(k, spot, stretches_[k].back()) == std::vector<int>{})) continue;
            for (auto it = before.rbegin(); it != before.rend(); ++it) reroute(it->first, it->second);
            rename(k, oldName);
            return false;
        }
        return true;
    }

    // Route r's line jogs at one end (its last point, or its first) so that
    // its stretch there runs no nearer the spot than other lines may: it
    // turns off its track beyond the spot, runs past it and turns in to its
    // card short of it.
    bool jogOutOf(std::size_t r, bool atLast, const Box& spot, bool up) {
        std::vector<Point> line = routes_[r];
        if (!atLast) std::reverse(line.begin(), line.end());
        const std::size_t m = line.size();
        if (m < 3) return false;
        const Point end = line[m - 1], turn = line[m - 2], next = line[m - 3];
        auto dOf = [up](Point p) { return up ? p.y : p.x; };
        auto eOf = [up](Point p) { return up ? p.x : p.y; };
        auto at = [up](double d, double e) { return up ? Point{e, d} : Point{d, e}; };
        if (std::abs(eOf(end) - eOf(turn)) > kSame || std::abs(dOf(turn) - dOf(next)) > kSame) return false;
        // t: from the card along the stretch; j: across it, toward the track's next point.
        const double tDir = dOf(turn) > dOf(end) ? 1.0 : -1.0;
        const double spot0 = up ? spot.bottom : spot.left, spot1 = up ? spot.top : spot.right;
        const double tSpot = std::min((spot0 - dOf(end)) * tDir, (spot1 - dOf(end)) * tDir);
        const double tHigh = tSpot - kOffOtherLines, tTurn = (dOf(turn) - dOf(end)) * tDir;
        const double tTop = std::min(tHigh, tTurn - kJogStep);
        if (tTop < kOffCard) return false;
        const double p = eOf(end), n = eOf(next);
        const double jDir = n > p ? 1.0 : -1.0;
        const double j0 = jDir > 0 ? (up ? spot.right : spot.top) + kOffOtherLines + kSame : (up ? spot.left : spot.bottom) - kOffOtherLines - kSame;
        if ((j0 - p) * jDir <= 0) return false;
        auto dAt = [&](double t) { return dOf(end) + t * tDir; };
        const std::optional<Box> name = labels_[r];
        const double nameGap = name ? ownGap(routes_[r], *name) : 0;
        for (double j = j0; (n - j) * jDir >= kTrack && (j - j0) * jDir <= kJogReach; j += jDir * kJogStep) {
            if (!clearOf(r, stretchBetween(at(dAt(tTop), j), at(dAt(tTurn), j)), inLongRun_)) continue;
            for (double t = tTop; t >= kOffCard - kSame; t -= kJogStep) {
                if (!clearOf(r, stretchBetween(at(dAt(t), p), at(dAt(t), j)), inShortStretch_) ||
                    !clearOf(r, stretchBetween(at(dAt(t), j), at(dAt(tTop), j)), inShortRun_))
                    continue;
                std::vector<Point> jogged(line.begin(), line.end() - 2);
                for (Point q : {at(dOf(turn), j), at(dAt(t), j), at(dAt(t), p), end}) jogged.push_back(q);
                if (name && ownGap(atLast ? jogged : std::vector<Point>(jogged.rbegin(), jogged.rend()), *name) > nameGap + kSame) return false;
                if (name && (inTurnCut(*name, jogged.end()[-5], jogged.end()[-4], jogged.end()[-3]) ||
                             inTurnCut(*name, jogged.end()[-4], jogged.end()[-3], jogged.end()[-2]) ||
                             inTurnCut(*name, jogged.end()[-3], jogged.end()[-2], jogged.end()[-1])))
                    continue;
                if (!atLast) std::reverse(jogged.begin(), jogged.end());
                reroute(r, std::move(jogged));
                return true;
            }
        }
        return false;
    }

    std::vector<std::vector<Point>>& routes_;
    std::vector<std::optional<Box>>& labels_;
    PageThings things_;
    std::vector<std::vector<int>> stretches_;  // by route, its stretches' things from its first point on
    std::vector<int> names_;                   // by route, its name's thing; -1 for none
    // What last stood in the way of each of a jog's new stretches: its long
    // run down the channel, its short stretch in to the card and the run
    // between them; -1 for nothing yet.
    int inLongRun_ = -1, inShortStretch_ = -1, inShortRun_ = -1;
};

}  // namespace

void jogLinesForNames(std::vector<std::vector<Point>>& routes, std::vector<std::optional<Box>>& labels, const std::vector<Box>& boxes) {
    Jogger jogger(routes, labels, boxes);
    for (std::size_t k = 0; k < routes.size(); ++k) jogger.nameNearItsArrow(k);
}

}  // namespace qm::draw::levelled
