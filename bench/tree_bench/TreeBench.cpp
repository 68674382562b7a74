// Loading the schema tree of a large extracted schema database: the
// extraction's generated report of 2,000 records, extracted into a fresh
// schema database once, then loaded again and again. Run by hand:
//   build/bench/tree_bench/tree_bench

#include "GeneratedReport.h"
#include "TestFolder.h"
#include "browse/model/SchemaTree.h"
#include "browse/model/SchemaTreeLoader.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/ThrottledYield.h"
#include "browse/tree/TreeWindow.h"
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
#include <QMainWindow>
#include <QMdiArea>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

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
    QTreeView view;
    view.setModel(&model);
    view.resize(364, 396);
    view.show();
    for (auto _ : state) {
        model.clear();
        SchemaTree tree;
        SchemaTreeLoader(b.db, b.log, b.ui, b.progress, throttledYield()).loadnodesfromaccess(tree);
        model.setTree(std::move(tree));
        for (std::int32_t i = 0; i < model.tree().size(); ++i)
            if (model.tree()[i].expanded) view.expand(model.indexOfNode(i));
        view.setCurrentIndex(model.indexOfNode(0));
        QCoreApplication::processEvents();
    }
    state.counters["nodes"] = model.tree().size();
}
BENCHMARK(BM_LoadTreeIntoView)->Unit(benchmark::kMillisecond);

// The whole window: its bars and texts redrawn per entry record, the tree
// into its view with the loaded expansion, the first schema selected.
void BM_TreeWindowRefresh(benchmark::State& state) {
    Bench& b = bench();
    AppState app;
    SettingsStore settings(b.db, b.log);
    look::SkinState skin;
    look::SkinsAndColors skins(skin, b.program.root() / "Skins", b.log, b.ui);
    look::PictureCache pictures;
    look::WindowRegistry registry;
    look::LookContext lookContext{skins, pictures, registry};
    QMainWindow mainWindow;
    auto* area = new QMdiArea(&mainWindow);
    mainWindow.setCentralWidget(area);
    mainWindow.resize(1000, 640);
    mainWindow.show();
    PopupWindows popups(*area);
    auto* window = new TreeWindow(lookContext, {app, b.program.folder(), b.db, settings, b.log, b.ui,
                                                [] { return std::make_unique<BusyScope>(); }, popups});
    window->Form_Load(*area);
    for (auto _ : state) {
        window->process_Refresh();
        QCoreApplication::processEvents();
    }
    state.counters["nodes"] = window->nodes().nodeCount();
}
BENCHMARK(BM_TreeWindowRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
