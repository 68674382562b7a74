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

// For each line, the first track that lies beyond every box of the upper
// level it meets along the level (a callout column reaching into the
// channel): a line there keeps clear of the box without carrying the
// lines after it beyond the box too.
std::vector<int> firstTracksBeyond(const std::vector<Horizontal>& horizontals, const std::vector<Overhang>& overhangs) {
    std::vector<int> first(horizontals.size(), 0);
    std::vector<Overhang> fromUpper;
    for (const Overhang& o : overhangs)
        if (!o.fromLower) fromUpper.push_back(o);
    if (fromUpper.empty()) return first;
    std::sort(fromUpper.begin(), fromUpper.end(), [](const Overhang& a, const Overhang& b) { return a.lo < b.lo; });
    double widest = 0;
    for (const Overhang& o : fromUpper) widest = std::max(widest, o.hi - o.lo);
    for (std::size_t h = 0; h < horizontals.size(); ++h) {
        const Horizontal& line = horizontals[h];
        double reach = 0;
        auto it = std::lower_bound(fromUpper.begin(), fromUpper.end(), line.lo - kClear - widest,
                                   [](const Overhang& o, double p) { return o.lo < p; });
        for (; it != fromUpper.end() && it->lo < line.hi + kClear; ++it)
            if (line.lo - kClear < it->hi) reach = std::max(reach, it->depth);
        first[h] = std::max(0, static_cast<int>(std::ceil(reach / kDepthPerTrack)) - 1);
    }
    return first;
}

}  // namespace

std::vector<int> assignTracks(const std::vector<Horizontal>& horizontals,
                              const std::vector<std::pair<int, int>>& wished, const std::vector<Overhang>& overhangs) {
    const std::size_t n = horizontals.size();
    const std::vector<int> firstTrack = firstTracksBeyond(horizontals, overhangs);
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

    std::vector<int> left(n);
    for (std::size_t h = 0; h < n; ++h) left[h] = static_cast<int>(h);
    std::sort(left.begin(), left.end(), [&](int a, int b) { return horizontals[a].lo < horizontals[b].lo; });
    std::vector<int> track(n, -1);
    for (int t = 0; !left.empty(); ++t) {
        std::vector<int> placed;
        auto fill = [&](bool heedWishes, bool heedBoxes) {
            double end = -std::numeric_limits<double>::infinity();
            for (int h : left) {
                if (waiting[h] > 0 || (heedWishes && wishing[h] > 0) || (heedBoxes && firstTrack[h] > t) ||
                    horizontals[h].lo - kTrack < end)
                    continue;
                placed.push_back(h);
                end = horizontals[h].hi;
            }
        };
        // The orders that must hold come first, then the wished ones, then
        // the boxes to keep beyond.
        for (auto [wishes, boxes] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}})
            if (placed.empty()) fill(wishes, boxes);
        if (placed.empty()) placed.push_back(left.front());
        for (int h : placed) track[h] = t;
        for (int h : placed) {
            for (int b : below[h]) --waiting[b];
            for (int b : wishedBelow[h]) --wishing[b];
        }
        std::erase_if(left, [&](int h) { return track[h] >= 0; });
    }
    return track;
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
