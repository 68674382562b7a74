#include "draw/layout/LevelAssignment.h"

#include <algorithm>
#include <climits>

namespace qm::draw {

namespace {

constexpr int kLevelPasses = 8;  // passes of moving nodes to shorten their links

}  // namespace

std::vector<LevelEdge> downwardEdges(const LayoutGraph& graph) {
    const int n = static_cast<int>(graph.sizes.size());
    std::vector<std::vector<int>> out(n);
    std::vector<bool> entered(n, false);
    for (std::size_t k = 0; k < graph.links.size(); ++k) {
        out[graph.links[k].from].push_back(static_cast<int>(k));
        entered[graph.links[k].to] = true;
    }
    std::vector<int> roots;
    for (int v = 0; v < n; ++v)
        if (!entered[v]) roots.push_back(v);
    for (int v = 0; v < n; ++v)
        if (entered[v]) roots.push_back(v);
    enum : char { Unseen, OnWalk, Done };
    std::vector<char> state(n, Unseen);
    std::vector<bool> turned(graph.links.size(), false);
    std::vector<std::pair<int, std::size_t>> walk;  // node, its next link
    for (int root : roots) {
        if (state[root] != Unseen) continue;
        state[root] = OnWalk;
        walk.push_back({root, 0});
        while (!walk.empty()) {
            const int v = walk.back().first;
            if (walk.back().second == out[v].size()) {
                state[v] = Done;
                walk.pop_back();
                continue;
            }
            const int k = out[v][walk.back().second++];
            const int w = graph.links[k].to;
            if (state[w] == OnWalk) turned[k] = true;
            else if (state[w] == Unseen) {
                state[w] = OnWalk;
                walk.push_back({w, 0});
            }
        }
    }
    std::vector<LevelEdge> edges;
    edges.reserve(graph.links.size());
    for (std::size_t k = 0; k < graph.links.size(); ++k) {
        const auto& l = graph.links[k];
        const int minlen = std::max(l.minlen, 1);
        edges.push_back(turned[k] ? LevelEdge{l.to, l.from, minlen} : LevelEdge{l.from, l.to, minlen});
    }
    return edges;
}

std::vector<int> levelsOf(int n, const std::vector<LevelEdge>& edges) {
    std::vector<std::vector<int>> below(n), above(n);  // node: its edges
    for (std::size_t e = 0; e < edges.size(); ++e) {
        below[edges[e].upper].push_back(static_cast<int>(e));
        above[edges[e].lower].push_back(static_cast<int>(e));
    }
    std::vector<int> waiting(n), flow;
    flow.reserve(n);
    for (int v = 0; v < n; ++v)
        if ((waiting[v] = static_cast<int>(above[v].size())) == 0) flow.push_back(v);
    std::vector<int> level(n, 0);
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const int v = flow[i];
        for (int e : below[v]) {
            const int w = edges[e].lower;
            level[w] = std::max(level[w], level[v] + edges[e].minlen);
            if (--waiting[w] == 0) flow.push_back(w);
        }
    }
    // Each node in turn to the level where its links are shortest in all,
    // within those its links allow, until none moves.
    for (int pass = 0; pass < kLevelPasses; ++pass) {
        bool moved = false;
        for (int down = 1; down >= 0; --down) {
            for (std::size_t i = 0; i < flow.size(); ++i) {
                const int v = down ? flow[flow.size() - 1 - i] : flow[i];
                const std::size_t ins = above[v].size(), outs = below[v].size();
                if (down ? outs <= ins : ins <= outs) continue;
                int to = down ? INT_MAX : INT_MIN;
                if (down)
                    for (int e : below[v]) to = std::min(to, level[edges[e].lower] - edges[e].minlen);
                else
                    for (int e : above[v]) to = std::max(to, level[edges[e].upper] + edges[e].minlen);
                if (to != level[v]) {
                    level[v] = to;
                    moved = true;
                }
            }
        }
        if (!moved) break;
    }
    const int top = n == 0 ? 0 : *std::min_element(level.begin(), level.end());
    for (int& l : level) l -= top;
    return level;
}

}  // namespace qm::draw
