// Loading the schema tree of a large schema database: 2,000 records in 200
// groups of ten, every group an entry record with members three levels deep,
// and one member shared by every group. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/tree_bench

#include "SchemaScript.h"
#include "browse/SchemaTree.h"
#include "browse/SchemaTreeLoader.h"
#include "browse/SchemaTreeModel.h"
#include "browse/ThrottledYield.h"
#include "browse/TreeLoadProgress.h"
#include "core/CountedProgress.h"
#include "core/LogBook.h"
#include "core/UiPort.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace qm;
using namespace qm::browse;

namespace {

// 200 groups of ten records give 2,000 records, plus the one shared record.
constexpr int kGroups = 200;
constexpr const char* kSchema = "BENCHSCHM";

// Names run on across groups: group 3, member 4 is REC-34.
std::string recordName(int group, int member) { return "REC-" + std::to_string(group * 10 + member); }

// Members of each group's records: 0 owns 1, 2, 3; 1 owns 4, 5; 2 owns 6;
// 3 owns 7, 8; 4 owns 9; 5 owns the shared record.
const std::vector<std::vector<int>> kOwned = {{1, 2, 3}, {4, 5}, {6}, {7, 8}, {9}, {-1}, {}, {}, {}, {}};

// mkdtemp fills in the pattern's XXXXXX in place, and a failure aborts; all the inserts share one
// transaction, committed at the end.
std::filesystem::path makeDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qmbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path file = std::filesystem::path(pattern) / "records.db";
    db::Connection db = tools::createSchemaDatabase(file, "bench-key");
    db::Transaction batch(db);
    const auto add = [&](const std::string& name, const std::string& members) {
        db.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype, next_step) VALUES (?, ?, ?, ?)",
                   {std::string(kSchema), name, std::string("Record"), members});
    };
    for (int g = 0; g < kGroups; ++g) {
        // Member 0 of each group is listed in Parents as that group's entry record.
        db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {std::string(kSchema), recordName(g, 0)});
        for (int m = 0; m < 10; ++m) {
            std::string members;
            // Owned members are joined with commas and -1 names SHARED: in group 2, member 0 gets
            // REC-21,REC-22,REC-23, member 5 gets SHARED and members 6-9 get an empty list.
            for (int owned : kOwned[static_cast<std::size_t>(m)])
                members += (members.empty() ? "" : ",") + (owned < 0 ? std::string("SHARED") : recordName(g, owned));
            add(recordName(g, m), members);
        }
    }
    // SHARED is inserted once, after every group has named it, and has no members of its own.
    add("SHARED", "");
    batch.commit();
    return file;
}

// Keeps what is set so that reads give it back; Percent is 0 while max is 0, otherwise a value of
// 50 against 200 gives 25.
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
    // One bar serves as both the status bar and the window's counted bar.
    CountedBar& countedBar() override { return bar_; }
    void setWindowStatusText(const std::string&) override {}
    CountedBar* windowCountedBar() override { return &bar_; }
    void setWindowCountedBarVisible(bool) override {}

private:
    NoBar bar_;
};

class SilentUi : public UiPort {
public:
    // Every box is answered Ok and every input gets no text, so no prompt waits for a reply.
    Answer show(const MessageBox&) override { return Answer::Ok; }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

struct Bench {
    // Members start in declaration order: the database is built first, then opened with the key it
    // was created with, and the log is kept in its folder.
    std::filesystem::path file = makeDatabase();
    db::Connection db = db::Connection::open(file, "bench-key");
    LogBook log{file.parent_path()};
    SilentUi ui;
    NoProgress progress;
};

Bench& bench() {
    // Built on first use and shared by both benchmarks; main removes its folder.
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
        // With throttledYield() the loader yields to the event loop as the window does; the loader
        // in BM_LoadTree gets no such hook.
        SchemaTreeLoader(b.db, b.log, b.ui, b.progress, throttledYield()).loadnodesfromaccess(tree);
        model.setTree(std::move(tree));
        // Expands each node the load marked as expanded, then selects the first node, as the
        // window shows it.
        for (std::int32_t i = 0; i < model.tree().size(); ++i)
            if (model.tree()[i].expanded) view.expand(model.indexOfNode(i));
        view.setCurrentIndex(model.indexOfNode(0));
        // Processing events lets the view lay out and paint within the timed round.
        QCoreApplication::processEvents();
    }
    state.counters["nodes"] = model.tree().size();
}
BENCHMARK(BM_LoadTreeIntoView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // An overwrite flag of 0 keeps any platform already set in the environment; offscreen runs
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The parent of file is the mkdtemp folder, so the database goes with it.
    std::filesystem::remove_all(bench().file.parent_path());
    return 0;
}
