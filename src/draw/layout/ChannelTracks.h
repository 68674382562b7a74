#pragma once
// The tracks across the channel between two levels, where lines run along
// the levels from where they come down to where they go on down: lines
// whose stretches do not overlap share a track, so a channel holds about as
// many tracks as the most lines that pass one point; lines that meet a level
// at the same point are kept apart by the order of their tracks.

#include "draw/layout/ChannelStacking.h"
#include "draw/layout/LevelCoordinates.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace qm::draw::levelled {

struct Horizontal {
    int link;
    double lo, hi;
    // Where it meets the upper level: once, or at both ends for a link within a level.
    struct Uppers {
        std::array<double, 2> at{};
        std::size_t count = 0;
        Uppers(double one) : at{one, 0}, count(1) {}
        Uppers(double one, double other) : at{one, other}, count(2) {}
        const double* begin() const { return at.data(); }
        const double* end() const { return at.data() + count; }
        bool empty() const { return count == 0; }
        double front() const { return at[0]; }
        double back() const { return at[count - 1]; }
    } uppers;
    std::optional<double> lower;  // where it meets the lower level
};

// Tracks across a channel, the first nearest the upper level: lines on one
// track stay a track apart, and a line that comes down at a point where
// another goes on down ends on a track above that other's, so the two never
// lie on one line. Left edge first, as channel routers do; where those
// orders go round in a circle, one of them is given up. The wished orders
// (`above`, `below` of each pair) are kept where they can be: the first to
// be given up when the orders go round.
//
// A line that meets a box of the upper level reaching into the channel (a
// callout column in `overhangs`) takes a track about as deep as the box
// reaches, where it can, so that it does not carry the lines that merely
// pass the box beyond it as well; a line that meets a box of the lower
// level, a track as far before the last, so that the box lies below no
// more lines than those it meets.
std::vector<int> assignTracks(const std::vector<Horizontal>& horizontals,
                              const std::vector<std::pair<int, int>>& wished = {},
                              const std::vector<Overhang>& overhangs = {});

// A label's corner: beside a line where it meets the upper or the lower
// level of a channel, next to where its track turns off along the channel.
struct Corner {
    int horizontal;
    double width;  // the label's, along the level
    bool atLower;
};

// The orders of tracks that keep labels' corners free: lines that meet the
// same level within the label's stretch on that side should run their
// tracks further from that level than the label's own, and lines that meet
// the other level there nearer to it.
std::vector<std::pair<int, int>> cornerOrders(const std::vector<Horizontal>& horizontals, const std::vector<Corner>& corners);

}  // namespace qm::draw::levelled
