/*
 * Builds each node's list of links out as one flat array, then runs Tarjan's walk over it with
 * explicit stacks. Nodes stay open until their group closes, and each group gets the next number
 * as it closes.
 */
#include "draw/layout/LevelCycles.h"

#include <algorithm>

namespace qm::draw {

std::vector<int> cycleGroups(const LayoutGraph& graph) {
    // Tarjan's walk, kept on a stack of its own: a dictionary's chains of
    // sets run thousands of records deep.
    const int n = static_cast<int>(graph.sizes.size());
    // Counts links by source one slot to the right, so that the running sums give each node's
    // first place in `out`: links from 0, 0 and 2 over three nodes give 0, 2, 2, 3.
    std::vector<int> outFrom(n + 1, 0);
    for (const auto& l : graph.links) ++outFrom[l.from + 1];
    for (int v = 0; v < n; ++v) outFrom[v + 1] += outFrom[v];
    std::vector<int> out(graph.links.size());
    {
        std::vector<int> next(outFrom.begin(), outFrom.end() - 1);
        for (const auto& l : graph.links) out[next[l.from]++] = l.to;
    }
    constexpr int kUnseen = -1;
    std::vector<int> seen(n, kUnseen), lowest(n, 0), group(n, kUnseen), open;
    std::vector<char> isOpen(n, 0);
    struct Step {
        int node, nextLink;
    };
    std::vector<Step> walk;
    int order = 0, groups = 0;
    for (int root = 0; root < n; ++root) {
        if (seen[root] != kUnseen) continue;
        walk.push_back({root, outFrom[root]});
        seen[root] = lowest[root] = order++;
        open.push_back(root);
        isOpen[root] = 1;
        while (!walk.empty()) {
            Step& step = walk.back();
            const int v = step.node;
            if (step.nextLink < outFrom[v + 1]) {
                const int w = out[step.nextLink++];
                if (seen[w] == kUnseen) {
                    seen[w] = lowest[w] = order++;
                    open.push_back(w);
                    isOpen[w] = 1;
                    walk.push_back({w, outFrom[w]});
                } else if (isOpen[w]) {
                    // Only a node still open can lower `lowest`; a closed one already belongs to a
                    // finished group.
                    lowest[v] = std::min(lowest[v], seen[w]);
                }
                continue;
            }
            walk.pop_back();
            // A child's `lowest` passes up to its parent when the walk returns to it.
            if (!walk.empty()) lowest[walk.back().node] = std::min(lowest[walk.back().node], lowest[v]);
            // Nothing below v reached an earlier open node, so v and everything opened after it
            // form one group.
            if (lowest[v] != seen[v]) continue;
            for (int w = kUnseen; w != v;) {
                w = open.back();
                open.pop_back();
                isOpen[w] = 0;
                group[w] = groups;
            }
            ++groups;
        }
    }
    // The walk closes members' groups before their owners': numbered the other way round.
    for (int& g : group) g = groups - 1 - g;
    return group;
}

}  // namespace qm::draw
