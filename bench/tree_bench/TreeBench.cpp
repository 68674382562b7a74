// Loading the schema tree of large schema databases: the extraction's
// generated report of 2,000 records (each record owned once), extracted into
// a fresh schema database once, then loaded again and again; and a densely
// linked schema of 2,000 records (517 entry records, 3.4 members a record,
// paths nine layers deep and more) whose whole tree could never be built:
// the window's load, a search for a name it lacks, a search for a record of
// its last layer, and EXPAND. Run by hand:
//   build/bench/tree_bench/tree_bench
//   build/bench/tree_bench/tree_bench --benchmark_filter=Dense   (peak_rss_mb of the dense runs alone)

#include "DenseSchema.h"
#include "GeneratedReport.h"
#include "TestFolder.h"
#include "browse/model/SchemaTree.h"
#include "browse/model/SchemaTreeLoader.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/ThrottledYield.h"
#include "browse/tree/TreeWindow.h"
#include "browse/widgets/SchemaTreeView.h"
#include "browse/widgets/TreeSearchBox.h"
#include "browse/widgets/TreeWindowParts.h"
#include "browse/model/TreeLoadProgress.h"
#include "core/CountedProgress.h"
#include "core/AppState.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/UiPort.h"
#include "extract/ExtractionRun.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace qm;
using namespace qm::browse;

namespace {

class NoBar : public CountedBar {
public:
    void setMin(std::int32_t) override {}
    void setMax(std::int32_t v) override { max_ = v; }
    void setValue(std::int32_t v) override { value_ = v; }
    std::int32_t Max() const override { return max_; }
    std::int32_t Value() const override { return value_; }
    double Percent() const override { return max_ ? 100.0 * value_ / max_ : 0; }
    void setText(const std::string&) override {}
    std::string Tag() const override { return tag_; }
    void setTag(const std::string& t) override { tag_ = t; }

private:
    std::int32_t max_ = 0, value_ = 0;
    std::string tag_;
};

class NoProgress : public TreeLoadProgress {
public:
    void setStatusText(const std::string&) override {}
    CountedBar& countedBar() override { return bar_; }
    void setWindowStatusText(const std::string&) override {}
    CountedBar* windowCountedBar() override { return &bar_; }
    void setWindowCountedBarVisible(bool) override {}

private:
    NoBar bar_;
};

class SilentUi : public UiPort {
public:
    Answer show(const MessageBox&) override { return Answer::Ok; }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

struct Bench {
    Bench() {
        const auto report = qm::bench::generateReport(2000);
        const auto file = program.root() / "large.text";
        std::ofstream(file, std::ios::binary) << report.text;
        extract::NoProgress quiet;
        const auto outcome =
            extract::ExtractSchemaReport(db, file, extract::ExtractionOptions::interactive(false), quiet, [] {});
        if (outcome.status != extract::ExtractionStatus::Extracted) std::abort();
    }
    test::TestProgramFolder program;
    db::Connection db = program.open();
    LogBook log{program.folder().iniFolder()};
    SilentUi ui;
    NoProgress progress;
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_LoadTree(benchmark::State& state) {
    Bench& b = bench();
    SchemaTree tree;
    for (auto _ : state) {
        SchemaTreeLoader(b.db, b.log, b.ui, b.progress).loadnodesfromaccess(tree);
        benchmark::DoNotOptimize(tree.size());
    }
    state.counters["nodes"] = tree.size();
    state.counters["records"] =
        std::stod(b.db.query("SELECT count(*) FROM Record_Details WHERE recordtype = 'Record'").front().at(0).value());
    state.counters["entries"] = std::stod(b.db.query("SELECT count(*) FROM Parents").front().at(0).value());
}
BENCHMARK(BM_LoadTree)->Unit(benchmark::kMillisecond);

// The load as the window runs it: the event loop every 50 ms, then the tree
// into the view with the loaded expansion.
void BM_LoadTreeIntoView(benchmark::State& state) {
    Bench& b = bench();
    SchemaTreeModel model;
    SchemaTreeView view;
    view.setModel(&model);
    view.resize(364, 396);
    view.show();
    for (auto _ : state) {
        model.clear();
        SchemaTree tree;
        SchemaTreeLoader(b.db, b.log, b.ui, b.progress, throttledYield()).loadnodesfromaccess(tree);
        showLoadedTree(model, view, std::move(tree));
        QCoreApplication::processEvents();
    }
    state.counters["nodes"] = model.tree().size();
}
BENCHMARK(BM_LoadTreeIntoView)->Unit(benchmark::kMillisecond);

// The process's peak resident memory in MB (VmHWM).
double peakRssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A schema tree window in a main window of its own over a schema database.
struct WindowBench {
    WindowBench(const test::TestProgramFolder& program, const db::Connection& db, const LogBook& log, UiPort& ui)
        : settings(db, log), skins(skin, program.root() / "Skins", log, ui) {
        auto* area = new QMdiArea(&mainWindow);
        mainWindow.setCentralWidget(area);
        mainWindow.resize(1000, 640);
        mainWindow.show();
        popups = std::make_unique<PopupWindows>(*area);
        window = new TreeWindow(lookContext, {app, program.folder(), db, settings, log, ui,
                                              [] { return std::make_unique<BusyScope>(); }, *popups, nullptr, nullptr, {}, {}});
        window->Form_Load(*area);
    }
    // One search click for text, from the top.
    void search(const std::string& text) {
        auto* text1 = window->findChild<QLineEdit*>("Text1");
        text1->clear();  // a changed text starts from the top
        text1->setText(QString::fromStdString(text));
        window->searchBox().BrisleButton1_Click();
    }

    AppState app;
    SettingsStore settings;
    look::SkinState skin;
    look::SkinsAndColors skins;
    look::PictureCache pictures;
    look::WindowRegistry registry;
    look::LookContext lookContext{skins, pictures, registry};
    QMainWindow mainWindow;
    std::unique_ptr<PopupWindows> popups;
    TreeWindow* window = nullptr;
};

// The whole window: its bars and texts redrawn per entry record, the tree
// into its view with the loaded expansion, the first schema selected.
void BM_TreeWindowRefresh(benchmark::State& state) {
    Bench& b = bench();
    WindowBench w(b.program, b.db, b.log, b.ui);
    for (auto _ : state) {
        w.window->process_Refresh();
        QCoreApplication::processEvents();
    }
    state.counters["nodes"] = w.window->nodes().nodeCount();
}
BENCHMARK(BM_TreeWindowRefresh)->Unit(benchmark::kMillisecond);

struct DenseBench {
    DenseBench() { test::addDenseSchema(db, "DENSE"); }
    test::TestProgramFolder program;
    db::Connection db = program.open();
    LogBook log{program.folder().iniFolder()};
    SilentUi ui;
    WindowBench window{program, db, log, ui};
};

DenseBench& dense() {
    static DenseBench b;
    return b;
}

// The window ready to use on the dense schema.
void BM_DenseTreeWindowRefresh(benchmark::State& state) {
    DenseBench& b = dense();
    for (auto _ : state) {
        b.window.window->process_Refresh();
        QCoreApplication::processEvents();
    }
    state.counters["nodes"] = b.window.window->nodes().nodeCount();
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_DenseTreeWindowRefresh)->Unit(benchmark::kMillisecond);

// SEARCH for a name the schema lacks: walks the whole tree's order to its
// end message.
void BM_DenseSearchAbsentName(benchmark::State& state) {
    DenseBench& b = dense();
    b.window.window->process_Refresh();
    for (auto _ : state) b.window.search("NO-SUCH-RECORD");
    state.counters["nodes"] = b.window.window->nodes().nodeCount();
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_DenseSearchAbsentName)->Unit(benchmark::kMillisecond);

// SEARCH for a record of the last layer, from the top: the first hit in the
// tree's order lies hundreds of levels down.
void BM_DenseSearchDeepRecord(benchmark::State& state) {
    DenseBench& b = dense();
    b.window.window->process_Refresh();
    for (auto _ : state) b.window.search(test::denseRecordName(1999));
    state.counters["nodes"] = b.window.window->nodes().nodeCount();
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_DenseSearchDeepRecord)->Unit(benchmark::kMillisecond);

// NEXT after such a hit, click after click.
void BM_DenseSearchNext(benchmark::State& state) {
    DenseBench& b = dense();
    b.window.window->process_Refresh();
    b.window.search(test::denseRecordName(1999));
    for (auto _ : state) b.window.window->searchBox().BrisleButton1_Click();
    state.counters["nodes"] = b.window.window->nodes().nodeCount();
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_DenseSearchNext)->Unit(benchmark::kMillisecond);

// EXPAND up to its limit of shown nodes, after a fresh load.
void BM_DenseExpandAll(benchmark::State& state) {
    DenseBench& b = dense();
    for (auto _ : state) {
        state.PauseTiming();
        b.window.window->process_Refresh();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        b.window.window->ExpandAll_Click();
        QCoreApplication::processEvents();
    }
    state.counters["nodes"] = b.window.window->nodes().nodeCount();
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_DenseExpandAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
