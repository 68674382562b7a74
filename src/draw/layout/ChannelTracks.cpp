#include "draw/layout/ChannelTracks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::draw::levelled {

namespace {

// How deep a track lies for each track above it, at the least: where
// labels are many, the rows between the tracks put it about twice as deep
// as the tracks alone.
constexpr double kDepthPerTrack = 2 * kTrack;

// How far the boxes of either level reaching into the channel (callout
// columns) that a line meets along the level reach: from the upper level,
// from the lower one.
std::vector<std::pair<double, double>> reachesBeside(const std::vector<Horizontal>& horizontals, const std::vector<Overhang>& overhangs) {
    std::vector<std::pair<double, double>> reaches(horizontals.size(), {0.0, 0.0});
    if (overhangs.empty()) return reaches;
    std::vector<Overhang> sorted = overhangs;
    std::sort(sorted.begin(), sorted.end(), [](const Overhang& a, const Overhang& b) { return a.lo < b.lo; });
    double widest = 0;
    for (const Overhang& o : sorted) widest = std::max(widest, o.hi - o.lo);
    for (std::size_t h = 0; h < horizontals.size(); ++h) {
        const Horizontal& line = horizontals[h];
        auto it = std::lower_bound(sorted.begin(), sorted.end(), line.lo - kClear - widest,
                                   [](const Overhang& o, double p) { return o.lo < p; });
        for (; it != sorted.end() && it->lo < line.hi + kClear; ++it) {
            if (!(line.lo - kClear < it->hi)) continue;
            double& reach = it->fromLower ? reaches[h].second : reaches[h].first;
            reach = std::max(reach, it->depth);
        }
    }
    return reaches;
}

// Tracks a box reaching `reach` into the channel takes up.
int tracksTakenBy(double reach) { return reach > 0 ? static_cast<int>(std::ceil(reach / kDepthPerTrack)) : 0; }

}  // namespace

std::vector<int> assignTracks(const std::vector<Horizontal>& horizontals,
                              const std::vector<std::pair<int, int>>& wished, const std::vector<Overhang>& overhangs) {
    const std::size_t n = horizontals.size();
    std::vector<std::vector<int>> below(n), wishedBelow(n);  // h: the horizontals that must (should) run below h
    std::vector<int> waiting(n, 0), wishing(n, 0);           // h: horizontals above h not yet given a track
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
    for (auto [above, under] : wished) {
        wishedBelow[above].push_back(under);
        ++wishing[under];
    }

    std::vector<int> byLeftEdge(n);
    for (std::size_t h = 0; h < n; ++h) byLeftEdge[h] = static_cast<int>(h);
    std::sort(byLeftEdge.begin(), byLeftEdge.end(), [&](int a, int b) { return horizontals[a].lo < horizontals[b].lo; });
    // Tracks for the lines, none before its first, those due on a track
    // (their last) first on it.
    auto lay = [&](const std::vector<int>& firstTrack, const std::vector<int>& lastTrack) {
        std::vector<int> left = byLeftEdge, waits = waiting, wishes = wishing;
        std::vector<int> track(n, -1);
        for (int t = 0; !left.empty(); ++t) {
            std::vector<int> placed;
            auto fits = [&](int h) {
                return std::none_of(placed.begin(), placed.end(), [&](int o) {
                    return horizontals[h].lo - kTrack < horizontals[o].hi && horizontals[o].lo - kTrack < horizontals[h].hi;
                });
            };
            auto fill = [&](bool heedWishes, bool heedBoxes) {
                for (bool dueOnly : {true, false})
                    for (int h : left) {
                        if (waits[h] > 0 || (heedWishes && wishes[h] > 0) || (heedBoxes && firstTrack[h] > t) ||
                            (dueOnly && lastTrack[h] > t) || !fits(h))
                            continue;
                        placed.push_back(h);
                        track[h] = t;
                    }
            };
            // The orders that must hold come first, then the wished ones, then
            // the boxes to keep clear of.
            for (auto [heedWishes, heedBoxes] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}})
                if (placed.empty()) fill(heedWishes, heedBoxes);
            if (placed.empty()) placed.push_back(left.front());
            for (int h : placed) track[h] = t;
            for (int h : placed) {
                for (int b : below[h]) --waits[b];
                for (int b : wishedBelow[h]) --wishes[b];
            }
            std::erase_if(left, [&](int h) { return track[h] >= 0; });
        }
        return track;
    };
    // A line beside a box of the upper level lies beyond its reach; one
    // beside a box of the lower level, as far before the last track, which
    // the tracks laid out first tell.
    const std::vector<std::pair<double, double>> reaches = reachesBeside(horizontals, overhangs);
    std::vector<int> firstTrack(n, 0), lastTrack(n, std::numeric_limits<int>::max());
    for (std::size_t h = 0; h < n; ++h) firstTrack[h] = std::max(0, tracksTakenBy(reaches[h].first) - 1);
    std::vector<int> track = lay(firstTrack, lastTrack);
    if (std::none_of(reaches.begin(), reaches.end(), [](auto r) { return r.second > 0; })) return track;
    const int last = *std::max_element(track.begin(), track.end());
    for (std::size_t h = 0; h < n; ++h)
        if (reaches[h].second > 0) lastTrack[h] = std::max(firstTrack[h], last - tracksTakenBy(reaches[h].second));
    return lay(firstTrack, lastTrack);
}

std::vector<std::pair<int, int>> cornerOrders(const std::vector<Horizontal>& horizontals, const std::vector<Corner>& corners) {
    std::vector<std::pair<double, int>> uppers, lowers;
    for (std::size_t h = 0; h < horizontals.size(); ++h) {
        for (double u : horizontals[h].uppers) uppers.push_back({u, static_cast<int>(h)});
        if (horizontals[h].lower) lowers.push_back({*horizontals[h].lower, static_cast<int>(h)});
    }
    std::sort(uppers.begin(), uppers.end());
    std::sort(lowers.begin(), lowers.end());
    std::vector<std::pair<int, int>> wished;
    for (const Corner& corner : corners) {
        const Horizontal& line = horizontals[corner.horizontal];
        if ((corner.atLower && !line.lower) || line.uppers.empty()) continue;
        const double at = corner.atLower ? *line.lower : line.uppers.front();
        const double other = corner.atLower ? line.uppers.front() : line.lower.value_or(line.uppers.back());
        // The corner lies on the side the track turns to.
        const double lo = other < at ? at - kLabelGap - corner.width : at;
        const double hi = other < at ? at : at + kLabelGap + corner.width;
        const int me = corner.horizontal;
        auto each = [&](const std::vector<std::pair<double, int>>& points, auto wish) {
            for (auto it = std::lower_bound(points.begin(), points.end(), std::pair{lo - kLabelGap, -1});
                 it != points.end() && it->first < hi + kLabelGap; ++it)
                if (it->second != me) wish(it->second);
        };
        each(uppers, [&](int o) { wished.push_back({o, me}); });
        each(lowers, [&](int o) { wished.push_back({me, o}); });
    }
    std::sort(wished.begin(), wished.end());
    wished.erase(std::unique(wished.begin(), wished.end()), wished.end());
    return wished;
}


}  // namespace qm::draw::levelled
