// The cost of previews in a drawing run on the generated schema of about 200
// records: the run without previews, with previews saved but not shown, with
// every preview read back and painted as it is saved, and as the tree and
// isolation windows show them: read on the thread a window keeps, no newer one
// made while the last is unread. With the most room the run's temporary
// folder took at any preview, against the size of the finished drawing.
// Each a few times, after one run that is not counted. With the process's CPU
// time and the pages it touched anew, which tell more than the wall clock on
// a loaded machine.
//
//   preview_figures [RECORDS] [RUNS] [dense] [STYLE] [MODES]
//
// Default: 200 records, 3 runs, the generated schema, layout style 0; dense:
// the dense dictionary's shape. A layout that takes long hides what the
// previews cost: a quick style shows it best. MODES picks the runs by their
// letters (n: none, s: saved, e: every one shown, w: as the windows show
// them; default nsew); without s and e the first, uncounted run is left out
// too, for the large schemas whose runs take minutes.

#include "DenseSchema.h"
#include "GeneratedSchema.h"
#include "RunServices.h"

#include "browse/widgets/LatestPreview.h"
#include "browse/widgets/ThrottledYield.h"
#include "core/UiPort.h"
#include "diagram/SchemaDrawingRun.h"
#include "draw/render/DrawingView.h"

#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

using namespace qm;
using Clock = std::chrono::steady_clock;

namespace {

using Services = bench::RunServices;

enum class Previews { None, SavedOnly, EveryOne, NewestOnly };

struct RunFigures {
    double seconds = 0;
    // The process's CPU time and the pages it touched for the first time
    // (minor faults): a layout given a cold memory pool faults in hundreds of
    // MB anew, which shows here when the wall clock is too noisy to tell.
    double cpuSeconds = 0;
    long faults = 0;
    int saved = 0, shown = 0;
    std::uintmax_t peakTempBytes = 0, drawingBytes = 0;
    std::size_t peakTempFiles = 0;
};

// Bytes and files under a folder.
std::pair<std::uintmax_t, std::size_t> folderSize(const std::filesystem::path& folder) {
    std::uintmax_t bytes = 0;
    std::size_t files = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        bytes += it->file_size(ec);
        ++files;
    }
    return {bytes, files};
}

RunFigures timeRun(Services& s, const std::string& schema, std::int16_t style, Previews mode,
                   draw::DrawingView& view, browse::LatestPreview& latest) {
    RunFigures f;
    const auto show = [&](const std::string& path) {
        view.setSrc(QString::fromStdString(path));
        view.repaint();
        ++f.shown;
    };
    draw::DrawingRunPorts ports{s.ui, s.settings, s.db, s.log, s.state, s.tree, s.progress, s.measurer, s.random,
                                s.lock, s.program.folder().visioFiles(), s.program.folder().temp(), {},
                                [style] { return style; }, {}, {}, browse::throttledYield(30, false)};
    const auto measureTemp = [&] {
        const auto [bytes, files] = folderSize(s.program.folder().temp());
        f.peakTempBytes = std::max(f.peakTempBytes, bytes);
        f.peakTempFiles = std::max(f.peakTempFiles, files);
    };
    if (mode == Previews::SavedOnly)
        ports.showPreview = [&](const std::string&, bool) {
            ++f.saved;
            measureTemp();
        };
    if (mode == Previews::EveryOne)
        ports.showPreview = [&](const std::string& path, bool) {
            ++f.saved;
            measureTemp();
            show(path);
        };
    if (mode == Previews::NewestOnly) {
        ports.previewUnread = [&] { return latest.unread(); };
        // The windows then show the saved drawing, in every mode: not timed here.
        ports.showDrawing = [&](const std::string&, draw::RenderedDrawing) { latest.cancel(); };
        ports.showPreview = [&](const std::string& path, bool) {
            ++f.saved;
            measureTemp();
            latest.post(path, [&](const std::string& read, draw::LaidOutDrawing drawing) {
                view.showLaidOut(QString::fromStdString(read), std::move(drawing));
                view.repaint();
                ++f.shown;
            });
        };
    }
    draw::DrawVisioDiagram run(std::move(ports));
    const auto file = s.program.root() / "preview-bench.vsdx";
    const auto usage = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return std::pair(seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_minflt);
    };
    const auto [cpuBefore, faultsBefore] = usage();
    const Clock::time_point start = Clock::now();
    const draw::DrawingFile saved = run.drawSchemaFile(schema, file, false);
    latest.cancel();
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto [cpuAfter, faultsAfter] = usage();
    f.cpuSeconds = cpuAfter - cpuBefore;
    f.faults = faultsAfter - faultsBefore;
    if (!saved.failure.empty()) std::printf("failed: %s\n", saved.failure.c_str());
    std::error_code ec;
    f.drawingBytes = std::filesystem::file_size(file, ec);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const std::size_t records = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const bool dense = argc > 3 && std::string(argv[3]) == "dense";
    const auto style = static_cast<std::int16_t>(argc > 4 ? std::atoi(argv[4]) : 0);
    const std::string letters = argc > 5 ? argv[5] : "nsew";

    Services s;
    s.state.SinglePageMode = true;
    const std::string schema = (dense ? "DENSE" : "GEN") + std::to_string(records);
    const auto shape =
        dense ? bench::writeDenseSchema(s.db, schema, records) : bench::writeGeneratedSchema(s.db, schema, records);
    std::printf("%s: %zu records, %zu sets, %zu entry records; layout style %d\n", schema.c_str(), shape.records,
                shape.sets, shape.entries, style);
    std::fflush(stdout);

    draw::DrawingView view;
    view.resize(640, 480);
    view.setZoom(0.5);
    view.show();
    // One for every run, as a window keeps its own for the program's life.
    browse::LatestPreview latest;

    std::printf("%-26s %7s %7s %8s %6s %6s %10s %6s %10s\n", "previews", "run s", "CPU s", "faults", "saved", "shown",
                "peak Temp", "files", "drawing");
    const struct {
        char letter;
        Previews mode;
        const char* name;
    } modes[] = {{'w', Previews::NewestOnly, "as the windows show them"},
                 {'n', Previews::None, "none"},
                 {'s', Previews::SavedOnly, "saved, none shown"},
                 {'e', Previews::EveryOne, "every one shown"}};
    // The first run pays for fonts, caches and memory the later ones reuse
    // (without an uncounted first run, a run with previews pays it); the
    // modes take turns, so a change in the machine's load falls on each.
    if (letters.find_first_of("se") != std::string::npos) timeRun(s, schema, style, Previews::NewestOnly, view, latest);
    for (int i = 0; i < runs; ++i)
        for (const auto& [letter, mode, name] : modes) {
            if (letters.find(letter) == std::string::npos) continue;
            const RunFigures f = timeRun(s, schema, style, mode, view, latest);
            std::printf("%-26s %7.2f %7.2f %8ld %6d %6d %10ju %6zu %10ju\n", name, f.seconds, f.cpuSeconds, f.faults,
                        f.saved, f.shown, f.peakTempBytes, f.peakTempFiles, f.drawingBytes);
            std::fflush(stdout);
        }
    return 0;
}
