// Choosing the levels of a dense dictionary's network (DenseNetwork.h).
// Reported beside the time: the levels, the links' spans in levels (in all
// and the median) and the links that run up against their sets. The time
// of 2,000 cards against 1,000 is the growth.

#include "DenseNetwork.h"

#include "draw/layout/LevelAssignment.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace qm::draw;
using qm::draw::bench::denseNetwork;

namespace {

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
