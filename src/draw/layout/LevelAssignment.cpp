#include "draw/layout/LevelAssignment.h"

#include "draw/layout/LevelAssignmentSimplex.h"
#include "draw/layout/LevelCycles.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace qm::draw {

namespace {

// Exchanges of the span tree at most, for each node: a dense dictionary's
// page takes fewer than one for each of its nodes.
constexpr long kMostExchangesPerNode = 20;
// Rounds of moving cards to the middle of the cards they link, each
// followed by the levels made shortest again: each round takes a few more
// cards into the middle, and after six few move.
constexpr int kMiddleRounds = 6;
// A card goes to the middle of the cards it links when its links there
// come to at most this much of their length where it is.
constexpr double kMiddleGain = 0.95;
// Where most cards lie on cycles the rounds do not settle: each card's
// move shifts the middles of others. There more rounds are made, a card
// goes to its middle for any gain, and the narrowest levelling the rounds
// pass is kept. On the generated dictionaries of 1,000 and 2,000 records
// that makes the sets about a tenth shorter than the sixth round's levels
// did, and 24 rounds a tenth shorter again on 2,000 records. Every round
// costs a placement of the levels anew, whose work grows faster than the
// page (about 4.7 times for twice the cards): more rounds find narrower
// levels on the larger page still, but its drawing's work would grow
// faster than the page.
constexpr int kDenseMiddleRounds = 24;
constexpr double kDenseMiddleGain = 0.99;
// Room along a level for each card beside its size (the gaps to the lines
// that pass beside it) and for each link that passes the level, in inches
// at the medium spacing: about what the placement keeps.
constexpr double kCardRoom = 2.0, kPassingRoom = 0.25;

// Cards whose links would be shorter at the median level of the cards they
// link, at most `gain` of their length where they are (a link as long as
// the levels between its ends, and at least its `minlen`, which it will
// take), go there, and every link is turned to run
// down from the end that comes first in the order of the levels so
// changed, with the levels before breaking ties (an order has no cycles).
// Links that may not turn (`mayTurn` false: links on no cycle, where few
// cards lie on cycles) keep running down from their owner: between two
// groups of cards on cycles they keep the groups' order, so that the turns
// close no cycle either. False when no link turns.
bool turnTowardsMiddles(int n, std::vector<LevelEdge>& edges, const std::vector<int>& level, const std::vector<char>& mayTurn,
                        double gain) {
    struct End {
        int level, minlen;
    };
    // Node v's links' other ends at ends[from[v] .. from[v + 1]): a dense
    // page goes through many rounds, each with every node's list.
    std::vector<int> from(static_cast<std::size_t>(n) + 1, 0);
    for (const LevelEdge& e : edges) {
        ++from[static_cast<std::size_t>(e.upper) + 1];
        ++from[static_cast<std::size_t>(e.lower) + 1];
    }
    for (int v = 0; v < n; ++v) from[v + 1] += from[v];
    std::vector<End> ends(static_cast<std::size_t>(from[n]));
    {
        std::vector<int> next(from.begin(), from.end() - 1);
        for (const LevelEdge& e : edges) {
            ends[static_cast<std::size_t>(next[e.upper]++)] = {level[e.lower], e.minlen};
            ends[static_cast<std::size_t>(next[e.lower]++)] = {level[e.upper], e.minlen};
        }
    }
    auto length = [&](int v, int at) {
        long sum = 0;
        for (int i = from[v]; i < from[v + 1]; ++i) sum += std::max(ends[i].minlen, std::abs(at - ends[i].level));
        return sum;
    };
    std::vector<double> at(level.begin(), level.end());
    bool moved = false;
    std::vector<int> sorted;
    for (int v = 0; v < n; ++v) {
        if (from[v + 1] - from[v] < 2) continue;
        sorted.clear();
        for (int i = from[v]; i < from[v + 1]; ++i) sorted.push_back(ends[i].level);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        const int median = sorted[sorted.size() / 2];
        if (median != level[v] && static_cast<double>(length(v, median)) <= gain * static_cast<double>(length(v, level[v]))) {
            at[v] = median + 0.5;  // between the cards of the median level and those below it
            moved = true;
        }
    }
    if (!moved) return false;
    bool turned = false;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        LevelEdge& e = edges[i];
        if (mayTurn[i] && (at[e.upper] != at[e.lower] ? at[e.lower] < at[e.upper] : level[e.lower] < level[e.upper])) {
            std::swap(e.upper, e.lower);
            turned = true;
        }
    }
    return turned;
}

// How wide a levelling's widest level is: its cards (`along` the level, 1
// each where not given) with their gaps, and the links that pass it.
double widestLevelOf(const Levelled& levelled, const std::vector<double>& along) {
    const std::size_t count = levelled.level.empty() ? 0 : static_cast<std::size_t>(*std::max_element(levelled.level.begin(), levelled.level.end())) + 1;
    std::vector<double> cards(count, 0.0);
    std::vector<long> passing(count + 1, 0);  // from one level to the next: links starting or ending to pass
    for (std::size_t v = 0; v < levelled.level.size(); ++v)
        cards[static_cast<std::size_t>(levelled.level[v])] += (along.empty() ? 1.0 : along[v]) + kCardRoom;
    for (const LevelEdge& e : levelled.edges) {
        ++passing[static_cast<std::size_t>(levelled.level[e.upper]) + 1];
        --passing[static_cast<std::size_t>(levelled.level[e.lower])];
    }
    double widest = 0;
    long through = 0;
    for (std::size_t l = 0; l < count; ++l) {
        through += passing[l];
        widest = std::max(widest, cards[l] + static_cast<double>(through) * kPassingRoom);
    }
    return widest;
}

}  // namespace

std::vector<LevelEdge> downwardEdges(const LayoutGraph& graph, const std::vector<int>& group) {
    const int n = static_cast<int>(graph.sizes.size());
    // Each node's links out and in.
    std::vector<int> outFrom(n + 1, 0), inFrom(n + 1, 0);
    for (const auto& l : graph.links) {
        ++outFrom[l.from + 1];
        ++inFrom[l.to + 1];
    }
    for (int v = 0; v < n; ++v) {
        outFrom[v + 1] += outFrom[v];
        inFrom[v + 1] += inFrom[v];
    }
    std::vector<int> outList(graph.links.size()), inList(graph.links.size());
    {
        std::vector<int> nextOut(outFrom.begin(), outFrom.end() - 1), nextIn(inFrom.begin(), inFrom.end() - 1);
        for (const auto& l : graph.links) {
            outList[nextOut[l.from]++] = l.to;
            inList[nextIn[l.to]++] = l.from;
        }
    }
    // The greedy order of Eades, Lin and Smyth. Links to and from nodes not yet ordered:
    std::vector<int> outs(n), ins(n);
    for (int v = 0; v < n; ++v) {
        outs[v] = outFrom[v + 1] - outFrom[v];
        ins[v] = inFrom[v + 1] - inFrom[v];
    }
    // Nodes not yet ordered wait as sinks, as sources, or in a bucket by
    // their links out less their links in (lists linked both ways).
    const int most = static_cast<int>(graph.links.size());
    std::vector<int> head(2 * static_cast<std::size_t>(most) + 1, -1), prev(n, -1), next(n, -1);
    enum : char { InBucket, Waiting, Ordered };
    std::vector<char> state(n, InBucket);
    std::vector<int> sinks, sources;
    int top = -1;  // no bucket above this one holds a node
    auto bucketOf = [&](int v) { return outs[v] - ins[v] + most; };
    auto file = [&](int v) {
        if (outs[v] == 0 || ins[v] == 0) {
            state[v] = Waiting;
            (outs[v] == 0 ? sinks : sources).push_back(v);
            return;
        }
        state[v] = InBucket;
        const int b = bucketOf(v);
        prev[v] = -1;
        next[v] = head[b];
        if (head[b] >= 0) prev[head[b]] = v;
        head[b] = v;
        top = std::max(top, b);
    };
    auto unfile = [&](int v) {  // out of its bucket, with its counts as they were
        const int b = bucketOf(v);
        if (prev[v] >= 0) next[prev[v]] = next[v];
        else head[b] = next[v];
        if (next[v] >= 0) prev[next[v]] = prev[v];
    };
    for (int v = n - 1; v >= 0; --v) file(v);
    std::reverse(sinks.begin(), sinks.end());
    std::reverse(sources.begin(), sources.end());
    std::vector<int> front, back;  // the order: front, then back from its end
    auto take = [&](int v, bool toFront) {
        if (state[v] == InBucket) unfile(v);
        state[v] = Ordered;
        (toFront ? front : back).push_back(v);
        auto lose = [&](int w, int& count) {
            if (state[w] == Ordered) return;
            if (state[w] == InBucket) unfile(w);
            --count;
            if (state[w] == InBucket) file(w);
        };
        for (int i = outFrom[v]; i < outFrom[v + 1]; ++i) lose(outList[i], ins[outList[i]]);
        for (int i = inFrom[v]; i < inFrom[v + 1]; ++i) lose(inList[i], outs[inList[i]]);
    };
    for (std::size_t ordered = 0; ordered < static_cast<std::size_t>(n);) {
        if (!sinks.empty()) {
            const int v = sinks.back();
            sinks.pop_back();
            if (state[v] != Ordered) take(v, false), ++ordered;
        } else if (!sources.empty()) {
            const int v = sources.back();
            sources.pop_back();
            if (state[v] != Ordered) take(v, true), ++ordered;
        } else {
            while (head[top] < 0) --top;
            take(head[top], true);
            ++ordered;
        }
    }
    std::vector<int> place(n);
    int at = 0;
    for (int v : front) place[v] = at++;
    for (auto it = back.rbegin(); it != back.rend(); ++it) place[*it] = at++;
    // A link on no cycle runs from its owner to its member, whatever the
    // greedy order made of it: the groups of cards on cycles go in the
    // order their links run, and the order above only within a group.
    std::vector<int> byGroup(n);
    std::iota(byGroup.begin(), byGroup.end(), 0);
    std::sort(byGroup.begin(), byGroup.end(), [&](int a, int b) { return group[a] != group[b] ? group[a] < group[b] : place[a] < place[b]; });
    for (int k = 0; k < n; ++k) place[byGroup[k]] = k;
    std::vector<LevelEdge> edges;
    edges.reserve(graph.links.size());
    for (const auto& l : graph.links) {
        const int minlen = std::max(l.minlen, 1);
        edges.push_back(place[l.from] < place[l.to] ? LevelEdge{l.from, l.to, minlen} : LevelEdge{l.to, l.from, minlen});
    }
    return edges;
}

std::vector<int> levelsOf(int n, const std::vector<LevelEdge>& edges) {
    // Each node on the first level below all its upper ends, then the
    // levels made shortest.
    std::vector<std::vector<int>> below(n);  // node: its edges down
    std::vector<int> waiting(n, 0), flow;    // node: its upper ends not yet levelled
    for (std::size_t e = 0; e < edges.size(); ++e) {
        below[edges[e].upper].push_back(static_cast<int>(e));
        ++waiting[edges[e].lower];
    }
    flow.reserve(n);
    for (int v = 0; v < n; ++v)
        if (waiting[v] == 0) flow.push_back(v);
    std::vector<int> level(n, 0);
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const int v = flow[i];
        for (int e : below[v]) {
            const int w = edges[e].lower;
            level[w] = std::max(level[w], level[v] + edges[e].minlen);
            if (--waiting[w] == 0) flow.push_back(w);
        }
    }
    shortenLevelSpans(n, edges, level, kMostExchangesPerNode * static_cast<long>(n));
    return level;
}

Levelled levelsFor(const LayoutGraph& graph, const std::vector<double>& along) {
    const int n = static_cast<int>(graph.sizes.size());
    const std::vector<int> group = cycleGroups(graph);
    Levelled levelled{downwardEdges(graph, group), {}};
    levelled.level = levelsOf(n, levelled.edges);
    // Where most cards lie on cycles, owners cannot stand above their
    // members all the same, and what a reader follows is length: any link
    // may turn there (a dense dictionary's hubs then stand among their
    // members, not above all of them). Where few do, only links on cycles.
    std::vector<int> groupSize(static_cast<std::size_t>(n), 0);
    for (int v = 0; v < n; ++v) ++groupSize[static_cast<std::size_t>(group[v])];
    const auto onCycles = std::count_if(group.begin(), group.end(), [&](int g) { return groupSize[static_cast<std::size_t>(g)] > 1; });
    const bool mostOnCycles = 2 * onCycles > n;
    std::vector<char> mayTurn;
    for (const auto& link : graph.links) mayTurn.push_back(mostOnCycles || group[link.from] == group[link.to]);
    if (!mostOnCycles) {
        for (int round = 0; round < kMiddleRounds && turnTowardsMiddles(n, levelled.edges, levelled.level, mayTurn, kMiddleGain); ++round)
            levelled.level = levelsOf(n, levelled.edges);
        return levelled;
    }
    // Long levels make long sets across them, and channels that carry the
    // lines of many cards.
    Levelled kept = levelled;
    double keptWidth = std::numeric_limits<double>::infinity();
    for (int round = 0;
         round < kDenseMiddleRounds && turnTowardsMiddles(n, levelled.edges, levelled.level, mayTurn, kDenseMiddleGain); ++round) {
        levelled.level = levelsOf(n, levelled.edges);
        if (const double width = widestLevelOf(levelled, along); width < keptWidth) {
            keptWidth = width;
            kept = levelled;
        }
    }
    return kept;
}

}  // namespace qm::draw
