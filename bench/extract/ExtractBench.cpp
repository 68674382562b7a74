// Extraction of generated reports into a fresh schema database: 2,000
// records (about 24 MB) and 17,000 records (about 200 MB). Beside each time
// it reports the floor, the time to read the same file and split it into
// lines, and the growth of the peak resident memory during the run as a
// multiple of the report's size.

#include "GeneratedReport.h"

#include "TestFolder.h"
#include "core/TextUtil.h"
#include "extract/ExtractionRun.h"
#include "extract/SchemaReport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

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

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The floor: the file read whole and split at its line ends, nothing more.
double readAndSplitMilliseconds(const std::filesystem::path& file) {
    const auto start = Clock::now();
    std::string text;
    qm::readWholeFile(file, text);
    const std::vector<std::string_view> lines = qm::extract::splitReportLines(text);
    benchmark::DoNotOptimize(lines.data());
    return millisecondsSince(start);
}

void ExtractGeneratedReport(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    qm::test::TempFolder temp;
    const std::filesystem::path file = temp / "large.text";
    std::size_t lines = 0;
    std::size_t bytes = 0;
    {
        const auto report = qm::bench::generateReport(records);
        std::ofstream(file, std::ios::binary) << report.text;
        lines = report.lines;
        bytes = report.text.size();
    }
    qm::extract::NoProgress progress;
    double extraction = 0;
    double floor = 0;
    long growth = 0;
    std::string layoutRows;
    for (auto _ : state) {
        // Each run starts from a fresh, empty schema database.
        state.PauseTiming();
        auto program = std::make_unique<qm::test::TestProgramFolder>();
        const qm::db::Connection connection = program->open();
        floor += readAndSplitMilliseconds(file);
        const long before = statusKilobytes("VmRSS");
        resetPeak();
        const auto start = Clock::now();
        state.ResumeTiming();
        const auto outcome = qm::extract::ExtractSchemaReport(
            connection, file, qm::extract::ExtractionOptions::interactive(false), progress, [] {});
        state.PauseTiming();
        extraction += millisecondsSince(start);
        growth = std::max(growth, statusKilobytes("VmHWM") - before);
        if (outcome.status != qm::extract::ExtractionStatus::Extracted) state.SkipWithError("nothing extracted");
        layoutRows = *connection.query("SELECT count(*) FROM Record_layout").front().at(0);
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["report_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["layout_rows"] = std::stod(layoutRows);
    state.counters["floor_ms"] = floor / runs;
    state.counters["x_floor"] = extraction / floor;
    state.counters["ms_per_MB"] = extraction / runs / (static_cast<double>(bytes) / 1e6);
    state.counters["peak_growth_x_report"] = static_cast<double>(growth) * 1024.0 / static_cast<double>(bytes);
}

BENCHMARK(ExtractGeneratedReport)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExtractGeneratedReport)->Arg(17000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
