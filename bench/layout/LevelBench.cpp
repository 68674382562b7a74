// Choosing the levels of a dense dictionary's network: cards in a flow,
// each owned by one of the 15 before it or by a hub among the first
// thirtieth, and by two or three more: near it in the flow (before or
// after it), hubs, or any card. Reported beside the time: the levels, the
// links' spans in levels (in all and the median) and the links that run up
// against their sets. The time of 2,000 cards against 1,000 is the growth.

#include "draw/layout/LevelAssignment.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

using namespace qm::draw;

namespace {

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
        link(below(4) < 3 ? i - 1 - below(std::min(i, 15)) : below(hubs), i);
        for (int more = 2 + below(2); more > 0; --more) {
            const int kind = below(20);
            link(kind < 12 ? i - 40 + below(81) : kind < 17 ? below(hubs) : below(cards), i);
        }
    }
    return graph;
}

void LevelDenseNetwork(benchmark::State& state) {
    const LayoutGraph graph = denseNetwork(static_cast<int>(state.range(0)));
    Levelled levelled;
    for (auto _ : state) {
        levelled = levelsFor(graph);
        benchmark::DoNotOptimize(levelled.level.data());
    }
    std::vector<int> spans;
    int up = 0;
    for (std::size_t i = 0; i < graph.links.size(); ++i) {
        const LevelEdge& e = levelled.edges[i];
        spans.push_back(levelled.level[e.lower] - levelled.level[e.upper]);
        if (e.upper != graph.links[i].from) ++up;
    }
    std::sort(spans.begin(), spans.end());
    long total = 0;
    for (int s : spans) total += s;
    state.counters["levels"] = *std::max_element(levelled.level.begin(), levelled.level.end()) + 1;
    state.counters["span"] = static_cast<double>(total);
    state.counters["median"] = spans.empty() ? 0 : spans[spans.size() / 2];
    state.counters["up"] = up;
}

}  // namespace

BENCHMARK(LevelDenseNetwork)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
