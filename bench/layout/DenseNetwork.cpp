/*
 * Builds the dense test graph from a linear congruential generator held in seed, so every run gets
 * the same links; link drops self-links and owners outside 0..cards-1.
 */
#include "DenseNetwork.h"

#include <algorithm>
#include <cstdint>

namespace qm::draw::bench {

LayoutGraph denseNetwork(int cards) {
    std::uint32_t seed = 20261216;
    auto below = [&](int n) {  // the same numbers on every platform
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    const int hubs = std::max(1, cards / 30);
    LayoutGraph graph;
    graph.sizes.assign(static_cast<std::size_t>(cards), {2.0, 1.0});
    auto link = [&](int owner, int member) {
        if (owner != member && owner >= 0 && owner < cards) graph.links.push_back({owner, member});
    };
    for (int i = 1; i < cards; ++i) {
        // Three times in four the owner is 1 to min(i, 15) cards back, so card 1 can only take
        // card 0; otherwise it is a hub.
        link(below(4) < 3 ? i - 1 - below(std::min(i, 15)) : below(hubs), i);
        for (int more = 2 + below(2); more > 0; --more) {
            const int kind = below(20);
            link(kind < 12 ? i - 40 + below(81) : kind < 17 ? below(hubs) : below(cards), i);
        }
    }
    return graph;
}

}  // namespace qm::draw::bench
