/*
 * Finds, for each link whose member end is known, a spot for its label beside the member's card,
 * in the room between the card's side and its level's edge, on the side the end gives. Links are
 * handled in order, and each label is kept clear of labels placed before it on the same level and
 * side, of the level's other cards, and of other lines near it. The result is indexed like `links`
 * and is empty where no spot fits.
 */
#include "draw/layout/LabelsBesideCards.h"

#include <algorithm>
#include <map>

namespace qm::draw::levelled {

std::vector<std::optional<BesideCard>> labelsBesideCards(const std::vector<Level>& levels, const std::vector<int>& levelOf,
                                                         const std::vector<Span>& spans, const std::vector<RankLink>& links,
                                                         const Frame& frame, const MemberEnd& memberEnd,
                                                         const OtherLineNear& otherLineNear) {
    std::vector<std::optional<BesideCard>> beside(links.size());
    struct Placed {
        double p0, p1, q0, q1;
    };
    std::map<std::pair<int, bool>, std::vector<Placed>> taken;  // by level and side
    for (std::size_t k = 0; k < links.size(); ++k) {
        const std::optional<std::pair<bool, double>> end = memberEnd(k);
        if (!end) continue;
        const auto [lowerSide, port] = *end;
        const int m = links[k].to;
        const Span& card = spans[static_cast<std::size_t>(m)];
        const int l = levelOf[static_cast<std::size_t>(m)];
        const Level& level = levels[static_cast<std::size_t>(l)];
        // From the card's side to the level's edge.
        const double room = lowerSide ? level.centre + level.after - card.q1 : card.q0 - (level.centre - level.before);
        const double along = frame.along(links[k].labelWidth, links[k].labelHeight);
        const double across = frame.across(links[k].labelWidth, links[k].labelHeight);
        // Skips the link when the room cannot hold the label with a row gap on both sides.
        if (room < across + 2 * kRowGap) continue;
        std::vector<Placed>& placed = taken[{l, lowerSide}];
        // The side away from the card's middle first: the card's other lines come on the inner one.
        const double right = port + kLabelGap, left = port - kLabelGap - along;
        // With the port right of the card's middle, the right side is tried first.
        const bool rightFirst = port > (card.p0 + card.p1) / 2;
        for (double p0 : {rightFirst ? right : left, rightFirst ? left : right}) {
            const double p1 = p0 + along;
            // A side where another line runs within kNearLabel of the label's extent along the
            // card is skipped.
            if (otherLineNear(k, m, lowerSide, p0 - kNearLabel, p1 + kNearLabel)) continue;
            auto meets = [&](double q0, double q1, double lo0, double lo1, double hi0, double hi1) {
                // Two boxes meet unless they are at least kRowGap apart on one axis; lo0, lo1 are
                // the other box's p0, q0 and hi0, hi1 its p1, q1.
                return p0 < hi0 + kRowGap && lo0 < p1 + kRowGap && q0 < hi1 + kRowGap && lo1 < q1 + kRowGap;
            };
            // Nearest the card where it meets no label placed before it and
            // no shape (a neighbour or a callout may reach into the room).
            std::vector<double> offs{kRowGap};
            // Each earlier label adds the offset just past its far edge: on the lower side, with
            // card.q1 = 2 and o.q1 = 2.5, that is 0.5 + kRowGap.
            for (const Placed& o : placed)
                offs.push_back(lowerSide ? o.q1 - card.q1 + kRowGap : card.q0 - o.q0 + kRowGap);
            std::sort(offs.begin(), offs.end());
            for (double off : offs) {
                // Drops offsets nearer the card than a row gap, and those that would carry the
                // label past the level's edge.
                if (off < kRowGap || off + across + kRowGap > room) continue;
                const double q0 = lowerSide ? card.q1 + off : card.q0 - off - across, q1 = q0 + across;
                if (std::any_of(placed.begin(), placed.end(), [&](const Placed& o) { return meets(q0, q1, o.p0, o.q0, o.p1, o.q1); }) ||
                    std::any_of(level.nodes.begin(), level.nodes.end(), [&](int n) {
                        const Span& s = spans[static_cast<std::size_t>(n)];
                        return n != m && meets(q0, q1, s.p0, s.q0, s.p1, s.q1);
                    }))
                    continue;
                placed.push_back({p0, p1, q0, q1});
                // Records where the label starts along the card and how far it lies from the card.
                beside[k] = BesideCard{p0, off};
                break;
            }
            if (beside[k]) break;
        }
    }
    return beside;
}

}  // namespace qm::draw::levelled
