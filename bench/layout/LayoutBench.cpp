// Laying out a 300-record, 450-set page in each layout style: the style's
// cells, the layout, fit and centre; a page of a schema's size (190
// records, 290 sets) in the radial styles, which Graphviz places; and a
// dense dictionary's page in the default style at 1,000 and 2,000 records,
// whose times show how the levelled layout grows. Building the page is not
// timed.

#include "DenseNetwork.h"
#include "LayoutFixtures.h"

#include "draw/layout/LayoutStyle.h"

#include <benchmark/benchmark.h>

using namespace qm::draw;

namespace {

// Each set labelled as a schema's are: its name over three lines of member options.
void labelAsInASchema(Page& page) {
    for (const auto& s : page.shapes())
        if (s->isOneD()) s->setText(s->text() + "\r\nNEXT 4 PRIOR 5 OWNER 6\r\nMANDATORY AUTOMATIC\r\nSORTED DUPLICATES LAST");
}

// The page of the graph laid out in the style once a round, built anew for each.
void layOutEachRound(benchmark::State& state, const test::RecordGraph& graph, std::int16_t style, bool labelled) {
    FixedTextMeasurer measurer;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<Application>(measurer);
        Page& page = test::buildGraphPage(*app, graph);
        if (labelled) labelAsInASchema(page);
        state.ResumeTiming();
        applyLayoutStyle(page, style);
        benchmark::DoNotOptimize(page.pageSheet().valueOf("PageWidth").number);
    }
}

void LayOutPage(benchmark::State& state) {
    layOutEachRound(state, test::largeGraph(300, 450), static_cast<std::int16_t>(state.range(0)), false);
}

// A page of a schema's size: placed by Graphviz in the radial styles (1-3), on circles of
// our own in the circular ones (6, 7): too large for circo, too few links for the dense placements.
void LayOutSchemaSizedPage(benchmark::State& state) {
    layOutEachRound(state, test::largeGraph(190, 290), static_cast<std::int16_t>(state.range(0)), true);
}

// The dense network's records and sets.
void LayOutDensePage(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const LayoutGraph network = bench::denseNetwork(records);
    test::RecordGraph graph{"DENSE", records, {}};
    for (const auto& link : network.links) graph.sets.emplace_back(link.from, link.to);
    layOutEachRound(state, graph, 0, true);
}

}  // namespace

BENCHMARK(LayOutPage)->DenseRange(0, 7)->Arg(-1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LayOutSchemaSizedPage)->Name("LayOutRadialPage")->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LayOutSchemaSizedPage)->Name("LayOutCircularPage")->DenseRange(6, 7)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LayOutDensePage)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
