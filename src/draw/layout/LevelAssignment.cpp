#include "draw/layout/LevelAssignment.h"

#include <algorithm>
#include <climits>

namespace qm::draw {

namespace {

constexpr int kLevelPasses = 8;  // passes of moving nodes to shorten their links

}  // namespace

std::vector<LevelEdge> downwardEdges(const LayoutGraph& graph) {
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
    std::vector<LevelEdge> edges;
    edges.reserve(graph.links.size());
    for (const auto& l : graph.links) {
        const int minlen = std::max(l.minlen, 1);
        edges.push_back(place[l.from] < place[l.to] ? LevelEdge{l.from, l.to, minlen} : LevelEdge{l.to, l.from, minlen});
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
