#pragma once
// Labels at their arrowheads in the room a card leaves within its level:
// a level is as deep as its deepest card, so between a shallower card's side
// and the channel beyond it lies room where no line runs but those of the
// card's own ports on that side. A label there is read as its set's at once.

#include "draw/layout/LevelPassages.h"
#include "draw/layout/RankRouting.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qm::draw::levelled {

// Another line this near a label (its own lies kLabelGap off) reads to the
// eye as near as its own: the label could be that line's.
constexpr double kNearLabel = kLabelGap + 0.11;

struct BesideCard {
    double p0;   // where the label starts along the level
    double off;  // how far its near edge lies off the card's side
};

// Where a link meets its member: on the member's lower side or upper side,
// and the port's p; none for a link whose label stays in the channels.
using MemberEnd = std::function<std::optional<std::pair<bool, double>>(std::size_t link)>;
// Whether a line other than the link's runs through the room on that side
// of the node's level between lo and hi along it: a port of a card there, or
// a line passing the level.
using OtherLineNear = std::function<bool(std::size_t link, int node, bool lowerSide, double lo, double hi)>;

// By link, the spot beside its member card where its label fits, on the
// side the link meets it: no other line as near as a reader needs to tell
// the lines apart, off every shape of the level and off the labels placed
// there before it (further out from the card, while the level has room).
std::vector<std::optional<BesideCard>> labelsBesideCards(const std::vector<Level>& levels, const std::vector<int>& levelOf,
                                                         const std::vector<Span>& spans, const std::vector<RankLink>& links,
                                                         const Frame& frame, const MemberEnd& memberEnd,
                                                         const OtherLineNear& otherLineNear);

}  // namespace qm::draw::levelled
