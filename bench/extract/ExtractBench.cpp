// Extraction of generated reports into a fresh schema database: 2,000
// records (about 24 MB) and 17,000 records (about 200 MB). Beside each time
// it reports the floor, the time to read the same file and split it into
// lines, and the growth of the peak resident memory during the run as a
// multiple of the report's size.
//
// The menu case runs the Extract command of the whole program (offscreen,
// the questions answered by script, the real tree window showing the
// progress) on the 2,000-record report, beside the headless extraction of
// the same file, so the cost of the progress and the yields shows.

#include "GeneratedReport.h"

#include "ApplicationShell.h"
#include "ScriptedUi.h"

#include "TestFolder.h"
#include "core/TextUtil.h"
#include "extract/ExtractionRun.h"
#include "extract/SchemaReport.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>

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

// The report as the program's report setting, with a drawing folder.
void useReport(qm::test::TestProgramFolder& program, const std::filesystem::path& report) {
    const qm::db::Connection db = program.open();
    db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('ReportLocation', ?)",
               {report.string()});
    db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('visiolocation', ?)",
               {program.root().string() + "/"});
}

void ExtractGeneratedReportThroughTheMenu(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    qm::test::TempFolder temp;
    const std::filesystem::path file = temp / "large.text";
    std::ofstream(file, std::ios::binary) << qm::bench::generateReport(records).text;
    double headless = 0;
    double menu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            qm::test::TestProgramFolder program;
            const qm::db::Connection connection = program.open();
            qm::extract::NoProgress quiet;
            const auto start = Clock::now();
            const auto outcome = qm::extract::ExtractSchemaReport(
                connection, file, qm::extract::ExtractionOptions::interactive(true), quiet, [] {});
            headless += millisecondsSince(start);
            if (outcome.status != qm::extract::ExtractionStatus::Extracted) state.SkipWithError("nothing extracted");
        }
        qm::test::TestProgramFolder program;
        useReport(program, file);
        qm::test::ScriptedUi ui;
        qm::ApplicationShell shell(program.folder(), &ui);
        if (shell.start() != qm::StartupResult::Running) state.SkipWithError("the program did not start");
        QApplication::processEvents();
        // Yes to emptying the tables; the closing message is answered by itself.
        ui.planAnswer(qm::Answer::Yes);
        ui.planAnswer(qm::Answer::Yes);
        const auto start = Clock::now();
        state.ResumeTiming();
        shell.mainWindow().action("mnu_Classic_Extract_Report")->trigger();
        state.PauseTiming();
        menu += millisecondsSince(start);
        if (ui.boxes().empty() || !ui.boxes().back().text.starts_with("Done Extracting Records"))
            state.SkipWithError("the command did not extract");
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["headless_ms"] = headless / runs;
    state.counters["menu_ms"] = menu / runs;
    state.counters["x_headless"] = menu / headless;
}

BENCHMARK(ExtractGeneratedReportThroughTheMenu)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExtractGeneratedReport)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExtractGeneratedReport)->Arg(17000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The menu case opens the program's windows; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
