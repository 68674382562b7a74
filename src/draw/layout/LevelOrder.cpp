#include "draw/layout/LevelOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace qm::draw {

namespace {

constexpr int kMostSweeps = 24;        // ordering sweeps at most
constexpr int kLeastSweeps = 4;        // and at least, unless one leaves no crossings
// Each sweep passes every place a long link keeps through a level. Where
// links run through hundreds of levels those places far outnumber the
// cards and links, and the sweeps stop after about this many places passed
// per card and link, so that the ordering grows with the graph, not with
// the square of its depth.
constexpr std::size_t kVisitsPerCardAndLink = 1000;
constexpr int kSweepsWithoutGain = 4;  // the ordering stops after this many sweeps that found no fewer crossings
constexpr std::int64_t kWorthwhile = 200;  // fewer by a 200th of the crossings: a gain
constexpr int kTransposePasses = 2;    // passes of neighbour swaps after each sweep
// Rounds of the first order by linked cards: on a dense dictionary's page
// the lines stop growing shorter after about 30. The last few of them set
// each card at the median of its linked cards rather than their mean.
constexpr int kLinkedCardRounds = 30;
constexpr int kMedianRounds = 2;
constexpr int kStraighteningPasses = 8;  // passes of neighbour swaps along a level toward straight links

// Every edge between neighbouring levels, as (upper, lower), link by link
// and down each link: a link's passing places are numbered in that order
// from `firstPlace` on. They are made again each time they are asked for
// rather than kept: on a deep page there are millions of them.
template <typename Visit>
void eachPair(const std::vector<LevelEdge>& edges, const std::vector<int>& levels, int firstPlace, Visit visit) {
    int passing = firstPlace;
    for (const LevelEdge& e : edges) {
        int from = e.upper;
        for (int l = levels[e.upper] + 1; l < levels[e.lower]; ++l) {
            visit(from, passing);
            from = passing++;
        }
        visit(from, e.lower);
    }
}

// Lists of neighbours by node, in the order `pairs` gives them. `next` is
// room to work in, kept from one call to the next: the lists run to
// millions of entries.
template <typename Pairs>
void gather(Pairs pairs, std::size_t nodes, bool byFirst, std::vector<int>& from, std::vector<int>& list,
            std::vector<int>& next) {
    from.assign(nodes + 1, 0);
    pairs([&](int a, int b) { ++from[(byFirst ? a : b) + 1]; });
    for (std::size_t v = 0; v < nodes; ++v) from[v + 1] += from[v];
    list.resize(static_cast<std::size_t>(from[nodes]));
    next.assign(from.begin(), from.end() - 1);
    pairs([&](int a, int b) { list[next[byFirst ? a : b]++] = byFirst ? b : a; });
}


// Crossings between the edges from level `l` to the next, counted as
// inversions of the lower ends in the order of the upper ones.
std::int64_t crossingsBelow(const Layered& g, int l, std::vector<int>& ends, std::vector<int>& tree) {
    ends.clear();
    for (int u : g.order[l]) {
        const std::size_t first = ends.size();
        for (int w : g.below(u)) ends.push_back(g.pos[w]);
        std::sort(ends.begin() + static_cast<std::ptrdiff_t>(first), ends.end());
    }
    const std::size_t size = g.order[l + 1].size();
    tree.assign(size + 1, 0);
    std::int64_t crossings = 0, seen = 0;
    for (int p : ends) {
        std::int64_t atOrBefore = 0;
        for (std::size_t i = static_cast<std::size_t>(p) + 1; i > 0; i -= i & (~i + 1)) atOrBefore += tree[i];
        crossings += seen - atOrBefore;
        ++seen;
        for (std::size_t i = static_cast<std::size_t>(p) + 1; i <= size; i += i & (~i + 1)) ++tree[i];
    }
    return crossings;
}

std::int64_t crossings(const Layered& g) {
    std::vector<int> ends, tree;
    std::int64_t all = 0;
    for (int l = 0; l + 1 < static_cast<int>(g.order.size()); ++l) all += crossingsBelow(g, l, ends, tree);
    return all;
}

// The places of the nodes given, sorted, added to `places`. Most nodes are
// passing places with one neighbour each way.
void addPlaces(const Layered& g, Layered::Range nodes, std::vector<int>& places) {
    if (nodes.size() == 1) {
        places.push_back(g.pos[*nodes.begin()]);
        return;
    }
    const std::size_t first = places.size();
    for (int w : nodes) places.push_back(g.pos[w]);
    std::sort(places.begin() + static_cast<std::ptrdiff_t>(first), places.end());
}

// The median of sorted places, weighted towards the side where they lie closer together.
double median(const int* p, std::size_t size) {
    const std::size_t m = size / 2;
    if (size % 2 == 1) return p[m];
    if (size == 2) return (p[0] + p[1]) / 2.0;
    const double left = p[m - 1] - p[0], right = p[size - 1] - p[m];
    if (left + right <= 0) return (p[m - 1] + p[m]) / 2.0;
    return (p[m - 1] * right + p[m] * left) / (left + right);
}

// Nodes by their wanted places, which lie in [0, `places`), those wanting
// the same place in the order they came: dealt out by the whole place first
// (a place is wanted by few nodes), then each short run sorted.
void sortByPlace(std::vector<std::pair<double, int>>& nodes, std::size_t places) {
    auto whole = [&](double p) { return std::min(static_cast<std::size_t>(p), places); };
    std::vector<int> from(places + 2, 0);
    for (const auto& node : nodes) ++from[whole(node.first) + 1];
    for (std::size_t b = 0; b + 1 < from.size(); ++b) from[b + 1] += from[b];
    std::vector<std::pair<double, int>> sorted(nodes.size());
    std::vector<int> next(from.begin(), from.end() - 1);
    for (const auto& node : nodes) sorted[static_cast<std::size_t>(next[whole(node.first)]++)] = node;
    for (std::size_t b = 0; b + 1 < from.size(); ++b)
        for (int i = from[b] + 1; i < from[b + 1]; ++i)
            for (int j = i; j > from[b] && sorted[j].first < sorted[j - 1].first; --j) std::swap(sorted[j], sorted[j - 1]);
    nodes = std::move(sorted);
}

// Level `l`'s nodes by the median place of their neighbours on the level
// above (or below); a node with none there keeps its place.
void sortByMedians(Layered& g, int l, bool fromAbove, std::vector<int>& places) {
    std::vector<int>& level = g.order[l];
    std::vector<std::pair<double, int>> moving;
    std::vector<bool> kept(level.size(), false);
    for (std::size_t i = 0; i < level.size(); ++i) {
        const Layered::Range next = fromAbove ? g.above(level[i]) : g.below(level[i]);
        if (next.empty()) {
            kept[i] = true;
            continue;
        }
        if (next.size() == 1) {
            moving.push_back({static_cast<double>(g.pos[*next.begin()]), level[i]});
            continue;
        }
        places.clear();
        addPlaces(g, next, places);
        moving.push_back({median(places.data(), places.size()), level[i]});
    }
    sortByPlace(moving, g.order[fromAbove ? l - 1 : l + 1].size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < level.size(); ++i)
        if (!kept[i]) level[i] = moving[next++].second;
    g.number(l);
}

// Crossings between the edges of a node at sorted places [a, aEnd) and
// those of a node after it at [b, bEnd).
std::int64_t pairCrossings(const int* a, const int* aEnd, const int* b, const int* bEnd) {
    std::int64_t count = 0;
    const int* j = b;
    for (; a != aEnd; ++a) {
        while (j != bEnd && *j < *a) ++j;
        count += j - b;
    }
    return count;
}

// Neighbours on level `l` swapped, for up to `passes` passes along it,
// wherever `better`(place along the level, the node there and the one
// after it by their places before the passes, the crossings of their
// edges as they stand and swapped) says so. Swaps on one level leave the
// places of the nodes next to it alone: above at from[2i] .. from[2i + 1],
// below at from[2i + 1] .. from[2i + 2].
template <typename Better>
void swapNeighbours(Layered& g, int l, int passes, std::vector<int>& places, std::vector<int>& from, Better better) {
    std::vector<int>& level = g.order[l];
    const std::size_t m = level.size();
    if (m < 2) return;
    places.clear();
    from.assign(2 * m + 1, 0);
    for (std::size_t i = 0; i < m; ++i) {
        addPlaces(g, g.above(level[i]), places);
        from[2 * i + 1] = static_cast<int>(places.size());
        addPlaces(g, g.below(level[i]), places);
        from[2 * i + 2] = static_cast<int>(places.size());
    }
    std::vector<int> slot(m);
    std::iota(slot.begin(), slot.end(), 0);
    const int* p = places.data();
    auto crossingsOf = [&](int a, int b) {  // slot a's node before slot b's
        return pairCrossings(p + from[2 * a], p + from[2 * a + 1], p + from[2 * b], p + from[2 * b + 1]) +
               pairCrossings(p + from[2 * a + 1], p + from[2 * a + 2], p + from[2 * b + 1], p + from[2 * b + 2]);
    };
    for (int pass = 0; pass < passes; ++pass) {
        bool swapped = false;
        for (std::size_t i = 0; i + 1 < m; ++i) {
            const int a = slot[i], b = slot[i + 1];
            if (better(i, a, b, crossingsOf(a, b), crossingsOf(b, a))) {
                std::swap(slot[i], slot[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    std::vector<int> was = level;
    for (std::size_t i = 0; i < m; ++i) level[i] = was[slot[i]];
    g.number(l);
}

// Neighbours on a level swapped wherever that makes fewer crossings, for
// a few passes along it.
void transpose(Layered& g, int l, std::vector<int>& places, std::vector<int>& from) {
    swapNeighbours(g, l, kTransposePasses, places, from,
                   [](std::size_t, int, int, std::int64_t now, std::int64_t swapped) { return swapped < now; });
}

// Every link between two cards, with its passing places (if any) at through[first .. last).
struct PassingLinks {
    struct Link {
        int upper, lower;
        std::size_t first, last;
    };
    std::vector<Link> links;
    std::vector<int> through;
};

PassingLinks passingLinksOf(const Layered& g) {
    PassingLinks all;
    for (int v = 0; v < static_cast<int>(g.level.size()); ++v) {
        if (!g.isReal(v)) continue;
        for (int next : g.below(v)) {
            const std::size_t first = all.through.size();
            while (!g.isReal(next) && g.below(next).size() == 1) {
                all.through.push_back(next);
                next = *g.below(next).begin();
            }
            if (g.isReal(next)) all.links.push_back({v, next, first, all.through.size()});
            else all.through.resize(first);
        }
    }
    return all;
}

// The sweeps keep the order with the fewest crossings, and where going
// round a crowd costs no more crossings than going through it, a long
// link may be led far to one side and back: a line several times as long
// as its ends lie apart. Each passing place is then moved toward the
// straight line between its link's ends (places as ranks 0-1 on each
// level) wherever that adds no crossing.
void straightenPassingPlaces(Layered& g) {
    const PassingLinks passing = passingLinksOf(g);
    std::vector<int> link(g.level.size(), -1);  // every passing place's link
    for (std::size_t k = 0; k < passing.links.size(); ++k)
        for (std::size_t i = passing.links[k].first; i < passing.links[k].last; ++i) link[passing.through[i]] = static_cast<int>(k);
    auto rank = [&](int v) { return (g.pos[v] + 0.5) / static_cast<double>(g.order[g.level[v]].size()); };
    std::vector<double> wanted;
    std::vector<int> places, from;
    for (int l = 0; l < static_cast<int>(g.order.size()); ++l) {
        const std::vector<int>& level = g.order[l];
        const std::size_t m = level.size();
        wanted.assign(m, 0);
        // Wanted places along the level. A card wants its own, so that a
        // passing place moves past other passing places only.
        for (std::size_t i = 0; i < m; ++i) {
            const int v = level[i];
            if (link[v] < 0) {
                wanted[i] = static_cast<double>(i);
                continue;
            }
            const auto& c = passing.links[static_cast<std::size_t>(link[v])];
            const double top = rank(c.upper), bottom = rank(c.lower);
            const double along = static_cast<double>(l - g.level[c.upper]) / (g.level[c.lower] - g.level[c.upper]);
            wanted[i] = (top + (bottom - top) * along) * static_cast<double>(m) - 0.5;
        }
        swapNeighbours(g, l, kStraighteningPasses, places, from, [&](std::size_t i, int a, int b, std::int64_t now, std::int64_t swapped) {
            const double at = static_cast<double>(i);
            const double off = std::abs(wanted[a] - at) + std::abs(wanted[b] - at - 1);
            const double offSwapped = std::abs(wanted[b] - at) + std::abs(wanted[a] - at - 1);
            return swapped <= now && offSwapped < off - 0.5;
        });
    }
}

// A first order for the sweeps, drawn from the whole page: round after
// round, each card goes to the mean of its own place and those of the
// cards at the far ends of its links, each link's passing places onto the
// straight line between its ends, and each level is sorted by those. The
// sweeps look only at the next level, where a long link's passing place
// follows the one before it: from the walk's first order, long links stay
// bent, and each bend is a run across a channel that other lines must
// stack beside.
// The mean spreads the cards out, but it weighs a far card more the
// farther it is: a card linked to a group and to one card across the page
// stands between them, and every one of its lines runs far. The last
// rounds take the median instead, where the card's lines run across least
// in all.
void orderByLinkedCards(Layered& g, int medianRounds) {
    const PassingLinks chains = passingLinksOf(g);
    std::vector<int> linkedFrom(g.level.size() + 1, 0), linked(2 * chains.links.size());  // every card's linked cards
    for (const auto& c : chains.links) {
        ++linkedFrom[static_cast<std::size_t>(c.upper) + 1];
        ++linkedFrom[static_cast<std::size_t>(c.lower) + 1];
    }
    std::partial_sum(linkedFrom.begin(), linkedFrom.end(), linkedFrom.begin());
    {
        std::vector<int> next(linkedFrom.begin(), linkedFrom.end() - 1);
        for (const auto& c : chains.links) {
            linked[static_cast<std::size_t>(next[c.upper]++)] = c.lower;
            linked[static_cast<std::size_t>(next[c.lower]++)] = c.upper;
        }
    }
    std::vector<double> near;
    // Places by rank, 0 to 1 along every level, so that a narrow level spreads as far as a wide one.
    std::vector<double> at(g.level.size()), sum(g.level.size()), weight(g.level.size());
    auto rank = [&] {
        for (const auto& level : g.order)
            for (std::size_t i = 0; i < level.size(); ++i) at[level[i]] = (static_cast<double>(i) + 0.5) / static_cast<double>(level.size());
    };
    rank();
    std::vector<std::pair<double, int>> sorted;
    for (int round = 0; round < kLinkedCardRounds; ++round) {
        if (round < kLinkedCardRounds - medianRounds) {
            for (std::size_t v = 0; v < at.size(); ++v) {
                sum[v] = at[v];
                weight[v] = 1;
            }
            for (const auto& c : chains.links) {
                sum[c.upper] += at[c.lower];
                sum[c.lower] += at[c.upper];
                ++weight[c.upper];
                ++weight[c.lower];
            }
            for (std::size_t v = 0; v < at.size(); ++v)
                if (g.isReal(static_cast<int>(v))) at[v] = sum[v] / weight[v];
        } else {
            // Each card's median from the places of the round before, as the means are.
            const std::vector<double> was = at;
            for (std::size_t v = 0; v < at.size(); ++v) {
                if (!g.isReal(static_cast<int>(v))) continue;
                near.assign(1, was[v]);
                for (int k = linkedFrom[v]; k < linkedFrom[v + 1]; ++k) near.push_back(was[static_cast<std::size_t>(linked[static_cast<std::size_t>(k)])]);
                const auto middle = near.begin() + static_cast<std::ptrdiff_t>(near.size() / 2);
                std::nth_element(near.begin(), middle, near.end());
                at[v] = near.size() % 2 == 1 ? *middle : (*middle + *std::max_element(near.begin(), middle)) / 2;
            }
        }
        for (const auto& c : chains.links) {
            const double from = at[c.upper], to = at[c.lower];
            const double levels = g.level[c.lower] - g.level[c.upper];
            for (std::size_t k = c.first; k < c.last; ++k)
                at[chains.through[k]] = from + (to - from) * (g.level[chains.through[k]] - g.level[c.upper]) / levels;
        }
        for (auto& level : g.order) {
            sorted.clear();
            for (std::size_t i = 0; i < level.size(); ++i) sorted.push_back({at[level[i]], static_cast<int>(i)});
            std::sort(sorted.begin(), sorted.end());
            const std::vector<int> was = level;
            for (std::size_t i = 0; i < level.size(); ++i) level[i] = was[static_cast<std::size_t>(sorted[i].second)];
        }
        rank();
    }
    for (int l = 0; l < static_cast<int>(g.order.size()); ++l) g.number(l);
}

}  // namespace

Layered layered(int n, const std::vector<LevelEdge>& edges, const std::vector<int>& levels) {
    // First numbered as they come: the graph's nodes, then the passing places link by link.
    std::vector<int> firstPlace(edges.size());
    std::size_t total = static_cast<std::size_t>(n);
    for (std::size_t k = 0; k < edges.size(); ++k) {
        firstPlace[k] = static_cast<int>(total);
        total += static_cast<std::size_t>(std::max(0, levels[edges[k].lower] - levels[edges[k].upper] - 1));
    }
    std::vector<int> outFrom(n + 1, 0), out(edges.size());  // every node's links down, in their order
    for (const LevelEdge& e : edges) ++outFrom[e.upper + 1];
    for (int v = 0; v < n; ++v) outFrom[v + 1] += outFrom[v];
    std::vector<int> next(outFrom.begin(), outFrom.end() - 1);
    for (std::size_t k = 0; k < edges.size(); ++k) out[next[edges[k].upper]++] = static_cast<int>(k);
    const int count = n == 0 ? 0 : *std::max_element(levels.begin(), levels.end()) + 1;
    // A depth-first walk down from the top nodes gives the first order:
    // what hangs from one node starts out together. A link's passing places
    // have no other way in or out, so the walk goes down them in one go.
    std::vector<std::vector<int>> order(count);
    std::vector<bool> seen(n, false);
    std::vector<std::pair<int, int>> walk;  // node, its next link down
    auto reach = [&](int v) {
        seen[v] = true;
        order[levels[v]].push_back(v);
        walk.push_back({v, outFrom[v]});
    };
    auto visit = [&](int root) {
        if (seen[root]) return;
        reach(root);
        while (!walk.empty()) {
            const int v = walk.back().first;
            if (walk.back().second == outFrom[v + 1]) {
                walk.pop_back();
                continue;
            }
            const int k = out[walk.back().second++];
            const LevelEdge& e = edges[k];
            for (int l = levels[e.upper] + 1, place = firstPlace[k]; l < levels[e.lower]; ++l) order[l].push_back(place++);
            if (!seen[e.lower]) reach(e.lower);
        }
    };
    std::vector<bool> entered(n, false);
    for (const LevelEdge& e : edges) entered[e.lower] = true;
    for (int v = 0; v < n; ++v)
        if (!entered[v]) visit(v);
    for (int v = 0; v < n; ++v) visit(v);

    // Then numbered again level by level in that order.
    std::vector<int> renumbered(total);
    int number = 0;
    for (const auto& level : order)
        for (int v : level) renumbered[v] = number++;
    Layered g;
    g.graphNode.assign(total, -1);
    g.nodeOf.resize(n);
    g.level.resize(total);
    for (int l = 0; l < count; ++l)
        for (int v : order[l]) g.level[renumbered[v]] = l;
    for (int v = 0; v < n; ++v) {
        g.graphNode[renumbered[v]] = v;
        g.nodeOf[v] = renumbered[v];
    }
    auto renumberedPairs = [&](auto visit) {
        eachPair(edges, levels, n, [&](int a, int b) { visit(renumbered[a], renumbered[b]); });
    };
    gather(renumberedPairs, total, true, g.downFrom, g.down, next);
    gather(renumberedPairs, total, false, g.upFrom, g.up, next);
    g.order = std::move(order);
    for (auto& level : g.order)
        for (int& v : level) v = renumbered[v];
    g.pos.assign(total, 0);
    for (int l = 0; l < count; ++l) g.number(l);
    return g;
}

// From each of the orders by linked cards (with and without the median
// rounds), sweeps down and up by medians, each followed by neighbour swaps;
// the order with the fewest crossings from either is kept. Neither start
// wins on every page: on a small page the sweeps undo much of the first
// order, and where they do, the medians' start may end with more crossings.
void orderLevels(Layered& g, std::size_t links, const LayoutWatch& watch) {
    const int count = static_cast<int>(g.order.size());
    const std::size_t visits = kVisitsPerCardAndLink * (g.nodeOf.size() + links);
    const int most = static_cast<int>(std::clamp<std::size_t>(visits / std::max<std::size_t>(g.level.size(), 1), kLeastSweeps, kMostSweeps));
    const std::vector<std::vector<int>> walked = g.order;
    std::vector<std::vector<int>> best;
    std::int64_t fewest = -1;
    std::vector<int> places, from;
    for (int medianRounds : {kMedianRounds, 0}) {
        g.order = walked;
        orderByLinkedCards(g, medianRounds);
        std::int64_t fewestHere = crossings(g);
        if (fewest < 0 || fewestHere < fewest) {
            fewest = fewestHere;
            best = g.order;
        }
        for (int sweep = 0, without = 0; sweep < most && without < kSweepsWithoutGain && fewestHere > 0; ++sweep) {
            watch.checkStop();
            if (sweep % 2 == 0)
                for (int l = 1; l < count; ++l) sortByMedians(g, l, true, places);
            else
                for (int l = count - 2; l >= 0; --l) sortByMedians(g, l, false, places);
            for (int l = 0; l < count; ++l) transpose(g, l, places, from);
            const std::int64_t now = crossings(g);
            // A sweep that saves only a few crossings counts as none.
            without = now < fewestHere - std::max<std::int64_t>(1, fewestHere / kWorthwhile) ? 0 : without + 1;
            fewestHere = std::min(fewestHere, now);
            if (now < fewest) {
                fewest = now;
                best = g.order;
            }
        }
    }
    g.order = std::move(best);
    for (int l = 0; l < count; ++l) g.number(l);
    straightenPassingPlaces(g);
}

}  // namespace qm::draw
