#include "draw/layout/GridRouting.h"

namespace qm::draw::grid {

namespace {

constexpr double kLabelRoom = 0.3;    // more than the label's width between two shapes side by side

}  // namespace

// Routes the link under the next number; `sides` limits the ports (a bit per way in).
std::vector<Point> Router::route(std::size_t k, const GridLink& link) {
    if (taken_.size() <= k) {
        taken_.resize(k + 1);
        links_.resize(k + 1);
    }
    links_[k] = link;
    current_ = &taken_[k];
    return routeTaking(link, kAnySide);
}

// Gives back what route `k` took and routes it again with its ends on the
// other sides: across where they were up or down, and the other way round.
std::vector<Point> Router::routeOtherWay(std::size_t k) {
    Taken& t = taken_[k];
    const bool wasAcross = t.source >= 0 && ports_[t.source].inward % 2 == 0;
    release(t);
    t = Taken{};
    current_ = &t;
    return routeTaking(links_[k], wasAcross ? kUpDown : kAcross);
}

std::vector<Point> Router::routeTaking(const GridLink& link, unsigned sides) {
    const bool loop = link.from == link.to;
    // A connector back to its own shape leaves on the right and comes back from above.
    // Two shapes side by side with too little room between for the label: the
    // connector goes over or under them, where the label finds room.
    const Box &a = boxes_[link.from], &b = boxes_[link.to];
    const bool sideBySide = a.bottom < b.top && b.bottom < a.top;
    const bool narrow = !loop && sideBySide && std::max(a.left, b.left) - std::min(a.right, b.right) < link.labelWidth + kLabelRoom;
    if (narrow || sides != kAnySide) {
        const unsigned wanted = sides != kAnySide ? sides : kUpDown;
        const std::vector<int> sources = portsFacing(link.from, loop ? 1u << 2 : wanted);
        const std::vector<int> targets = portsFacing(link.to, loop ? 1u << 3 : wanted);
        if (!sources.empty() && !targets.empty())
            if (const auto found = find(link, sources, targets)) return finish(*found);
    }
    const std::vector<int> sources = portsFacing(link.from, loop ? 1u << 2 : kAnySide);
    const std::vector<int> targets = portsFacing(link.to, loop ? 1u << 3 : kAnySide);
    if (sources.empty() || targets.empty()) return straightLine(link);
    const auto found = find(link, sources, targets);
    if (!found) return straightLine(link);
    return finish(*found);
}

// The last resort when a shape has no free side: centre to centre, cut at the edges.
std::vector<Point> Router::straightLine(const GridLink& link) const {
    const Box &a = boxes_[link.from], &b = boxes_[link.to];
    return {edgeTowards(a, b.centre()), edgeTowards(b, a.centre())};
}

}  // namespace qm::draw::grid
