// Extraction of a generated report of 2,000 records (over 200,000 lines)
// into a fresh schema database. Reports the report's size and the growth of
// the peak resident memory during the runs as a multiple of it.

#include "GeneratedReport.h"

#include "TestFolder.h"
#include "extract/ExtractionRun.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return 0;
}

// Starts the peak resident size over from the present size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void ExtractLargeReport(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    qm::test::TempFolder temp;
    std::filesystem::path file;
    std::size_t lines = 0;
    std::size_t bytes = 0;
    {
        const auto report = qm::bench::generateReport(records);
        file = temp.write("large.text", report.text);
        lines = report.lines;
        bytes = report.text.size();
    }
    qm::extract::NoProgress progress;
    const long before = statusKilobytes("VmRSS");
    resetPeak();
    std::string layoutRows;
    for (auto _ : state) {
        // Each run starts from a fresh, empty schema database.
        state.PauseTiming();
        auto program = std::make_unique<qm::test::TestProgramFolder>();
        const qm::db::Connection connection = program->open();
        state.ResumeTiming();
        const auto outcome = qm::extract::ExtractSchemaReport(
            connection, file, qm::extract::ExtractionOptions::interactive(false), progress, [] {});
        if (outcome.status != qm::extract::ExtractionStatus::Extracted) state.SkipWithError("nothing extracted");
        state.PauseTiming();
        layoutRows = *connection.query("SELECT count(*) FROM Record_layout").front().at(0);
        state.ResumeTiming();
    }
    const long growth = statusKilobytes("VmHWM") - before;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["report_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_growth_x_report"] = static_cast<double>(growth) * 1024.0 / static_cast<double>(bytes);
    state.counters["layout_rows"] = std::stod(layoutRows);
}

BENCHMARK(ExtractLargeReport)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
