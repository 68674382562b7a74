// The drawing runs on generated schemas in every layout style: CPU seconds
// of the run (every thread of it), its wall time, the peak memory of the
// process that made it, the page size, and the readability figures of the
// saved file. Each run is a process of its own, so that one style's memory
// does not count in the next and a run that takes too long can be stopped.
//
//   draw_figures [--dense] [--cap SECONDS] [RECORDS...]
//
// Without --dense, the generated schemas of about 200 and 1,000 records
// (1.4 sets a record); with it, the dense dictionary shape (3.4 sets a
// record) at 250, 500, 1,000 and 2,000 records. --cap stops a run after that
// many seconds of CPU (default 600). QM_DRAW_FIGURES_STYLES=0,4,5 measures only
// those styles ("e" for the one-drawing-per-entry run in the default style);
// QM_DRAW_FIGURES_KEEP=FOLDER keeps the drawings there.

#include "DenseSchema.h"
#include "GeneratedSchema.h"
#include "ProcessCpu.h"
#include "RunServices.h"

#include "diagram/SchemaDrawingRun.h"
#include "drawcheck/DrawingCheck.h"

#include <QGuiApplication>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace qm;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::cpuSeconds;
using bench::cpuSecondsSoFar;

namespace {

// The peak resident memory of the process or of its largest child, in megabytes.
double peakMegabytes() {
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    double peak = static_cast<double>(children.ru_maxrss) / 1024;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::atof(line.c_str() + 6) / 1024);
    return peak;
}

bench::GeneratedSchemaShape writeSchema(const db::Connection& db, bool dense, const std::string& schema, std::size_t records) {
    return dense ? bench::writeDenseSchema(db, schema, records) : bench::writeGeneratedSchema(db, schema, records);
}

std::string schemaName(bool dense, std::size_t records) { return (dense ? "DENSE" : "GEN") + std::to_string(records); }

// One run, in a process of its own: writes "cpu wall peak" on standard output.
int runOne(bool dense, std::size_t records, const std::string& style, const fs::path& out) {
    bench::RunServices s;
    s.state.SinglePageMode = true;
    const std::string schema = schemaName(dense, records);
    writeSchema(s.db, dense, schema, records);
    const std::int16_t number = style == "e" ? 0 : static_cast<std::int16_t>(std::atoi(style.c_str()));
    draw::DrawVisioDiagram run({s.ui, s.settings, s.db, s.log, s.state, s.tree, s.progress, s.measurer, s.random,
                                s.lock, s.program.folder().visioFiles(), s.program.folder().temp(), {},
                                [number] { return number; }, {}, {}, {}});
    const double cpu = cpuSecondsSoFar();
    const Clock::time_point start = Clock::now();
    std::string failure;
    if (style == "e") {
        for (const auto& file : run.drawEntryRecordFiles(schema, out, false))
            if (!file.failure.empty()) failure = file.failure;
    } else {
        failure = run.drawSchemaFile(schema, out, false).failure;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (!failure.empty()) {
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
        return 1;
    }
    std::printf("%.3f %.3f %.1f\n", cpuSecondsSoFar() - cpu, wall, peakMegabytes());
    return 0;
}

struct Outcome {
    bool finished = false;
    double cpu = 0, wall = 0, peak = 0;
    std::string said;  // what the run wrote
};

// Runs this program again for one style; stops it after `cap` seconds.
Outcome runInOwnProcess(const char* self, bool dense, std::size_t records, const std::string& style,
                        const fs::path& out, double cap) {
    const fs::path said = out.string() + ".out";
    const pid_t child = fork();
    if (child == 0) {
        // The cap is CPU time, so that a loaded machine does not cut a run short.
        const rlim_t seconds = static_cast<rlim_t>(cap);
        const rlimit limit{seconds, seconds + 5};
        setrlimit(RLIMIT_CPU, &limit);
        std::freopen(said.c_str(), "w", stdout);
        const std::string n = std::to_string(records);
        execl(self, self, "--one", dense ? "dense" : "generated", n.c_str(), style.c_str(), out.c_str(), nullptr);
        std::_Exit(127);
    }
    Outcome o;
    const Clock::time_point start = Clock::now();
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        // A run waiting on something else all that while has stopped for good.
        if (std::chrono::duration<double>(Clock::now() - start).count() > 10 * cap) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            o.cpu = cpuSeconds(usage);
            return o;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::ifstream in(said);
    std::getline(in, o.said);
    o.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                 std::sscanf(o.said.c_str(), "%lf %lf %lf", &o.cpu, &o.wall, &o.peak) == 3;
    if (!o.finished) o.cpu = cpuSeconds(usage);
    return o;
}

void printHeader() {
    std::printf("%5s %7s %7s %6s %13s %5s %6s %6s %6s %6s %6s %6s %6s %6s %6s %5s %6s %6s %11s %6s %6s\n", "style",
                "cpu s", "wall s", "peakMB", "page in", "thru", "shared", "lbl-lb", "lbl-cd", "lbl-aw", "callo", "ldr-cd",
                "cards", "glue", "arrow", "ratio", "ldr in", "cross", "lbl-x", "struck", "close");
}

void printFigures(const drawcheck::DrawingFigures& f) {
    char page[32];
    std::snprintf(page, sizeof page, "%.0f x %.0f", f.pageWidth, f.pageHeight);
    std::printf(" %13s %5d %6d %6d %6d %6d %6d %6d %6d %6d %6d %5.1f %6.1f %6d", page, f.segmentsThroughCards,
                f.sharedStretches, f.labelLabelOverlaps, f.labelCardOverlaps, f.labelsAway, f.calloutOverlaps,
                f.leadersThroughCards, f.cardOverlaps, f.unglued, f.arrowsWrong,
                f.longSide() / std::max(f.shortSide(), 1e-9), f.longestLeader, f.crossings);
    char crossed[32];
    std::snprintf(crossed, sizeof crossed, "%d/%d", f.labelsCrossed, f.labels);
    std::printf(" %11s %6d %6d", crossed, f.calloutsStruck, f.closeRuns);
}

void measure(const char* self, bool dense, std::size_t records, double cap, const fs::path& work) {
    {
        bench::RunServices s;
        const auto shape = writeSchema(s.db, dense, schemaName(dense, records), records);
        std::printf("\n%s: %zu records, %zu sets (%.2f a record), %zu indexes, %zu entry records\n",
                    schemaName(dense, records).c_str(), shape.records, shape.sets,
                    static_cast<double>(shape.sets) / static_cast<double>(shape.records), shape.indexes, shape.entries);
    }
    printHeader();
    std::fflush(stdout);
    const char* only = std::getenv("QM_DRAW_FIGURES_STYLES");
    std::vector<std::string> styles{"0", "1", "2", "3", "4", "5", "6", "7"};
    if (only) styles.push_back("e");
    for (const std::string& style : styles) {
        if (only && std::string(only).find(style) == std::string::npos) continue;
        const fs::path out = work / (schemaName(dense, records) + "-" + (style == "e" ? "entries" : "style" + style) +
                                     (style == "e" ? "" : ".vsdx"));
        const Outcome o = runInOwnProcess(self, dense, records, style, out, cap);
        std::printf("%5s", style.c_str());
        if (!o.finished) {
            std::printf("  did not finish in %.0f s of CPU%s%s\n", o.cpu, o.said.empty() ? "" : ": ", o.said.c_str());
            std::fflush(stdout);
            continue;
        }
        std::printf(" %7.2f %7.2f %6.0f", o.cpu, o.wall, o.peak);
        if (style != "e") {
            try {
                printFigures(drawcheck::checkDrawing(out));
            } catch (const std::exception& e) {
                std::printf(" %s", e.what());
            }
        }
        std::printf("\n");
        std::fflush(stdout);
        if (const char* keep = std::getenv("QM_DRAW_FIGURES_KEEP")) {
            std::error_code ignored;
            fs::create_directories(keep, ignored);
            fs::copy(out, fs::path(keep) / out.filename(),
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive, ignored);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--one") {
        if (argc != 6) return 2;
        return runOne(std::string(argv[2]) == "dense", static_cast<std::size_t>(std::atoi(argv[3])), argv[4], argv[5]);
    }
    bool dense = false;
    double cap = 600;
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dense") dense = true;
        else if (a == "--cap" && i + 1 < argc) cap = std::atof(argv[++i]);
        else if (std::atoi(argv[i]) > 0) sizes.push_back(static_cast<std::size_t>(std::atoi(argv[i])));
        else return 2;
    }
    if (sizes.empty()) sizes = dense ? std::vector<std::size_t>{250, 500, 1000, 2000} : std::vector<std::size_t>{200, 1000};
    std::printf("cpu s: CPU seconds of the run, every thread; peakMB: the run's process at its peak;\n"
                "thru: segments through foreign cards; shared: stretches >= 0.25 in shared by two connectors;\n"
                "lbl-lb / lbl-cd: label-label / label-card overlaps; lbl-aw: labels > 0.1 in from their line;\n"
                "callo: callouts over a card, label or callout; ldr-cd: callout leaders through a foreign card;\n"
                "ldr in: longest leader; cards: card overlaps; glue / arrow: connectors\n"
                "not glued at both ends / without their arrow at the member end alone; ratio: long / short side;\n"
                "lbl-x: labels with another connector's line through them / labels; struck: callouts another\n"
                "leader runs through; close: connector pairs side by side nearer than 0.07 in over 0.25 in or more\n");
    const fs::path work = fs::temp_directory_path() / ("qm-draw-figures-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string self = fs::canonical("/proc/self/exe").string();
    for (std::size_t records : sizes) measure(self.c_str(), dense, records, cap, work);
    fs::remove_all(work);
    return 0;
}
