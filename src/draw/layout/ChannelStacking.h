#pragma once
// Where the lines' stretches along a channel and the labels in it lie
// across the channel. They come in an order from the upper level down (the
// order of the tracks and of the label rows between them); each lies as near
// the upper level as the things before it that it meets along the level
// allow. Things that do not meet along the level may lie side by side, so a
// channel is as deep as its deepest stack at one point, not as the count of
// its tracks and rows.

#include <cstddef>
#include <limits>
#include <vector>

namespace qm::draw::levelled {

// A line's stretch along its track, or a label, from `lo` to `hi` along the level.
struct Stacked {
    double lo = 0, hi = 0;
    bool label = false;
    bool settles = false;  // lies as near the lower edge as the things after it allow
    // A label lies below the things it meets before this item; among those
    // from here up to itself it may take a room left between them.
    std::size_t roomFrom = std::numeric_limits<std::size_t>::max();
    double depth = 0;  // a label's own across the channel; 0 for the stacking's label depth
    // A label that the lines after it, up to this item, may as well pass
    // above as below (they come near it nowhere); none past its own place.
    std::size_t passedUntil = 0;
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
    std::vector<bool> inRoom;  // by item: a label that took a room between things before it (it settles no further)
    double depth = 0;          // the channel's depth that holds them all
};

// What a stacking works in: a caller that stacks one channel after another
// keeps one and hands it to each, so that its memory is taken once, not
// afresh for every channel.
struct StackingRoom {
    std::vector<double> cells;
};

// Stacks `items` in their order. Labels are as deep as they say, else
// `labelDepth` deep. The items from
// `settledFrom` on, which must be labels, lie as near the lower edge as the
// ones after them allow (their tops then hold for a channel `depth` deep).
// Items that meet an overhang along the level keep clear of it, and the
// channel is deep enough for each overhang and what lies across from it.
// Where labels let lines pass above them, they are also stacked after those
// lines, and the shallower of the two stackings is kept: a label between
// tracks otherwise carries every later line it meets below it, and those
// lines carry it on to all they meet elsewhere along the channel.
Stacking stackAcross(const std::vector<Stacked>& items, double labelDepth, std::size_t settledFrom,
                     const std::vector<Overhang>& overhangs = {}, StackingRoom* room = nullptr);

// A label in a band of label rows across a channel: band b lies below track
// b - 1 and above track b. `ownTrack` is its own line's track there (-1 for
// none); `belowOwn` when it hangs beside that line where it meets the lower level.
struct BandedLabel {
    double lo = 0, hi = 0;
    int band = 0;
    int link = -1;
    int ownTrack = -1;
    bool belowOwn = false;
};

// Where a line comes down from the upper level into the channel, and the
// track it turns along there.
struct Descent {
    double at = 0;
    int track = 0;
    int link = -1;
};

// The first band whose tracks a label may run above. Its band keeps it clear
// of the lines that come down within `margin` of its stretch and end on a
// track above it; of the tracks above it only those, and its own when it
// hangs below it, need to lie above it. The long tracks that merely pass it
// may as well run below it, where there is room.
std::vector<int> firstBandsFree(const std::vector<BandedLabel>& labels, std::vector<Descent> descents, double margin);

}  // namespace qm::draw::levelled
