// Building and saving large drawings: record shapes with their cards and
// text-sized cells, one connector per neighbouring pair.

#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Characters.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace qm::draw;

namespace {

// Places record i on a 10 by 10 grid, at column i % 10 and row i / 10 % 10, so record 123 lands at
// (3, 2) with record 23. It then appends seven text runs, each coloured 4 and sized 8.
void addRecord(Page& page, Document& flow, int i) {
    Shape& s = page.drop(flow.master("Process"), i % 10, i / 10 % 10);
    Characters chars = s.characters();
    const std::string rule(52, '-');
    for (const std::string& run : {"RECORD-" + std::to_string(i), "\n" + rule, "\n" + std::to_string(4000 + i),
                                   std::string(" | "), std::string("F"), "\n" + rule, std::string("\nAREA")}) {
        // Each run begins where the text so far ends, so the following property calls cover that
        // run alone.
        chars.setBegin(chars.end());
        chars.setText(run);
        chars.setCharProps(kCharColor, 4);
        chars.setCharProps(kCharSize, 8);
    }
    s.cell("Char.Size").setFormula("=6 pt.");
    // Height depends on Width, and Width on the text, so each card takes the size of its text.
    s.cell("Height").setFormula("Guard(TextHeight(TheText, Width))");
    s.cell("Width").setFormula("Guard(TextWidth(TheText))");
}

// Every iteration builds a fresh application, document and stencil and saves over the same
// temporary file. The file is removed only after the last iteration.
void BuildAndSave(benchmark::State& state) {
    FixedTextMeasurer measurer;
    auto path = std::filesystem::temp_directory_path() / "qm-draw-bench.vsdx";
    for (auto _ : state) {
        Application app(measurer);
        Document& doc = app.documents().add(kFlowchartTemplate);
        Document& flow = app.documents().openEx(kFlowchartStencil, 6);
        Page& page = doc.page(1);
        const int records = static_cast<int>(state.range(0));
        for (int i = 0; i < records; ++i) addRecord(page, flow, i);
        for (int i = 1; i < records; ++i) {
            Shape& c = page.drop(flow.master("Dynamic connector"), 0.5, 0.5);
            // Records were dropped first and items count from 1, so connector i joins records i-1
            // and i. For example, 100 records get 99 connectors.
            c.cellSRC(1, 4, 0).glueTo(page.item(i).cellSRC(1, 1, 0));
            c.cellSRC(1, 4, 2).glueTo(page.item(i + 1).cellSRC(1, 1, 0));
        }
        doc.saveAs(path);
    }
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BuildAndSave)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
