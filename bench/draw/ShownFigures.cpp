// What showing the drawing a run has just saved costs, from the end of the
// save to a drawing laid out for the windows: the drawing made from the page
// in memory and laid out (as the program shows it), then, in the same process
// for comparison, the saved file read back and laid out (as it did before).
// CPU seconds (every thread, and the layout's child process), wall time, and
// the process's peak and current memory after each step.
//
//   shown_figures [--dense] [--layout N] RECORDS
//
// The save's end is taken as the first yield after the file appeared under
// its name, about 20 ms into the making.

#include "DenseSchema.h"
#include "GeneratedSchema.h"
#include "ProcessCpu.h"
#include "RunServices.h"

#include "diagram/SchemaDrawingRun.h"
#include "draw/render/LaidOutDrawing.h"

#include <QGuiApplication>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace qm;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::cpuSecondsSoFar;

namespace {

// VmHWM and VmRSS of the process, in megabytes.
std::pair<double, double> memoryMegabytes() {
    double peak = 0, now = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atof(line.c_str() + 6) / 1024;
        if (line.rfind("VmRSS:", 0) == 0) now = std::atof(line.c_str() + 6) / 1024;
    }
    return {peak, now};
}

struct Moment {
    double cpu = 0;
    Clock::time_point wall;
    static Moment now() { return {cpuSecondsSoFar(), Clock::now()}; }
};

void print(const char* step, const Moment& from, const Moment& to) {
    const auto [peak, now] = memoryMegabytes();
    std::printf("%-34s %8.3f cpu s %8.3f wall s   peak %7.1f MB   now %7.1f MB\n", step, to.cpu - from.cpu,
                std::chrono::duration<double>(to.wall - from.wall).count(), peak, now);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    bool dense = false;
    std::int16_t style = 0;
    std::size_t records = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dense") == 0) dense = true;
        else if (std::strcmp(argv[i], "--layout") == 0 && i + 1 < argc)
            style = static_cast<std::int16_t>(std::atoi(argv[++i]));
        else records = static_cast<std::size_t>(std::atol(argv[i]));
    }
    if (records == 0) {
        std::fprintf(stderr, "usage: shown_figures [--dense] [--layout N] RECORDS\n");
        return 2;
    }
    bench::RunServices s;
    s.state.SinglePageMode = true;
    const std::string schema = (dense ? "DENSE" : "GEN") + std::to_string(records);
    if (dense) bench::writeDenseSchema(s.db, schema, records);
    else bench::writeGeneratedSchema(s.db, schema, records);
    const fs::path file = s.program.folder().visioFiles() / (schema + ".vsdx");

    Moment started;
    std::optional<Moment> saved;
    bool shown = false;
    const auto yield = [&] {
        if (!saved && fs::exists(file)) saved = Moment::now();
    };
    const auto show = [&](const std::string& path, draw::RenderedDrawing drawing) {
        const Moment entered = Moment::now();
        if (!saved) saved = entered;
        print("the run up to the save", started, *saved);
        print("drawing made from the page", *saved, entered);
        if (drawing.pages.empty()) std::printf("the drawing could not be made\n");
        else
            std::printf("page %.0f x %.0f in, %zu items\n", drawing.pages.front().width,
                        drawing.pages.front().height, drawing.pages.front().items.size());
        draw::LaidOutDrawing made = draw::layOutDrawing(std::move(drawing));
        const Moment laidOut = Moment::now();
        print("  and laid out", entered, laidOut);
        print("made and laid out, from the save", *saved, laidOut);
        made.reset();
        const Moment before = Moment::now();
        draw::LaidOutDrawing read = draw::readLaidOutDrawing(path);
        print("file read back and laid out", before, Moment::now());
        shown = made || read;
    };
    draw::DrawVisioDiagram run({s.ui, s.settings, s.db, s.log, s.state, s.tree, s.progress, s.measurer, s.random,
                                s.lock, s.program.folder().visioFiles(), s.program.folder().temp(), show,
                                [style] { return style; }, {}, {}, yield});
    started = Moment::now();
    const std::string failure = run.drawSchemaFile(schema, file, false).failure;
    if (!failure.empty() || !shown) {
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
