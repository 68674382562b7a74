#include "draw/layout/RankRouting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace qm::draw {

namespace {

// Everything below works in level coordinates: p runs along a level, q from
// one level to the next.
constexpr double kTrack = 0.1;       // between neighbouring tracks, and between passages in a gap
constexpr double kClear = 0.08;      // kept between a line and a shape it passes
constexpr double kLabelGap = 0.03;   // between a label and its own line
constexpr double kRowGap = 0.05;     // between rows of labels
constexpr double kMinChannel = 0.45; // the least room between two levels
constexpr double kSameLevel = 0.05;  // centres closer than this on the level axis share a level
constexpr double kOneLine = 0.06;    // lines across a level closer than this would read as one

struct Span {
    double p0 = 0, p1 = 0, q0 = 0, q1 = 0;
};

struct Frame {
    bool acrossIsX;
    Span toLevel(const Box& b) const {
        return acrossIsX ? Span{-b.top, -b.bottom, b.left, b.right} : Span{b.left, b.right, -b.top, -b.bottom};
    }
    Point toPage(double p, double q) const { return acrossIsX ? Point{q, -p} : Point{p, -q}; }
    double along(double width, double height) const { return acrossIsX ? height : width; }
    double across(double width, double height) const { return acrossIsX ? width : height; }
};

struct Level {
    std::vector<int> nodes;  // by p
    double centre = 0, start = 0;  // centre on the level axis now, and as placed
    double before = 0, after = 0;  // how far its shapes reach from the centre towards the last level and the next
    std::vector<double> passages;
};

enum class Kind { Down, Up, Flat };

struct Plan {
    Kind kind = Kind::Down;
    int fromLevel = 0, toLevel = 0;
    std::map<int, double> passage;  // level: p where the link crosses it
    double fromPort = 0, toPort = 0;
    std::map<int, int> track;  // channel: track index, where the link runs across
};

struct Horizontal {
    int link;
    double lo, hi;
    std::vector<double> uppers;  // where it meets the upper level (both ends for a link within a level)
    std::optional<double> lower;  // where it meets the lower level
};

// Labels stacked in rows so that no two of a row overlap along the level.
struct LabelRows {
    std::vector<std::vector<std::pair<double, double>>> rows;
    int place(double lo, double hi) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            bool free = std::none_of(rows[r].begin(), rows[r].end(),
                                     [&](auto s) { return lo < s.second + kRowGap && s.first < hi + kRowGap; });
            if (free) {
                rows[r].push_back({lo, hi});
                return static_cast<int>(r);
            }
        }
        rows.push_back({{lo, hi}});
        return static_cast<int>(rows.size()) - 1;
    }
};

// Where a link's label sits: in the rows at one edge of a channel, beside
// one of the link's lines that cross those rows.
struct LabelSpot {
    int channel = -1;  // -1: the link shows no label
    bool lower = true;  // at the lower level's edge, else at the upper's
    double p0 = 0;      // where the label starts along the level
    int row = 0;
};

// Where lines cross the label rows of each channel, along the level: the
// stretches between a level's edge and the tracks.
struct Crossings {
    std::vector<std::vector<double>> upper, lower;  // by channel, sorted
    explicit Crossings(std::size_t channels) : upper(channels), lower(channels) {}
    void sort() {
        for (auto* zone : {&upper, &lower})
            for (auto& ps : *zone) std::sort(ps.begin(), ps.end());
    }
    // Lines that run through (lo, hi) in the rows given, other than one at `own`.
    int through(int channel, bool lowerRows, double lo, double hi, double own) const {
        const auto& ps = (lowerRows ? lower : upper)[channel];
        int count = 0;
        for (auto it = std::lower_bound(ps.begin(), ps.end(), lo - kLabelGap); it != ps.end() && *it < hi + kLabelGap; ++it)
            if (std::abs(*it - own) > 1e-9) ++count;
        return count;
    }
};

struct Channel {
    std::vector<Horizontal> horizontals;
    int tracks = 0;
    LabelRows upper, lower;  // rows at the upper level's edge, and at the lower level's
    double top = 0, bottom = 0, height = 0;
};

// A p in one of the level's free gaps, near the wanted one and a track away
// from every passage there and in the levels next to it, whose lines share
// the channels on either side; the link's own passage through the level
// before (`own`) does not count, so that a link can go straight on.
struct OwnPassage {
    std::size_t level;
    double p;
};
double passageThrough(std::vector<Level>& levels, std::size_t index, const std::vector<Span>& spans, double wanted,
                      std::optional<OwnPassage> own) {
    Level& level = levels[index];
    auto taken = [&](double p) {
        for (std::size_t l = index == 0 ? 0 : index - 1; l <= index + 1 && l < levels.size(); ++l)
            for (double used : levels[l].passages)
                if (std::abs(used - p) < kTrack - 1e-9 && !(own && own->level == l && own->p == used)) return true;
        return false;
    };
    std::vector<std::pair<double, double>> gaps;
    double start = -std::numeric_limits<double>::infinity();
    for (int n : level.nodes) {
        gaps.push_back({start, spans[n].p0 - kClear});
        start = std::max(start, spans[n].p1 + kClear);
    }
    gaps.push_back({start, std::numeric_limits<double>::infinity()});
    double best = wanted, bestDistance = std::numeric_limits<double>::infinity();
    for (auto [lo, hi] : gaps) {
        if (hi < lo) continue;
        double from = std::clamp(wanted, lo, hi);
        for (int step = 0; step < 400; ++step) {
            bool found = false;
            for (int sign : {1, -1}) {
                double p = from + sign * step * kTrack;
                if (p < lo || p > hi) continue;
                if (taken(p)) continue;
                if (std::abs(p - wanted) < bestDistance) {
                    best = p;
                    bestDistance = std::abs(p - wanted);
                }
                found = true;
                break;
            }
            if (found) break;
        }
    }
    level.passages.push_back(best);
    return best;
}

// Tracks across a channel, the first nearest the upper level: lines on one
// track stay a track apart, and a line that comes down at a point where
// another goes on down ends on a track above that other's, so the two never
// lie on one line. Left edge first, as channel routers do; where those
// orders go round in a circle, one of them is given up.
std::vector<int> assignTracks(const std::vector<Horizontal>& horizontals) {
    const std::size_t n = horizontals.size();
    std::vector<std::vector<int>> below(n);  // h: the horizontals that must run below h
    std::vector<int> waiting(n, 0);           // h: horizontals above h not yet given a track
    std::vector<std::pair<double, int>> lowers;
    for (std::size_t h = 0; h < n; ++h)
        if (horizontals[h].lower) lowers.push_back({*horizontals[h].lower, static_cast<int>(h)});
    std::sort(lowers.begin(), lowers.end());
    for (std::size_t h = 0; h < n; ++h)
        for (double upper : horizontals[h].uppers)
            for (auto it = std::lower_bound(lowers.begin(), lowers.end(), std::pair{upper - kOneLine, -1});
                 it != lowers.end() && it->first < upper + kOneLine; ++it) {
                if (it->second == static_cast<int>(h)) continue;
                below[h].push_back(it->second);
                ++waiting[it->second];
            }

    std::vector<int> left(n);
    for (std::size_t h = 0; h < n; ++h) left[h] = static_cast<int>(h);
    std::sort(left.begin(), left.end(), [&](int a, int b) { return horizontals[a].lo < horizontals[b].lo; });
    std::vector<int> track(n, -1);
    for (int t = 0; !left.empty(); ++t) {
        std::vector<int> placed;
        double end = -std::numeric_limits<double>::infinity();
        for (int h : left) {
            if (waiting[h] > 0 || horizontals[h].lo - kTrack < end) continue;
            placed.push_back(h);
            end = horizontals[h].hi;
        }
        if (placed.empty()) placed.push_back(left.front());
        for (int h : placed) {
            track[h] = t;
            for (int b : below[h]) --waiting[b];
        }
        std::erase_if(left, [&](int h) { return track[h] >= 0; });
    }
    return track;
}

}  // namespace

RankLayout routeInRanks(const std::vector<Point>& centres, const std::vector<Box>& boxes,
                        const std::vector<RankLink>& links, bool acrossIsX) {
    const Frame frame{acrossIsX};
    const std::size_t n = centres.size();
    std::vector<Span> spans(n);
    for (std::size_t i = 0; i < n; ++i) spans[i] = frame.toLevel(boxes[i]);

    // Levels, in the order the flow goes.
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
    auto centreQ = [&](int i) { return acrossIsX ? centres[i].x : -centres[i].y; };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return centreQ(a) < centreQ(b); });
    std::vector<Level> levels;
    std::vector<int> levelOf(n, 0);
    for (int i : order) {
        if (levels.empty() || centreQ(i) - levels.back().centre > kSameLevel) levels.push_back({{}, centreQ(i), centreQ(i), 0, 0, {}});
        levels.back().nodes.push_back(i);
        levels.back().before = std::max(levels.back().before, levels.back().centre - spans[i].q0);
        levels.back().after = std::max(levels.back().after, spans[i].q1 - levels.back().centre);
        levelOf[i] = static_cast<int>(levels.size()) - 1;
    }
    for (Level& level : levels)
        std::sort(level.nodes.begin(), level.nodes.end(), [&](int a, int b) { return spans[a].p0 < spans[b].p0; });
    auto centreP = [&](int i) { return (spans[i].p0 + spans[i].p1) / 2; };

    // Which way each link goes, and where it crosses the levels between its ends.
    std::vector<Plan> plans(links.size());
    for (std::size_t k = 0; k < links.size(); ++k) {
        Plan& plan = plans[k];
        plan.fromLevel = levelOf[links[k].from];
        plan.toLevel = levelOf[links[k].to];
        plan.kind = plan.fromLevel < plan.toLevel ? Kind::Down : plan.fromLevel > plan.toLevel ? Kind::Up : Kind::Flat;
        const int step = plan.kind == Kind::Up ? -1 : 1;
        const double from = centreP(links[k].from), to = centreP(links[k].to);
        // Half way across in the first channel, then straight on while the
        // levels leave room, the rest in the last channel.
        std::optional<OwnPassage> own;
        for (int l = plan.fromLevel + step; plan.kind != Kind::Flat && l != plan.toLevel; l += step) {
            const double p = passageThrough(levels, static_cast<std::size_t>(l), spans, own ? own->p : (from + to) / 2, own);
            plan.passage[l] = p;
            own = OwnPassage{static_cast<std::size_t>(l), p};
        }
    }

    // Ports: points of their own along the side that faces each link's next point.
    struct PortRequest {
        std::size_t link;
        bool fromEnd;
        double key;
    };
    std::map<std::pair<int, bool>, std::vector<PortRequest>> sides;  // (node, lower side): requests
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Plan& plan = plans[k];
        const int from = links[k].from, to = links[k].to;
        auto nextFrom = [&] {
            if (plan.kind == Kind::Flat) return centreP(to) + (from == to ? -0.001 : 0);
            auto it = plan.passage.find(plan.fromLevel + (plan.kind == Kind::Up ? -1 : 1));
            return it != plan.passage.end() ? it->second : centreP(to);
        };
        auto nextTo = [&] {
            if (plan.kind == Kind::Flat) return centreP(from) + (from == to ? 0.001 : 0);
            auto it = plan.passage.find(plan.toLevel + (plan.kind == Kind::Up ? 1 : -1));
            return it != plan.passage.end() ? it->second : centreP(from);
        };
        sides[{from, plan.kind != Kind::Up}].push_back({k, true, nextFrom()});
        sides[{to, plan.kind != Kind::Down}].push_back({k, false, nextTo()});
    }
    for (auto& [side, requests] : sides) {
        std::stable_sort(requests.begin(), requests.end(), [](auto& a, auto& b) { return a.key < b.key; });
        const Span& s = spans[side.first];
        for (std::size_t i = 0; i < requests.size(); ++i) {
            double p = s.p0 + (s.p1 - s.p0) * static_cast<double>(i + 1) / static_cast<double>(requests.size() + 1);
            (requests[i].fromEnd ? plans[requests[i].link].fromPort : plans[requests[i].link].toPort) = p;
        }
    }

    // Channels: channel c lies below level c. Each link runs across the channels it passes.
    std::vector<Channel> channels(levels.size());
    double rowHeight = 0;
    for (const RankLink& link : links)
        rowHeight = std::max(rowHeight, frame.across(link.labelWidth, link.labelHeight) + kRowGap);
    // The lines through each channel's label rows: a line leaves or enters a
    // level, or passes through it, at each of these points.
    Crossings crossings(levels.size());
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Plan& plan = plans[k];
        auto vertical = [&](int level, double p, bool above, bool below) {
            if (above && level > 0) crossings.lower[level - 1].push_back(p);
            if (below) crossings.upper[level].push_back(p);
        };
        if (plan.kind == Kind::Flat) {
            vertical(plan.fromLevel, plan.fromPort, false, true);
            vertical(plan.toLevel, plan.toPort, false, true);
            continue;
        }
        const bool down = plan.kind == Kind::Down;
        vertical(plan.fromLevel, plan.fromPort, !down, down);
        vertical(plan.toLevel, plan.toPort, down, !down);
        for (const auto& [level, p] : plan.passage) vertical(level, p, true, true);
    }
    crossings.sort();
    std::vector<LabelSpot> spots(links.size());
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Plan& plan = plans[k];
        auto pointAt = [&](int level, bool fromSide) {
            if (level == (fromSide ? plan.fromLevel : plan.toLevel)) return fromSide ? plan.fromPort : plan.toPort;
            return plan.passage.at(level);
        };
        // `upper` meets the channel's upper level, `lower` its lower one.
        auto across = [&](int channel, double upper, double lower) {
            if (std::abs(upper - lower) < 1e-6) return;
            channels[channel].horizontals.push_back(
                {static_cast<int>(k), std::min(upper, lower), std::max(upper, lower), {upper}, lower});
        };
        if (plan.kind == Kind::Flat) {
            channels[plan.fromLevel].horizontals.push_back({static_cast<int>(k), std::min(plan.fromPort, plan.toPort),
                                                            std::max(plan.fromPort, plan.toPort),
                                                            {plan.fromPort, plan.toPort}, std::nullopt});
        } else if (plan.kind == Kind::Down) {
            for (int c = plan.fromLevel; c < plan.toLevel; ++c) across(c, pointAt(c, true), pointAt(c + 1, false));
        } else {
            for (int c = plan.toLevel; c < plan.fromLevel; ++c) across(c, pointAt(c, false), pointAt(c + 1, true));
        }

        const RankLink& link = links[k];
        if (link.labelWidth <= 0 || link.labelHeight <= 0) continue;
        // Beside the line's last stretch into its member, or else beside its first out of
        // its owner, on the side where no other line runs through the label.
        const double along = frame.along(link.labelWidth, link.labelHeight);
        struct Candidate {
            int channel;
            bool lower;
            double port;
        };
        std::vector<Candidate> candidates;
        if (plan.kind == Kind::Down) {
            candidates = {{plan.toLevel - 1, true, plan.toPort}, {plan.fromLevel, false, plan.fromPort}};
        } else if (plan.kind == Kind::Up) {
            candidates = {{plan.toLevel, false, plan.toPort}, {plan.fromLevel - 1, true, plan.fromPort}};
        } else {
            candidates = {{plan.fromLevel, false, plan.toPort}, {plan.fromLevel, false, plan.fromPort}};
        }
        LabelSpot best;
        int fewest = std::numeric_limits<int>::max();
        for (const Candidate& c : candidates)
            for (double p0 : {c.port + kLabelGap, c.port - kLabelGap - along}) {
                const int through = crossings.through(c.channel, c.lower, p0, p0 + along, c.port);
                if (through >= fewest) continue;
                fewest = through;
                best = {c.channel, c.lower, p0, 0};
            }
        LabelRows& rows = best.lower ? channels[best.channel].lower : channels[best.channel].upper;
        best.row = rows.place(best.p0, best.p0 + along);
        spots[k] = best;
    }
    for (std::size_t c = 0; c < channels.size(); ++c) {
        Channel& channel = channels[c];
        const std::vector<int> tracks = assignTracks(channel.horizontals);
        for (std::size_t h = 0; h < tracks.size(); ++h) plans[channel.horizontals[h].link].track[static_cast<int>(c)] = tracks[h];
        channel.tracks = tracks.empty() ? 0 : *std::max_element(tracks.begin(), tracks.end()) + 1;
        channel.height = std::max(kMinChannel, 2 * kClear + (channel.tracks + 1) * kTrack +
                                                   (channel.upper.rows.size() + channel.lower.rows.size()) * rowHeight);
    }

    // The levels moved apart as far as their channels need.
    for (std::size_t l = 1; l < levels.size(); ++l) {
        const Level& above = levels[l - 1];
        levels[l].centre = std::max(levels[l].centre, above.centre + above.after + channels[l - 1].height + levels[l].before);
    }
    for (std::size_t c = 0; c < channels.size(); ++c) {
        channels[c].top = levels[c].centre + levels[c].after;
        channels[c].bottom = c + 1 < levels.size() ? levels[c + 1].centre - levels[c + 1].before
                                                   : channels[c].top + channels[c].height;
    }
    RankLayout result;
    result.centres.resize(n);
    std::vector<Span> placed = spans;
    for (std::size_t i = 0; i < n; ++i) {
        const double shift = levels[levelOf[i]].centre - levels[levelOf[i]].start;
        placed[i].q0 += shift;
        placed[i].q1 += shift;
        result.centres[i] = frame.toPage(centreP(static_cast<int>(i)), (placed[i].q0 + placed[i].q1) / 2);
    }

    auto trackQ = [&](int c, int t) {
        const Channel& ch = channels[c];
        return ch.top + kClear + ch.upper.rows.size() * rowHeight + (t + 1) * kTrack;
    };
    result.routes.resize(links.size());
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Plan& plan = plans[k];
        const RankLink& link = links[k];
        std::vector<std::pair<double, double>> pq;  // (p, q)
        const Span& from = placed[link.from];
        const Span& to = placed[link.to];
        auto turn = [&](int c, double a, double b) {
            auto it = plan.track.find(c);
            if (it == plan.track.end()) return;
            pq.push_back({a, trackQ(c, it->second)});
            pq.push_back({b, trackQ(c, it->second)});
        };
        auto pointAt = [&](int level, bool fromSide) {
            if (level == (fromSide ? plan.fromLevel : plan.toLevel)) return fromSide ? plan.fromPort : plan.toPort;
            return plan.passage.at(level);
        };
        if (plan.kind == Kind::Down) {
            pq.push_back({plan.fromPort, from.q1});
            for (int c = plan.fromLevel; c < plan.toLevel; ++c) turn(c, pointAt(c, true), pointAt(c + 1, false));
            pq.push_back({plan.toPort, to.q0});
        } else if (plan.kind == Kind::Up) {
            pq.push_back({plan.fromPort, from.q0});
            for (int c = plan.fromLevel - 1; c >= plan.toLevel; --c) turn(c, pointAt(c + 1, true), pointAt(c, false));
            pq.push_back({plan.toPort, to.q1});
        } else {
            pq.push_back({plan.fromPort, from.q1});
            turn(plan.fromLevel, plan.fromPort, plan.toPort);
            pq.push_back({plan.toPort, to.q1});
        }
        for (auto [p, q] : pq) result.routes[k].points.push_back(frame.toPage(p, q));

        const LabelSpot& spot = spots[k];
        if (spot.channel < 0) continue;
        const double along = frame.along(link.labelWidth, link.labelHeight);
        const double across = frame.across(link.labelWidth, link.labelHeight);
        const double p0 = spot.p0;
        const double q0 = spot.lower ? channels[spot.channel].bottom - kClear - (spot.row + 1) * rowHeight + kRowGap
                                     : channels[spot.channel].top + kClear + spot.row * rowHeight;
        Point a = frame.toPage(p0, q0), b = frame.toPage(p0 + along, q0 + across);
        result.routes[k].label = Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    return result;
}

}  // namespace qm::draw
