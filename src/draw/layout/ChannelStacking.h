#pragma once
// Where the lines' stretches along a channel and the labels in it lie
// across the channel. They come in an order from the upper level down (the
// order of the tracks and of the label rows between them); each lies as near
// the upper level as it fits below the things it must lie below. Things
// that do not meet along the level may lie side by side, so a channel is
// about as deep as its deepest stack at one point, not as the count of its
// tracks and rows.

#include <cstddef>
#include <utility>
#include <vector>

namespace qm::draw::levelled {

// A line's stretch along its track, or a label, from `lo` to `hi` along the level.
struct Stacked {
    double lo = 0, hi = 0;
    bool label = false;
    bool settles = false;  // lies as near the lower edge as the things below it allow
    double depth = 0;      // a label's own across the channel; 0 for the stacking's label depth
    bool atOwner = false;  // a label at its owner's end, away from its arrowhead: it may as well lie low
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

// What a stacking works in: a caller that stacks one channel after another
// keeps one and hands it to each, so that its memory is taken once, not
// afresh for every channel.
struct StackingRoom {
    std::vector<double> cells;
};

// Stacks `items` in their order, each as near the upper edge as it fits.
// An item lies below the things before it that it meets along the level
// only where `kept` holds that order (pairs of items, the one above first);
// among the others it takes the first room left between them deep enough
// for it. So a long line that merely passes the labels and lines of one
// card side lies above or below them as a whole where there is room, and
// does not carry them on to all it meets along the channel. Labels are as
// deep as they say, else `labelDepth` deep. Items that meet an overhang
// along the level keep clear of it, and the channel is deep enough for each
// overhang and what lies across from it. The items that settle, and from
// `settledFrom` on (which must be labels), then lie as near the lower edge
// of a channel `deepAtLeast` deep, or as deep as they need, as the things
// they must lie above allow: they pass below the others, into the lowest
// room left between those they meet. A label at its owner's end is also stacked after the
// lines it need not lie below, and the shallower stacking is kept. A pair
// may go against the items' order (a label to lie above a line of an
// earlier track): the items are then stacked in the order nearest theirs
// that keeps every pair, the settled ones last; where the pairs go round
// in a circle, each keeps the items' order instead.
Stacking stackAcross(const std::vector<Stacked>& items, double labelDepth, std::size_t settledFrom,
                     const std::vector<std::pair<std::size_t, std::size_t>>& kept, const std::vector<Overhang>& overhangs = {},
                     StackingRoom* room = nullptr, double deepAtLeast = 0);

}  // namespace qm::draw::levelled
