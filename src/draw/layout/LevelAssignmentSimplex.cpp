#include "draw/layout/LevelAssignmentSimplex.h"

#include <algorithm>
#include <climits>

namespace qm::draw {

namespace {

// Tree links with a negative cut value looked at before the most negative
// of them leaves: the first one found would do, the most negative of a few
// takes fewer exchanges.
constexpr int kLeavingSearch = 30;

// A spanning tree of tight links over the nodes (one tree for each
// connected part), numbered so that whether a node lies below a tree link
// takes two comparisons: `lim` is the node's place in a walk that numbers
// a node after all the nodes below it, `low` the least `lim` below it.
class SpanTree {
public:
    SpanTree(int n, const std::vector<LevelEdge>& edges, std::vector<int>& level)
        : n_(n), edges_(edges), level_(level), incident_(n), treeLinks_(n), inTree_(edges.size(), 0), parentEdge_(n, -1),
          low_(n), lim_(n), nodeAtLim_(n), net_(n, 0), below_(n) {
        for (std::size_t e = 0; e < edges.size(); ++e) {
            incident_[edges[e].upper].push_back(static_cast<int>(e));
            incident_[edges[e].lower].push_back(static_cast<int>(e));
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
        }
        number();
    }

    // One exchange: a tree link with a negative cut value (lengthening it
    // would shorten the links across its cut in all) leaves the tree, and
    // the link back across the cut with the least slack enters it, made
    // tight by moving the nodes on its side of the cut. False when no tree
    // link has a negative cut value: the spans are the shortest.
    bool exchange() {
        int leaving = -1, worst = 0, found = 0;
        for (int k = 0; k < n_ && found < kLeavingSearch; ++k) {
            const int v = (searchFrom_ + k) % n_;
            if (parentEdge_[v] < 0) continue;
            const int cut = cutValue(v);
            if (cut >= 0) continue;
            ++found;
            if (cut < worst) worst = cut, leaving = v;
        }
        if (leaving < 0) return false;
        searchFrom_ = (leaving + 1) % n_;
        // Below `leaving` is the side of the cut the leaving link runs down
        // from (its upper end there) or into; the entering link runs the
        // other way across the cut.
        const int out = parentEdge_[leaving];
        const bool sideAbove = edges_[out].upper == leaving;
        int entering = -1, least = INT_MAX;
        auto consider = [&](int e) {
            if (inTree_[e]) return;
            const bool upperIn = isBelow(edges_[e].upper, leaving), lowerIn = isBelow(edges_[e].lower, leaving);
            if (sideAbove ? !lowerIn || upperIn : !upperIn || lowerIn) return;
            const int gap = slack(e);  // the first link of the least slack, whichever side it is looked for from
            if (gap < least || (gap == least && e < entering)) least = gap, entering = e;
        };
        // The links across the cut, from the smaller side: the nodes below
        // `leaving` or the others (those of other trees have no link across).
        auto fromNodes = [&](int first, int last) {
            for (int at = first; at <= last; ++at)
                for (int e : incident_[nodeAtLim_[at]]) consider(e);
        };
        if (2 * (lim_[leaving] - low_[leaving] + 1) < n_) {
            fromNodes(low_[leaving], lim_[leaving]);
        } else {
            fromNodes(0, low_[leaving] - 1);
            fromNodes(lim_[leaving] + 1, n_ - 1);
        }
        for (int at = low_[leaving]; at <= lim_[leaving]; ++at) level_[nodeAtLim_[at]] += sideAbove ? -least : least;
        // Only the nodes below the lowest node above both ends of the
        // entering link change their place in the tree.
        const int a = edges_[entering].upper, b = edges_[entering].lower;
        int common = a;
        while (!isBelow(b, common)) common = other(parentEdge_[common], common);
        leave(out);
        join(entering);
        numberFrom(common, low_[common]);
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
    int other(int e, int v) const { return edges_[e].upper == v ? edges_[e].lower : edges_[e].upper; }
    int slack(int e) const { return level_[edges_[e].lower] - level_[edges_[e].upper] - edges_[e].minlen; }
    bool isBelow(int x, int v) const { return low_[v] <= lim_[x] && lim_[x] <= lim_[v]; }

    // The cut value of the tree link above `v`: links across its cut in
    // its direction less those against it. Links within either side add
    // nothing to the links out of a side less those into it, so those are
    // the sum of the nodes' links out less links in below `v`.
    int cutValue(int v) const { return edges_[parentEdge_[v]].upper == v ? below_[v] : -below_[v]; }

    void join(int e) {
        inTree_[e] = 1;
        treeLinks_[edges_[e].upper].push_back(e);
        treeLinks_[edges_[e].lower].push_back(e);
    }

    void leave(int e) {
        inTree_[e] = 0;
        for (int end : {edges_[e].upper, edges_[e].lower}) {
            std::vector<int>& links = treeLinks_[end];
            links.erase(std::find(links.begin(), links.end(), e));
        }
    }

    // Each tree's walk from its first node.
    void number() {
        std::fill(parentEdge_.begin(), parentEdge_.end(), -2);
        int next = 0;
        for (int root = 0; root < n_; ++root) {
            if (parentEdge_[root] != -2) continue;
            parentEdge_[root] = -1;
            next = numberFrom(root, next);
        }
    }

    // The walk below `top` (whose tree link up stays as it is), its first
    // number `next`: parents, `low`, `lim`, and the sums below each node.
    // Returns the number after the walk's last.
    int numberFrom(int top, int next) {
        walk_.clear();
        low_[top] = next;
        below_[top] = net_[top];
        walk_.push_back({top, 0});
        while (!walk_.empty()) {
            auto& [v, i] = walk_.back();
            if (i < treeLinks_[v].size()) {
                const int e = treeLinks_[v][i++];
                if (e == parentEdge_[v]) continue;
                const int w = other(e, v);
                parentEdge_[w] = e;
                low_[w] = next;
                below_[w] = net_[w];
                walk_.push_back({w, 0});
                continue;
            }
            const int done = v;
            nodeAtLim_[next] = done;
            lim_[done] = next++;
            walk_.pop_back();
            if (!walk_.empty()) below_[walk_.back().first] += below_[done];
        }
        return next;
    }

    int n_;
    const std::vector<LevelEdge>& edges_;
    std::vector<int>& level_;
    std::vector<std::vector<int>> incident_;   // node: its links, either end
    std::vector<std::vector<int>> treeLinks_;  // node: its links in the tree
    std::vector<char> inTree_;                 // link: in the tree
    std::vector<int> parentEdge_;              // node: the tree link towards its tree's first node, or -1
    std::vector<int> low_, lim_;
    std::vector<int> nodeAtLim_;
    std::vector<int> net_;    // node: links out less links in
    std::vector<int> below_;  // node: the sum of `net_` below it in the tree, itself included
    int searchFrom_ = 0;      // where the next search for a leaving link starts, round the nodes
    std::vector<std::pair<int, std::size_t>> walk_;  // node, its next tree link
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
