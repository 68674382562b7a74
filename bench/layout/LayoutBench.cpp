// Laying out a 300-record, 450-set page in each layout style: the style's
// cells, the layout, fit and centre. Building the page is not timed.

#include "LayoutFixtures.h"

#include "draw/layout/LayoutStyle.h"

#include <benchmark/benchmark.h>

using namespace qm::draw;

namespace {

void LayOutPage(benchmark::State& state) {
    FixedTextMeasurer measurer;
    const auto style = static_cast<std::int16_t>(state.range(0));
    const test::RecordGraph graph = test::largeGraph(300, 450);
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<Application>(measurer);
        Page& page = test::buildGraphPage(*app, graph);
        state.ResumeTiming();
        applyLayoutStyle(page, style);
        benchmark::DoNotOptimize(page.pageSheet().valueOf("PageWidth").number);
    }
}

}  // namespace

BENCHMARK(LayOutPage)->DenseRange(0, 7)->Arg(-1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
