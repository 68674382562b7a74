// The drawing runs on generated schemas, or on the schema of a real report,
// in every layout style: CPU seconds of the run (every thread of it), its
// wall time, the peak memory of the process that made it, the page size, the
// readability figures of the saved file, and what following a set costs a
// reader on it. Each run is a process of its own, so that one style's memory
// does not count in the next and a run that takes too long can be stopped.
//
//   draw_figures [--dense] [--report FILE] [--dot] [--peer ENGINE[:line]]... [--cap SECONDS]
//                [--peer-cap SECONDS] [RECORDS...]
//
// Without --dense, the generated schemas of about 200 and 1,000 records
// (1.4 sets a record); with it, the dense dictionary shape (3.4 sets a
// record) at 250, 500, 1,000 and 2,000 records; with --report, the schema
// that an IDMS schema report holds. --cap stops a run after that many
// seconds of CPU (default 600). --peer adds a row for a Graphviz engine on
// the same graph: the default style's cards, sets and label sizes, laid out
// and routed by dot, neato or sfdp (GraphvizLayout.h) and measured alike,
// stopped after --peer-cap seconds of CPU (default 900); --dot is --peer dot.
// Peers' pages have no callouts. QM_DRAW_FIGURES_STYLES=0,4,5 measures only
// those styles ("e" for the one-drawing-per-entry run in the default style);
// QM_DRAW_FIGURES_KEEP=FOLDER keeps the drawings there.

#include "DenseSchema.h"
#include "GeneratedSchema.h"
#include "GraphvizLayout.h"
#include "LevelSpanBound.h"
#include "ProcessCpu.h"
#include "RunServices.h"

#include "diagram/SchemaDrawingRun.h"
#include "drawcheck/DrawingCheck.h"
#include "extract/ExtractionRun.h"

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
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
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

// What is drawn: a generated schema of a size, or the schema of a report.
struct Source {
    std::string kind;  // "generated", "dense" or "report"
    std::string what;  // the record count, or the report's path
    std::string name() const {
        if (kind == "report") return fs::path(what).stem().string();
        return (kind == "dense" ? "DENSE" : "GEN") + what;
    }
};

// Writes the source's schema into the database; returns its name and, for
// a generated one, its shape.
std::pair<std::string, bench::GeneratedSchemaShape> writeSchema(const db::Connection& db, const Source& source) {
    if (source.kind == "report") {
        extract::NoProgress progress;
        const auto outcome =
            extract::ExtractSchemaReport(db, source.what, extract::ExtractionOptions::interactive(false), progress);
        if (outcome.status != extract::ExtractionStatus::Extracted) throw std::runtime_error(outcome.message);
        return {outcome.schemaName, {}};
    }
    const std::size_t records = static_cast<std::size_t>(std::atol(source.what.c_str()));
    const std::string schema = source.name();
    return {schema, source.kind == "dense" ? bench::writeDenseSchema(db, schema, records)
                                           : bench::writeGeneratedSchema(db, schema, records)};
}

// The readability counts of a drawing, one row of the first table.
std::string countsRow(const drawcheck::DrawingFigures& f) {
    char page[32], crossed[32], row[256];
    std::snprintf(page, sizeof page, "%.0f x %.0f", f.pageWidth, f.pageHeight);
    std::snprintf(crossed, sizeof crossed, "%d/%d", f.labelsCrossed, f.labels);
    std::snprintf(row, sizeof row, " %13s %5d %6d %6d %6d %6d %6d %6d %6d %6d %6d %5.1f %6.1f %6d %11s %6d %6d", page,
                  f.segmentsThroughCards, f.sharedStretches, f.labelLabelOverlaps, f.labelCardOverlaps, f.labelsAway,
                  f.calloutOverlaps, f.leadersThroughCards, f.cardOverlaps, f.unglued, f.arrowsWrong, f.aspect(),
                  f.longestLeader, f.crossings, crossed, f.calloutsStruck, f.closeRuns);
    return row;
}

// What following a set costs a reader, one row of the second table.
std::string readingRow(const drawcheck::DrawingFigures& f) {
    char row[256];
    std::snprintf(row, sizeof row, " %5d %5d %6.1f %6.0f %6.1f %6.1f %6.1f %5.1f %5.0f %5.0f %6.1f %6.0f %5.0f %5d %5.1f %7d",
                  f.cards, f.connectors, f.medianRoute, f.longestRoute, f.medianCentreDistance, f.medianCentreAcross,
                  f.areaPerCard(), f.aspect(), f.windowsLinesOnlyPercent(), f.labelsNearArrowPercent(),
                  f.medianLabelToArrow, f.farthestLabelToArrow, f.labelsAmbiguousPercent(), f.closeRunsAnyAngle,
                  f.longestCloseRun, f.crossings);
    return row;
}

// What a run in its own process writes: "cpu wall peak", then the two rows of its drawing.
void writeOutcome(double cpu, double wall, double peak, const drawcheck::DrawingFigures* figures) {
    std::printf("%.3f %.3f %.1f\n", cpu, wall, peak);
    if (figures) std::printf("%s\n%s\n", countsRow(*figures).c_str(), readingRow(*figures).c_str());
}

// One run, in a process of its own.
int runOne(const Source& source, const std::string& style, const fs::path& out) {
    bench::RunServices s;
    s.state.SinglePageMode = true;
    const std::string schema = writeSchema(s.db, source).first;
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
    const double used = cpuSecondsSoFar() - cpu, peak = peakMegabytes();
    if (style == "e") {
        writeOutcome(used, wall, peak, nullptr);
    } else {
        const drawcheck::DrawingFigures figures = drawcheck::checkDrawing(out);
        writeOutcome(used, wall, peak, &figures);
    }
    return 0;
}

// A Graphviz engine on the graph of a drawing of ours, in a process of its own.
int runPeer(const bench::GraphvizPeer& peer, const fs::path& ours) {
    const drawcheck::DrawnPage page = drawcheck::readDrawing(ours);
    const double cpu = cpuSecondsSoFar();
    const Clock::time_point start = Clock::now();
    const drawcheck::DrawnPage laidOut = bench::layOutWithGraphviz(page, peer);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double used = cpuSecondsSoFar() - cpu, peak = peakMegabytes();
    const drawcheck::DrawingFigures figures = drawcheck::measureDrawing(laidOut);
    writeOutcome(used, wall, peak, &figures);
    return 0;
}

struct Outcome {
    bool finished = false;
    double cpu = 0, wall = 0, peak = 0;
    std::vector<std::string> said;  // what the run wrote, line by line
};

// Runs this program again with `args`; stops it after `cap` seconds of CPU.
Outcome runInOwnProcess(const char* self, const std::vector<std::string>& args, const fs::path& said, double cap) {
    const pid_t child = fork();
    if (child == 0) {
        // The cap is CPU time, so that a loaded machine does not cut a run short.
        const rlim_t seconds = static_cast<rlim_t>(cap);
        const rlimit limit{seconds, seconds + 5};
        setrlimit(RLIMIT_CPU, &limit);
        std::freopen(said.c_str(), "w", stdout);
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(self, argv.data());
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
    for (std::string line; std::getline(in, line);) o.said.push_back(line);
    o.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !o.said.empty() &&
                 std::sscanf(o.said.front().c_str(), "%lf %lf %lf", &o.cpu, &o.wall, &o.peak) == 3;
    if (!o.finished) o.cpu = cpuSeconds(usage);
    return o;
}

void printCountsHeader() {
    std::printf("%10s %7s %7s %6s %13s %5s %6s %6s %6s %6s %6s %6s %6s %6s %6s %5s %6s %6s %11s %6s %6s\n", "style",
                "cpu s", "wall s", "peakMB", "page in", "thru", "shared", "lbl-lb", "lbl-cd", "lbl-aw", "callo", "ldr-cd",
                "cards", "glue", "arrow", "ratio", "ldr in", "cross", "lbl-x", "struck", "close");
}

void printReadingHeader() {
    std::printf("%10s %5s %5s %6s %6s %6s %6s %6s %5s %5s %5s %6s %6s %5s %5s %5s %7s\n", "style", "cards", "sets", "route",
                "rt max", "centre", "across", "sq in", "aspct", "win%", "arr3%", "arr md", "arrmax", "amb%", "closA",
                "cl in", "cross");
}

// The first line of a row: the style and what the run cost.
void printRun(const std::string& style, const Outcome& o) {
    std::printf("%10s", style.c_str());
    if (!o.finished) {
        std::printf("  did not finish in %.0f s of CPU%s%s\n", o.cpu, o.said.empty() ? "" : ": ",
                    o.said.empty() ? "" : o.said.front().c_str());
        return;
    }
    std::printf(" %7.2f %7.2f %6.0f%s\n", o.cpu, o.wall, o.peak, o.said.size() > 1 ? o.said[1].c_str() : "");
}

// The floor under the default style's levelled page (LevelSpanBound.h).
void printLevelBound(const fs::path& drawing) {
    const bench::LevelSpanBound b = bench::levelSpanBound(drawcheck::readDrawing(drawing));
    std::printf("style 0 floor: %d levels, pitch %.2f in; a set crosses %.0f levels (median), at least %.1f in card "
                "to card;\n  content a card %.1f sq in (cards %.1f, callouts %.1f, labels %.1f)\n",
                b.levels, b.pitch, b.medianLevels, b.medianSpan, b.contentPerCard(), b.cardArea, b.calloutArea,
                b.labelArea);
}

void measure(const char* self, const Source& source, const std::vector<bench::GraphvizPeer>& peers, double cap,
             double peerCap, const fs::path& work) {
    {
        bench::RunServices s;
        const auto [schema, shape] = writeSchema(s.db, source);
        if (source.kind == "report")
            std::printf("\n%s: the schema of %s\n", schema.c_str(), source.what.c_str());
        else
            std::printf("\n%s: %zu records, %zu sets (%.2f a record), %zu indexes, %zu entry records\n", schema.c_str(),
                        shape.records, shape.sets, static_cast<double>(shape.sets) / static_cast<double>(shape.records),
                        shape.indexes, shape.entries);
    }
    printCountsHeader();
    std::fflush(stdout);
    const char* only = std::getenv("QM_DRAW_FIGURES_STYLES");
    std::vector<std::string> styles{"0", "1", "2", "3", "4", "5", "6", "7"};
    if (only) styles.push_back("e");
    std::vector<std::pair<std::string, Outcome>> rows;
    fs::path defaultStyle;
    for (const std::string& style : styles) {
        if (only && std::string(only).find(style) == std::string::npos) continue;
        const fs::path out = work / (source.name() + "-" + (style == "e" ? "entries" : "style" + style) +
                                     (style == "e" ? "" : ".vsdx"));
        const Outcome o = runInOwnProcess(self, {"--one", source.kind, source.what, style, out.string()},
                                          out.string() + ".out", cap);
        printRun(style, o);
        std::fflush(stdout);
        if (style != "e") rows.emplace_back(style, o);
        if (style == "0" && o.finished) defaultStyle = out;
        if (const char* keep = std::getenv("QM_DRAW_FIGURES_KEEP")) {
            std::error_code ignored;
            fs::create_directories(keep, ignored);
            fs::copy(out, fs::path(keep) / out.filename(),
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive, ignored);
        }
    }
    for (const bench::GraphvizPeer& peer : peers) {
        const std::string name = peer.name();
        if (defaultStyle.empty()) {
            std::printf("%10s  needs the default style's drawing\n", name.c_str());
            continue;
        }
        std::string said = defaultStyle.string() + "." + name + ".out";
        std::replace(said.begin(), said.end(), ':', '-');
        const Outcome o = runInOwnProcess(self, {"--one-peer", name, defaultStyle.string()}, said, peerCap);
        printRun(name, o);
        std::fflush(stdout);
        rows.emplace_back(name, o);
    }
    std::printf("\n");
    printReadingHeader();
    for (const auto& [style, o] : rows) {
        if (!o.finished) std::printf("%10s  did not finish in %.0f s of CPU\n", style.c_str(), o.cpu);
        else std::printf("%10s%s\n", style.c_str(), o.said.size() > 2 ? o.said[2].c_str() : "");
    }
    if (!defaultStyle.empty()) printLevelBound(defaultStyle);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    try {
        if (argc > 1 && std::string(argv[1]) == "--one") {
            if (argc != 6) return 2;
            return runOne({argv[2], argv[3]}, argv[4], argv[5]);
        }
        if (argc > 1 && std::string(argv[1]) == "--one-peer") {
            if (argc != 4) return 2;
            return runPeer(bench::GraphvizPeer::parse(argv[2]), argv[3]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    bool dense = false;
    std::vector<bench::GraphvizPeer> peers;
    std::string report;
    double cap = 600, peerCap = 900;
    std::vector<std::string> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dense") dense = true;
        else if (a == "--dot") peers.push_back(bench::GraphvizPeer::parse("dot"));
        else if (a == "--peer" && i + 1 < argc) {
            try {
                peers.push_back(bench::GraphvizPeer::parse(argv[++i]));
            } catch (const std::invalid_argument& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 2;
            }
        }
        else if (a == "--report" && i + 1 < argc) report = fs::absolute(argv[++i]).string();
        else if (a == "--cap" && i + 1 < argc) cap = std::atof(argv[++i]);
        else if ((a == "--peer-cap" || a == "--dot-cap") && i + 1 < argc) peerCap = std::atof(argv[++i]);
        else if (std::atoi(argv[i]) > 0) sizes.push_back(std::to_string(std::atoi(argv[i])));
        else return 2;
    }
    if (sizes.empty()) sizes = dense ? std::vector<std::string>{"250", "500", "1000", "2000"} : std::vector<std::string>{"200", "1000"};
    std::printf("cpu s: CPU seconds of the run, every thread; peakMB: the run's process at its peak;\n"
                "thru: segments through foreign cards; shared: stretches >= 0.25 in shared by two connectors;\n"
                "lbl-lb / lbl-cd: label-label / label-card overlaps; lbl-aw: labels > 0.1 in from their line;\n"
                "callo: callouts over a card, label or callout; ldr-cd: callout leaders through a foreign card;\n"
                "ldr in: longest leader; cards: card overlaps; glue / arrow: connectors\n"
                "not glued at both ends / without their arrow at the member end alone; ratio: long / short side;\n"
                "lbl-x: labels with another connector's line through them / labels; struck: callouts another\n"
                "leader runs through; close: connector pairs side by side nearer than 0.07 in over 0.25 in or more\n"
                "Second table, what following a set costs a reader: route / rt max: median / longest connector\n"
                "along its line (in); centre / across: median distance between owner and member centres, across\n"
                "plus down, and its part across (in); sq in: page a card; aspct: long / short side; win%%: 16 x 10 in\n"
                "windows tiling the page that show lines but no card; arr3%%: labels within 3 in of their\n"
                "arrowhead along the line; arr md / arrmax: median / farthest of that (in); amb%%: labels that\n"
                "another set's line passes as near as their own (within 0.1 in); closA / cl in: connector pairs\n"
                "within 15 degrees nearer than 0.07 in over 0.25 in or more, away from cards, and the longest\n"
                "(in); cross: line crossings\n");
    const fs::path work = fs::temp_directory_path() / ("qm-draw-figures-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string self = fs::canonical("/proc/self/exe").string();
    if (!report.empty()) {
        measure(self.c_str(), {"report", report}, peers, cap, peerCap, work);
    } else {
        for (const std::string& records : sizes)
            measure(self.c_str(), {dense ? "dense" : "generated", records}, peers, cap, peerCap, work);
    }
    fs::remove_all(work);
    return 0;
}
