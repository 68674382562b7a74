#include "draw/layout/GridRouting.h"

#include <limits>

namespace qm::draw::grid {

namespace {

constexpr long kSearchBudget = 400000;  // steps of a search before it minds taken stretches less
constexpr long kLabelBudget = 20000;  // steps of a search that keeps off the labels before it gives up
constexpr long kCrowdBudget = 200000;  // steps of the search that minds the routes less, on large pages
constexpr double kHaste = 2.0;        // weight of the estimate: a little longer routes for much shorter searches
constexpr double kGreatHaste = 3.0;   // the weight of the estimate in a search that hurries
constexpr double kStepsPerCell = 40;  // steps of a search per cell between its ends before it hurries
constexpr int kNarrowCorridor = 1;    // blocks either side of a route's coarse way that its search may use
constexpr int kWideCorridor = 3;      // the same when the narrow corridor has no way of the route's own
constexpr int kWiderCorridor = 8;     // and when neither has, on large pages, before any search of the whole grid

}  // namespace

// The cheapest way, first round the labels and keeping well off what other
// routes took; failing that (or at once, where labels are kept off only
// lightly), across the labels where it must; where that
// search grows too large, one that minds the routes less and the labels
// not at all, so that a crowded page does not cost a search of the whole
// grid per connector. The first search keeps to a corridor round the way
// over the blocks, narrow then wide (on large pages wider still), and
// holds only where that gives a way of the route's own; then the searches
// go over the whole grid. On large pages the last of those is bounded
// too: past it the corridor's way holds, shared stretches and all, or
// where there was none, the way in the widest corridor that minds the
// other routes less; only where that has no way at all, the one over the
// whole grid that minds them least.
std::optional<Router::Found> Router::find(const GridLink& link, const std::vector<int>& sources, const std::vector<int>& targets) {
    const bool firmly = anyLabelled_ && !lightly_;
    const double label = lightly_ ? kLightLabelCell : kLabelCell;
    const Manner first = firmly ? Manner{kTaken, kOffLabels, kHaste, kSearchBudget} : Manner{kTaken, label, kHaste, kSearchBudget};
    std::optional<Found> sharing;
    bool marked = false;
    if (auto found = findWithin(link, sources, targets, first, label, sharing, marked)) return found;
    // Where the way over the blocks found no room, no way of the route's own is near.
    if (lightly_ && sharing && corridor_.wayIsCrowded()) return sharing;
    bool exhausted = false;
    // Round the labels by a way that runs along another route's line, or
    // under them by one of its own: under them, where there is one.
    if (firmly)
        if (auto found = search(link, sources, targets, {kTaken, kOffLabels, kHaste, kLabelBudget}, exhausted)) {
            if (!takesFromOthers(*found)) return found;
            if (!sharing) sharing = std::move(found);
        }
    // A page that keeps firmly off its labels is small enough to search in
    // full. On larger ones a search that grows far beyond its way's length
    // is stuck behind routes taken before it: it hurries on, first still
    // keeping off taken stretches (more), then minding them less.
    const long room = firmly ? kSearchBudget : roomFor(link, sources);
    if (auto found = search(link, sources, targets, {kTaken, label, kHaste, room}, exhausted)) return found;
    if (!exhausted) return sharing;
    if (room < kSearchBudget)
        if (auto found = search(link, sources, targets, {kTakenInAHurry, label, kGreatHaste, kSearchBudget}, exhausted))
            return found;
    if (firmly) return search(link, sources, targets, {kTakenInACrowd, 0, kHaste, std::numeric_limits<long>::max()}, exhausted);
    exhausted = false;
    if (auto found = search(link, sources, targets, {kTakenInACrowd, 0, kHaste, kCrowdBudget}, exhausted)) return found;
    if (sharing || !exhausted) return sharing;
    if (lightly_ && marked) {
        // No way at all that keeps off the others: the one in the widest
        // corridor that takes little of theirs. Over the whole grid, that
        // search would flood the page; minding them less, it runs along
        // them for long stretches.
        within_ = true;
        auto found = search(link, sources, targets, {kTakenInACrowd, 0, kHaste, std::numeric_limits<long>::max()}, exhausted);
        within_ = false;
        if (found) return found;
    }
    return search(link, sources, targets, {kTakenAtLast, 0, kHaste, std::numeric_limits<long>::max()}, exhausted);
}

// A way of the route's own within a corridor round its way over the
// blocks: one that runs along no stretch and ends at no port another
// route has. `marked` tells whether the blocks had a way; the widest
// corridor searched stays marked.
std::optional<Router::Found> Router::findWithin(const GridLink& link, const std::vector<int>& sources,
                                                const std::vector<int>& targets, const Manner& manner, double label,
                                                std::optional<Found>& sharing, bool& marked) {
    std::vector<int> starts, ends;
    for (int p : sources) starts.push_back(ports_[p].cell);
    for (int p : targets) ends.push_back(ports_[p].cell);
    if (!corridor_.findWay(starts, ends, directions_ == 8, label,
                           [this](int bi, int bj, RoutingCorridor::Rooms& room) {
                               // Through a block, only large pages ask: there most routes cross many
                               // blocks, and the narrow gaps between cards decide which way has room.
                               freeSteps_.roomOf(bi, bj, lightly_, room);
                           }))
        return std::nullopt;
    marked = true;
    for (int widen : {kNarrowCorridor, kWideCorridor, kWiderCorridor}) {
        // The widest only on large pages, and not where the way over the
        // blocks found no room and a way through the others is at hand.
        if (widen == kWiderCorridor && (!lightly_ || (sharing && corridor_.wayIsCrowded()))) break;
        corridor_.mark(widen);
        corridor_.measureToEnds();
        within_ = true;
        bool exhausted = false;
        auto found = search(link, sources, targets, manner, exhausted);
        within_ = false;
        if (found && !takesFromOthers(*found)) return found;
        if (found) sharing = std::move(found);
    }
    return std::nullopt;
}

// Whether the way runs along a stretch another route has, starts or ends at
// a port another route uses, or puts its arrowhead on another's line or its
// line through another's arrowhead.
bool Router::takesFromOthers(const Found& found) const {
    if (ports_[found.source].used > 0 || ports_[found.target].used > 0 || passedByOthers(found.target)) return true;
    for (std::size_t k = 1; k < found.cells.size(); ++k) {
        const int from = found.cells[k - 1], to = found.cells[k];
        const std::uint16_t leaving = meets_[meetsAt(from % nx_, from / nx_)];
        if ((leaving & kArrowMeet) || runsAlong(leaving, meets_[meetsAt(to % nx_, to / nx_)], directionBetween(from, to)))
            return true;
    }
    return false;
}

// The steps a search may take before it hurries: in proportion to the cells between the ends.
long Router::roomFor(const GridLink& link, const std::vector<int>& sources) const {
    const Reach reach = reachOf(boxes_[link.to]);
    const int from = ports_[sources.front()].cell;
    const double cells = reach.estimate(from % nx_, from / nx_, directions_);
    return std::clamp(static_cast<long>(kStepsPerCell * cells), kLabelBudget, kSearchBudget);
}

}  // namespace qm::draw::grid
