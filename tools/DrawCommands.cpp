// qm-tool draw: a schema's drawing, or one drawing per entry record, made as
// the menu commands make them, without windows or questions.

#include "ToolCommands.h"

#include "core/AppState.h"
#include "core/LogBook.h"
#include "core/ProgramFolder.h"
#include "core/RunLock.h"
#include "core/SchemaDatabase.h"
#include "core/SettingsStore.h"
#include "core/UiPort.h"
#include "diagram/HeadlessRunPorts.h"
#include "diagram/RandomColors.h"
#include "diagram/SchemaDrawingRun.h"
#include "draw/render/QtTextMeasurer.h"

#include <QGuiApplication>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace qm::tools {

namespace {

// No tree is loaded: nothing to mark.

// Messages go to the error stream; questions are answered No.
class ConsoleUi : public UiPort {
public:
    Answer show(const MessageBox& box) override {
        std::cerr << "qm-tool: " << box.text << "\n";
        return box.buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

struct DrawArgs {
    std::string root, schema;
    std::string out;        // the drawing file, or the folder with --separate
    bool separate = false;
    std::int16_t style = 0;  // the layout list's position
};

std::optional<DrawArgs> parse(const Args& args) {
    if (args.size() < 3) return std::nullopt;
    DrawArgs d{args[0], args[1], {}};
    std::size_t i = 2;
    if (args[i] == "--separate") {
        if (++i >= args.size()) return std::nullopt;
        d.separate = true;
    }
    d.out = args[i++];
    for (; i < args.size(); ++i) {
        if (args[i] != "--style" || i + 1 >= args.size()) return std::nullopt;
        const std::string& n = args[++i];
        if (std::from_chars(n.data(), n.data() + n.size(), d.style).ec != std::errc{}) return std::nullopt;
    }
    return d;
}

}  // namespace

int drawCommand(const Args& args) {
    const auto d = parse(args);
    if (!d) return usage();
    // Text is measured with the real fonts; no window is ever shown.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "qm-tool";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    const ProgramFolder folder(d->root);
    const db::Connection connection = openSchemaDatabase(folder);
    if (connection.query("SELECT 1 FROM Parents WHERE schemaname = ? LIMIT 1", {d->schema}).empty()) {
        std::cerr << "qm-tool: no schema " << d->schema << " in " << d->root << "\n";
        return 1;
    }
    const LogBook log(folder.iniFolder());
    const SettingsStore settings(connection, log);
    ConsoleUi ui;
    AppState state;
    state.SinglePageMode = !d->separate;
    draw::NoTreeNodes tree;
    draw::NoDrawingProgress progress;
    draw::QtTextMeasurer measurer;
    draw::ClockRandomSource random;
    RunLock lock;
    draw::DrawVisioDiagram run({ui, settings, connection, log, state, tree, progress, measurer, random, lock,
                                folder.visioFiles(), folder.temp(), {}, [style = d->style] { return style; }, {}, {}, {}});

    std::vector<draw::DrawingFile> files;
    if (d->separate) files = run.drawEntryRecordFiles(d->schema, d->out, false);
    else files.push_back(run.drawSchemaFile(d->schema, d->out, false));
    int status = 0;
    for (const auto& f : files) {
        if (f.failure.empty()) {
            std::cout << f.path.string() << "\n";
            continue;
        }
        std::cerr << "qm-tool: " << f.path.string() << ": " << f.failure << "\n";
        status = 1;
    }
    return status;
}

}  // namespace qm::tools
