#include "draw/layout/LevelAssignmentSimplex.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

namespace qm::draw {

namespace {

// A set of nodes kept as bits: the next node in it from a given one on is
// found 64 nodes at a time.
class NodeSet {
public:
    explicit NodeSet(int n) : n_(n), words_((static_cast<std::size_t>(n) + 63) / 64, 0) {}
    void set(int v, bool in) {
        const std::uint64_t bit = std::uint64_t{1} << (v % 64);
        std::uint64_t& word = words_[static_cast<std::size_t>(v / 64)];
        word = in ? word | bit : word & ~bit;
    }
    // The first node in the set at or after `v`; the node count when none is.
    int next(int v) const {
        if (v >= n_) return n_;
        std::size_t w = static_cast<std::size_t>(v / 64);
        std::uint64_t word = words_[w] & (~std::uint64_t{0} << (v % 64));
        while (word == 0) {
            if (++w == words_.size()) return n_;
            word = words_[w];
        }
        return static_cast<int>(w * 64) + std::countr_zero(word);
    }

private:
    int n_;
    std::vector<std::uint64_t> words_;
};

// A spanning tree of tight links over the nodes (one tree for each
// connected part), numbered so that whether a node lies below a tree link
// takes two comparisons: a walk numbers a node (`lim`) after all the nodes
// below it, which lie between its `low` and its `lim`. The numbers leave
// room between them: a part of the tree that an exchange hangs from
// another node is numbered again in the room left below that node, and
// the rest of the tree keeps its numbers. Only when the room runs out is
// the whole tree numbered again.
class SpanTree {
public:
    SpanTree(int n, const std::vector<LevelEdge>& edges, std::vector<int>& level)
        : n_(n), edges_(edges), level_(level), incident_(n), treeLinks_(n), parentEdge_(n, -1),
          low_(n), lim_(n), used_(n), net_(n, 0), below_(n), size_(n), treeSize_(n, 1), linksDown_(n), linksUp_(n), negative_(n) {
        for (std::size_t e = 0; e < edges.size(); ++e) {
            incident_[edges[e].upper].push_back(static_cast<int>(e));
            incident_[edges[e].lower].push_back(static_cast<int>(e));
            linksDown_[edges[e].upper].push_back({static_cast<int>(e), edges[e].lower});
            linksUp_[edges[e].lower].push_back({static_cast<int>(e), edges[e].upper});
            ++net_[edges[e].upper];
            --net_[edges[e].lower];
        }
    }

    // Levels moved until a tree of tight links spans each connected part:
    // from a node, the tree grows along tight links; where none is left,
    // the tree moves as a whole by the least slack of a link out of it.
    void makeTight() {
        std::vector<char> inTreeNode(n_, 0);
        std::vector<int> treeNodes, stack;
        auto grow = [&](int from) {
            stack.push_back(from);
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                for (int e : incident_[v]) {
                    const int w = other(e, v);
                    if (inTreeNode[w] || slack(e) != 0) continue;
                    inTreeNode[w] = 1;
                    join(e);
                    treeNodes.push_back(w);
                    stack.push_back(w);
                }
            }
        };
        for (int root = 0; root < n_; ++root) {
            if (inTreeNode[root]) continue;
            treeNodes.assign(1, root);
            inTreeNode[root] = 1;
            grow(root);
            for (;;) {
                int best = -1, least = INT_MAX;
                for (int v : treeNodes)
                    for (int e : incident_[v])
                        if (!inTreeNode[other(e, v)] && slack(e) < least) least = slack(e), best = e;
                if (best < 0) break;
                const bool treeAbove = inTreeNode[edges_[best].upper];
                for (int v : treeNodes) level_[v] += treeAbove ? least : -least;
                grow(treeAbove ? edges_[best].upper : edges_[best].lower);
            }
            for (int v : treeNodes) treeSize_[v] = static_cast<int>(treeNodes.size());
        }
        number();
    }

    // One exchange: a tree link with a negative cut value (lengthening it
    // would shorten the links across its cut in all) leaves the tree, and
    // the link back across the cut with the least slack enters it, made
    // tight by moving the nodes on its side of the cut. False when no tree
    // link has a negative cut value: the spans are the shortest.
    bool exchange() {
        // Of the nodes whose tree link up has a negative cut value, the
        // most negative leaves: on a dense network that takes half the
        // exchanges the first few found would.
        int leaving = -1, worst = 0;
        for (int v = negative_.next(0); v < n_; v = negative_.next(v + 1))
            if (const int cut = cutValue(v); cut < worst) worst = cut, leaving = v;
        if (leaving < 0) return false;
        // Below `leaving` is the side of the cut the leaving link runs down
        // from (its upper end there) or into; the entering link runs the
        // other way across the cut.
        const int out = parentEdge_[leaving];
        const bool sideAbove = edges_[out].upper == leaving;
        int entering = -1, least = INT_MAX;
        // The links across the cut that run the other way, looked for from
        // the smaller side: the nodes below `leaving`, or the others (those
        // of other trees have no link across). No tree link but the leaving
        // one crosses the cut, and that one runs the wrong way.
        auto consider = [&](const std::vector<std::pair<int, int>>& links, bool otherBelow) {
            for (const auto& [e, w] : links) {
                if (isBelow(w, leaving) != otherBelow) continue;
                const int gap = slack(e);  // the first link of the least slack, whichever side it is looked for from
                if (gap < least || (gap == least && e < entering)) least = gap, entering = e;
            }
        };
        const bool belowIsSmaller = 2 * size_[leaving] < treeSize_[leaving];
        if (belowIsSmaller) {
            partFrom(leaving, out);
            for (const auto& [v, by] : part_) consider(sideAbove ? linksUp_[v] : linksDown_[v], false);
        } else {
            for (int v = 0; v < n_; ++v)
                if (!isBelow(v, leaving)) consider(sideAbove ? linksDown_[v] : linksUp_[v], true);
        }
        // The nodes below `leaving` now hang from the end of the entering
        // link outside them; the sums on the way up from where they hung
        // and from where they hang now change by theirs, up to the lowest
        // node above both.
        const int a = edges_[entering].upper, b = edges_[entering].lower;
        const int inside = isBelow(a, leaving) ? a : b, outside = other(entering, inside);
        if (!belowIsSmaller) {
            // The rest of the tree is the smaller side, and it moves:
            // `leaving` becomes the tree's first node, and the rest hangs
            // from `inside`. A tree's links out less links in add up to 0,
            // so the rest's sum is the negative of the part's below `leaving`.
            const int restNet = -below_[leaving], restSize = treeSize_[leaving] - size_[leaving];
            for (int v = inside;; v = other(parentEdge_[v], v)) {
                below_[v] += restNet;
                size_[v] += restSize;
                if (v == leaving) break;
                noteCut(v);
            }
            parentEdge_[leaving] = -1;
            negative_.set(leaving, false);
            leave(out);
            join(entering);
            hangBelow(outside, entering, inside, restSize, sideAbove ? least : -least);
            return true;
        }
        int common = outside;
        while (!isBelow(leaving, common)) common = other(parentEdge_[common], common);
        for (int v = other(out, leaving); v != common; v = other(parentEdge_[v], v)) {
            below_[v] -= below_[leaving];
            size_[v] -= size_[leaving];
            noteCut(v);
        }
        for (int v = outside; v != common; v = other(parentEdge_[v], v)) {
            below_[v] += below_[leaving];
            size_[v] += size_[leaving];
            noteCut(v);
        }
        const int count = size_[leaving];
        leave(out);
        join(entering);
        hangBelow(inside, entering, outside, count, sideAbove ? -least : least);
        return true;
    }

    // A node with as many links above it as below may go to any level its
    // links reach without lengthening them: to the one with the fewest
    // nodes, if it has fewer than its own.
    void balance() const {
        const int top = n_ == 0 ? 0 : *std::min_element(level_.begin(), level_.end());
        for (int& l : level_) l -= top;
        const int count = n_ == 0 ? 0 : *std::max_element(level_.begin(), level_.end()) + 1;
        std::vector<int> nodes(count, 0);
        for (int l : level_) ++nodes[l];
        for (int v = 0; v < n_; ++v) {
            if (net_[v] != 0 || incident_[v].empty()) continue;
            int lo = 0, hi = count - 1;
            for (int e : incident_[v]) {
                if (edges_[e].lower == v) lo = std::max(lo, level_[edges_[e].upper] + edges_[e].minlen);
                else hi = std::min(hi, level_[edges_[e].lower] - edges_[e].minlen);
            }
            int best = level_[v];
            for (int l = lo; l <= hi; ++l)
                if (nodes[l] < nodes[best]) best = l;
            --nodes[level_[v]];
            ++nodes[best];
            level_[v] = best;
        }
    }

private:
    // Numbers a whole numbering spreads over, and the least room kept
    // after each node below another for parts hung there later.
    static constexpr std::int64_t kNumbers = std::int64_t{1} << 61;
    static constexpr std::int64_t kLeastRoom = 2;

    int other(int e, int v) const { return edges_[e].upper == v ? edges_[e].lower : edges_[e].upper; }
    int slack(int e) const { return level_[edges_[e].lower] - level_[edges_[e].upper] - edges_[e].minlen; }
    bool isBelow(int x, int v) const { return low_[v] <= lim_[x] && lim_[x] <= lim_[v]; }

    // In `part_`, the nodes the tree reaches from `top` by links other
    // than `up`, each with the link it is reached by (`up` for `top`).
    void partFrom(int top, int up) {
        part_.assign(1, {top, up});
        for (std::size_t i = 0; i < part_.size(); ++i) {
            const auto [v, by] = part_[i];
            for (int e : treeLinks_[v])
                if (e != by) part_.push_back({other(e, v), e});
        }
    }

    // The cut value of the tree link above `v`: links across its cut in
    // its direction less those against it. Links within either side add
    // nothing to the links out of a side less those into it, so those are
    // the sum of the nodes' links out less links in below `v`.
    int cutValue(int v) const { return edges_[parentEdge_[v]].upper == v ? below_[v] : -below_[v]; }
    void noteCut(int v) { negative_.set(v, parentEdge_[v] >= 0 && cutValue(v) < 0); }

    void join(int e) {
        treeLinks_[edges_[e].upper].push_back(e);
        treeLinks_[edges_[e].lower].push_back(e);
    }

    void leave(int e) {
        for (int end : {edges_[e].upper, edges_[e].lower}) {
            std::vector<int>& links = treeLinks_[end];
            links.erase(std::find(links.begin(), links.end(), e));
        }
    }

    // Each tree's walk from its first node, the room spread evenly.
    void number() {
        std::fill(parentEdge_.begin(), parentEdge_.end(), -2);
        const std::int64_t room = kNumbers / std::max(n_, 1) - 2;
        std::int64_t next = 0;
        for (int root = 0; root < n_; ++root) {
            if (parentEdge_[root] != -2) continue;
            parentEdge_[root] = -1;
            next = numberFrom(root, next, room, 0);
        }
    }

    // The walk below `top` (whose tree link up is set), from the number
    // `next` on, `room` kept after each node's last below it: parents,
    // numbers, and the sums and sizes below each node; each node's level
    // moved by `shift`. Returns the number after the walk's last.
    std::int64_t numberFrom(int top, std::int64_t next, std::int64_t room, int shift) {
        walk_.resize(static_cast<std::size_t>(n_));
        Step* const bottom = walk_.data();
        Step* at = bottom;
        auto enter = [&](int v) {
            level_[v] += shift;
            low_[v] = used_[v] = next++;
            below_[v] = net_[v];
            size_[v] = 1;
            const std::vector<int>& links = treeLinks_[v];
            *at = {v, links.data(), links.data() + links.size()};
        };
        enter(top);
        for (;;) {
            const int v = at->node;
            if (at->link != at->end) {
                const int e = *at->link++;
                if (e == parentEdge_[v]) continue;
                const int w = other(e, v);
                parentEdge_[w] = e;
                ++at;
                enter(w);
                continue;
            }
            next += room;
            lim_[v] = next++;
            noteCut(v);
            if (at == bottom) break;
            --at;
            const int up = at->node;
            below_[up] += below_[v];
            size_[up] += size_[v];
            used_[up] = lim_[v];
        }
        return next;
    }

    // The part of `count` nodes below `top` (the side of the exchange's cut
    // that moves) hung by the tree link `link` from `from`, its levels
    // moved by `shift`: numbered in half the room left below `from`, or the
    // whole tree numbered again when that is too little.
    void hangBelow(int top, int link, int from, int count, int shift) {
        parentEdge_[top] = link;
        const std::int64_t free = lim_[from] - used_[from] - 1;
        const std::int64_t room = free / 2 / count - 2;
        if (room >= kLeastRoom) {
            used_[from] = numberFrom(top, used_[from] + 1, room, shift) - 1;
            return;
        }
        numberFrom(top, 0, 0, shift);
        number();
    }

    int n_;
    const std::vector<LevelEdge>& edges_;
    std::vector<int>& level_;
    std::vector<std::vector<int>> incident_;   // node: its links, either end
    std::vector<std::vector<int>> treeLinks_;  // node: its links in the tree
    std::vector<int> parentEdge_;              // node: the tree link towards its tree's first node, or -1
    std::vector<std::int64_t> low_, lim_;
    std::vector<std::int64_t> used_;  // node: the highest number below it, or its `low`
    std::vector<int> net_;    // node: links out less links in
    std::vector<int> below_;  // node: the sum of `net_` below it in the tree, itself included
    std::vector<int> size_;   // node: the nodes below it in the tree, itself included
    std::vector<int> treeSize_;  // node: the nodes of its tree
    std::vector<std::vector<std::pair<int, int>>> linksDown_, linksUp_;  // node: its links down (up), with their other ends
    NodeSet negative_;        // the nodes whose tree link up has a negative cut value
    // A node on numberFrom's walk down from its top, with its tree links still to go.
    struct Step {
        int node;
        const int* link;
        const int* end;
    };
    std::vector<Step> walk_;
    std::vector<std::pair<int, int>> part_;          // node, the tree link it is reached by
};

}  // namespace

void shortenLevelSpans(int n, const std::vector<LevelEdge>& edges, std::vector<int>& level, long mostExchanges) {
    SpanTree tree(n, edges, level);
    tree.makeTight();
    for (long k = 0; k < mostExchanges && tree.exchange(); ++k) {
    }
    tree.balance();
}

}  // namespace qm::draw
