#pragma once
// Where the lines' stretches along a channel and the labels in it lie
// across the channel. They come in an order from the upper level down (the
// order of the tracks and of the label rows between them); each lies as near
// the upper level as the things before it that it meets along the level
// allow. Things that do not meet along the level may lie side by side, so a
// channel is as deep as its deepest stack at one point, not as the count of
// its tracks and rows.

#include <cstddef>
#include <vector>

namespace qm::draw::levelled {

// A line's stretch along its track, or a label, from `lo` to `hi` along the level.
struct Stacked {
    double lo = 0, hi = 0;
    bool label = false;
    bool settles = false;  // a label that lies as near the lower edge as the things after it allow
};

// A box of a level reaching into the channel (a callout beside its card):
// from `lo` to `hi` along the level, `depth` in from the channel's upper
// edge, or from its lower one when `fromLower`.
struct Overhang {
    double lo = 0, hi = 0, depth = 0;
    bool fromLower = false;
};

struct Stacking {
    std::vector<double> tops;  // by item, from the channel's upper edge: a line's place, a label's top
    double depth = 0;          // the channel's depth that holds them all
};

// Stacks `items` in their order. Labels are `labelDepth` deep. The items from
// `settledFrom` on, which must be labels, lie as near the lower edge as the
// ones after them allow (their tops then hold for a channel `depth` deep).
// Items that meet an overhang along the level keep clear of it, and the
// channel is deep enough for each overhang and what lies across from it.
Stacking stackAcross(const std::vector<Stacked>& items, double labelDepth, std::size_t settledFrom,
                     const std::vector<Overhang>& overhangs = {});

}  // namespace qm::draw::levelled
