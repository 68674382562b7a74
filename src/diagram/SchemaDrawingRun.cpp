/*
 * Runs the schema drawings. run() takes the run lock, checks that the templates and stencils load
 * and opens one temporary folder for the whole run. It then goes either to DrawVisioDiagramSingle,
 * which asks about each schema and draws it whole through drawSchemaFile, or to
 * DrawVisioDiagramSeparate, which fixes one folder and has drawEntryRecordFiles make one file per
 * entry record through drawRecordFile. Every file gets a fresh Application and page, resets
 * state_, sets the current schema name and builds its DrawingContext before drawing record trees,
 * finishing the page and saving. Stop requests on the lock are checked between steps, and a
 * stopped file is not saved.
 */
#include "diagram/SchemaDrawingRun.h"

#include "browse/model/SchemaTreeNodes.h"
#include "browse/model/TreeNodeKey.h"
#include "core/AppState.h"
#include "core/Database.h"
#include "core/DrawingPath.h"
#include "core/ErrorInfo.h"
#include "core/LogBook.h"
#include "core/RunLock.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "diagram/DrawingProgress.h"
#include "diagram/DrawingSteps.h"
#include "diagram/RandomColors.h"
#include "diagram/RecordShapes.h"
#include "diagram/SchemaPage.h"
#include "draw/model/BuiltInLibrary.h"

#include <system_error>

namespace qm::draw {

namespace {

// Module name written with every error log entry made here.
constexpr const char* kModule = "frmTreeview";

}  // namespace

// Bundles the ports and state_ for the drawing code and routes its callbacks back here: status
// text and layout steps go to progress, connector failures to reportConnectorFailure, and stop
// checks to the lock. The lambdas capture this, so the context must not outlive the object;
// callers set CurrentSchemaName first, as it is read here.
DrawingContext DrawVisioDiagram::contextFor(const std::string& drawingSchema) {
    return DrawingContext{p_.db,
                          p_.settings,
                          p_.ui,
                          p_.random,
                          state_,
                          p_.state.CurrentSchemaName,
                          drawingSchema,
                          p_.state.SinglePageMode,
                          p_.layoutStyle,
                          [this](const std::string& text) { p_.progress.statusText(text); },
                          p_.yield,
                          &p_.log,
                          [this](const std::string& description) { reportConnectorFailure(description); },
                          [this](const LayoutProgress& now) { p_.progress.layoutStep(now); },
                          [&lock = p_.lock] { return lock.stopRequested(); }};
}

// Without a showPreview port the preview gets an empty callback, so no previews are shown;
// otherwise each preview path is passed on with whether the user chose to watch, and previewUnread
// and yield go along unchanged.
DrawingPreview DrawVisioDiagram::previewIn(const RunTempFolder& temp, bool watching) {
    if (!p_.showPreview) return DrawingPreview(temp.path(), p_.random, {});
    return DrawingPreview(
        temp.path(), p_.random, [this, watching](const std::string& path) { p_.showPreview(path, watching); },
        p_.previewUnread, p_.yield);
}

bool DrawVisioDiagram::askShowWhileDrawing() {
    // Only an explicit No hides the drawing; any other answer counts as showing it.
    return p_.ui.show({"Want to View While Quillmap is drawing", "Hide or Show Visio", Buttons::YesNo,
                       Icon::Question}) != Answer::No;
}

bool DrawVisioDiagram::libraryLoads() { return draw::libraryLoads(p_.measurer, p_.library); }

bool DrawVisioDiagram::stopping() const { return p_.lock.stopRequested(); }

void DrawVisioDiagram::reportConnectorFailure(const std::string& description) {
    // Once per run: a failing stencil or glue would otherwise ask for a click per set.
    if (connectorFailureReported_) return;
    // Set before logging. It is cleared only at the start of run(), so drawings made through the
    // public drawing methods alone report once for the object's life.
    connectorFailureReported_ = true;
    p_.log.WriteToErrorLog(kModule, "ConnectShapePair", description, 0, true,
                           "A set could not be connected and was left out of the drawing: " + description, 48,
                           p_.ui);
}

void DrawVisioDiagram::run() {
    // The hold is released when it leaves scope, so every return below gives the lock back.
    const RunLock::Hold hold(p_.lock, RunLock::Run::Drawing);
    if (!hold.held()) {
        p_.ui.show(MessageBox{p_.lock.busyMessage(), kAppTitle, Buttons::Ok, Icon::Exclamation});
        return;
    }
    // Checked before the temporary folder is made, so a failing library leaves nothing on disk.
    if (!libraryLoads()) {
        p_.ui.inform(kLibraryMissingMessage);
        return;
    }
    // One temporary folder for the whole run: the drawing methods use it instead of making their
    // own, and resetting it removes the folder with its previews.
    temp_.emplace(p_.tempFolder);
    // Per-run resets: the first connector failure of this run is reported again, and no shapes
    // from an earlier run count as drawn.
    connectorFailureReported_ = false;
    state_.drawn.clear();
    p_.progress.statusText("Preparing to Draw, Please Wait..");
    if (!p_.state.SinglePageMode) {
        DrawVisioDiagramSeparate();
        temp_.reset();
        return;
    }
    if (p_.ui.show({"This Process may take some time.\r\nDo you want to continue?", "Please Confirm",
                    Buttons::YesNo, Icon::Information, Answer::No}) == Answer::Yes) {
        // Each schema once, in the order it first appears in Parents (MIN(rowid)), unlike the
        // separate-pages run, which orders by name.
        const db::Result schemas = p_.db.query(
            "SELECT schemaname FROM Parents WHERE schemaname IS NOT NULL GROUP BY schemaname ORDER BY MIN(rowid)");
        for (const auto& row : schemas) {
            // Checked before each question, so a stop asks nothing further.
            if (stopping()) break;
            const std::string schema = row.text("schemaname");
            // Trimmed only for the question; the untrimmed name is what gets drawn.
            const std::string shown = trimBlanks(schema);
            if (p_.ui.show({"Draw diagram for dictionary " + shown + "?", shown, Buttons::YesNo, Icon::Information,
                            Answer::No}) == Answer::Yes) {
                DrawVisioDiagramSingle(schema);
                yield();
            }
        }
    }
    temp_.reset();
}

void DrawVisioDiagram::showEntryNode(const std::string& schema, const std::string& recordName, bool mark) {
    // A linear scan that yields at every node. The record name is compared exactly and the schema
    // comes from the node's key, so a record of the same name in another schema is passed over.
    // Nothing happens when no node matches.
    for (std::int32_t i = 0; i < p_.nodes.nodeCount(); ++i) {
        yield();
        if (p_.nodes.nodeText(i) != recordName || browse::schemaOfTreeNodeKey(p_.nodes.nodeKey(i)) != schema)
            continue;
        // Only the separate-pages run marks; both runs scroll the node into view.
        if (mark) {
            p_.nodes.selectNode(i);
            p_.nodes.markNodeRed(i);
        }
        p_.nodes.makeNodeVisible(i);
        return;
    }
}

void DrawVisioDiagram::DrawVisioDiagramSingle(const std::string& schema) {
    p_.progress.showBars(true);
    if (schema.empty()) {
        p_.ui.inform("Request denied. Visio File to be generated must be named.");
        return;
    }
    if (p_.hideToolTip) p_.hideToolTip();
    const bool visible = askShowWhileDrawing();
    // Without a drawing folder the drawing goes to the default one.
    const std::string setting = p_.settings.getvisiolocation();
    // A setting that is blank after trimming uses the default folder; otherwise the setting is
    // used as stored, untrimmed.
    const std::filesystem::path folder = trimBlanks(setting).empty() ? p_.defaultDrawingFolder : std::filesystem::path(setting);
    // The schema name also serves as the record name, so the whole-schema file is named after its
    // schema.
    const DrawingFile file = drawSchemaFile(schema, drawingFilePath(folder, schema, schema), visible);
    p_.progress.showBars(false);
    // A stopped drawing was not saved, and the user is told nothing.
    if (file.stopped) return;
    if (file.failure.empty()) {
        p_.ui.inform("Done Drawing. File saved as:" + file.path.string());
    } else {
        p_.log.WriteToErrorLog(kModule, "DrawVisioDiagramSingle", file.failure, 0, true,
                               "Drawing could not be saved: " + file.path.string() + "\r\n" + file.failure, 16,
                               p_.ui);
    }
}

DrawingFile DrawVisioDiagram::drawSchemaFile(const std::string& schema, const std::filesystem::path& path,
                                             bool visible) {
    // Checked before anything is made, so the failure still names the intended path.
    if (!libraryLoads()) return {path, kLibraryMissingMessage};
    std::optional<RunTempFolder> ownTemp;
    // Called outside run(), the method makes its own folder. It is declared before the preview, so
    // the preview is destroyed first, and the folder with its previews is removed on return.
    if (!temp_) ownTemp.emplace(p_.tempFolder);
    DrawingPreview preview = previewIn(temp_ ? *temp_ : *ownTemp, visible);

    Application app(p_.measurer, visible, p_.library);
    // A null page is treated as a library that did not load: nothing is drawn or finished, and the
    // file's failure becomes kLibraryMissingMessage.
    Page* page = startDrawing(app);
    p_.progress.showBars(true);
    p_.progress.statusText("Creating Shapes....");
    std::vector<std::string> entries;
    // If the query throws, entries stays empty, and the page is still finished and saved with no
    // record shapes.
    attempt([&] { entries = entryRecordsOf(p_.db, schema); });
    // One yield per entry record, keeping the window responsive before drawing starts.
    for (std::size_t i = 0; i < entries.size(); ++i) yield();
    // The bar runs over the entry records and is stepped once per record in the loop below.
    p_.progress.ResetProgress(static_cast<std::int32_t>(entries.size()));
    // Cleared before the context is built, so shapes of a previous file are not looked up when
    // connecting.
    state_.reset();
    p_.state.CurrentSchemaName = schema;
    const DrawingContext ctx = contextFor(schema);

    for (const std::string& entry : entries) {
        // A stop leaves the loop. FinishSchemaPage then checks it again and returns before its
        // first step, and the file is not saved.
        if (stopping()) break;
        // A new light colour before each entry record, so each record's tree gets its own.
        state_.shapeColour = RandomLightColor(p_.random);
        yield();
        p_.progress.StepProgress(1);
        showEntryNode(schema, entry, false);
        if (page) {
            DrawParentRecordShapes(ctx, *page, entry);
            // A preview after each entry record's tree, showing the drawing as it grows.
            preview.ShowDrawingPreview(*page);
        }
        yield();
    }
    if (page) {
        // The title is the schema in upper case. A preview is shown as the callouts begin, once
        // connectors and dressing are on the page.
        FinishSchemaPage(ctx, *page, toUpperAscii(schema), [&](PageStep step) {
            if (step == PageStep::Annotate) preview.ShowDrawingPreview(*page);
        });
    }
    // stopped is taken once here: a file stopped at this point keeps an empty failure and is not
    // saved.
    DrawingFile file{path, {}, stopping()};
    if (!file.stopped) file.failure = page ? save(*page, path) : std::string(kLibraryMissingMessage);
    // Quit on every path that reaches here, whether the file was saved or not.
    app.quit();
    return file;
}

void DrawVisioDiagram::DrawParentRecordShapes(const DrawingContext& ctx, Page& page, const std::string& recordName) {
    // A blank name draws nothing and leaves the page name alone.
    if (trimBlanks(recordName).empty()) return;
    // Each entry record renames the one page, so it ends up named after the last non-blank record.
    attempt([&] { page.setName(recordName); });
    p_.progress.statusText("Creating Shapes....");
    yield();
    // A failure ends this entry record's walk; the drawing goes on.
    attempt([&] { DrawRecordTree(ctx, page, recordName); });
    p_.progress.statusText("Connecting Shapes..");
}

std::string DrawVisioDiagram::save(Page& page, const std::filesystem::path& path) {
    // Any exception from writing ends the save and becomes its description, so the caller gets a
    // failure text instead of an exception.
    try {
        saveDrawing(page, path, p_.yield);
    } catch (...) {
        return currentErrorInfo().description;
    }
    // Windows that close as the program ends need not see it.
    if (p_.showDrawing && !stopping()) {
        // The drawing is read back only when someone shows it. The stop is checked again after
        // reading, because reading yields and a stop can arrive meanwhile.
        RenderedDrawing drawing = savedDrawingAside(page, p_.yield);
        if (!stopping()) p_.showDrawing(path.string(), std::move(drawing));
    }
    yield();
    // An empty string means the file was written.
    return {};
}

void DrawVisioDiagram::DrawVisioDiagramSeparate() {
    const bool visible = askShowWhileDrawing();
    if (p_.hideToolTip) p_.hideToolTip();
    // The folder is decided once, and every file of the run goes there.
    std::string folder = p_.settings.getvisiolocation();
    // With no folder set, the user is asked. The trimmed answer is saved even when empty, so a
    // cancel stores a blank setting and the next run asks again.
    if (trimBlanks(folder).empty()) {
        folder = p_.chooseFolder ? p_.chooseFolder() : std::string{};
        p_.settings.savevisiolocation(trimBlanks(folder));
    }
    // Checked again because the user may have cancelled, or no chooseFolder port was given.
    if (trimBlanks(folder).empty()) {
        p_.ui.inform("You must select a location to store visio files.");
        return;
    }
    std::vector<DrawingFile> failed;
    // Each schema once, ordered by name.
    const db::Result schemas = p_.db.query(
        "SELECT schemaname FROM Parents WHERE schemaname IS NOT NULL GROUP BY schemaname ORDER BY schemaname");
    for (const auto& row : schemas) {
        // A stop ends the run with no closing message, even for failures gathered so far.
        if (stopping()) return;
        const std::string schema = row.text("schemaname");
        std::vector<DrawingFile> files;
        // A failure ends this schema's drawings; the run goes on with the next.
        attempt([&] { files = drawEntryRecordFiles(schema, trimBlanks(folder), visible); });
        // Only failed files are kept for the closing list. If the call above throws, files stays
        // empty, so that schema's failures are not listed.
        for (auto& f : files)
            if (!f.failure.empty()) failed.push_back(std::move(f));
    }
    // A stop after the last schema also ends silently.
    if (stopping()) return;
    if (failed.empty()) {
        p_.ui.inform("Done Drawing. Visio Files saved at folder:\r\n" + folder);
        return;
    }
    std::string list = "These drawings could not be saved in " + folder + ":";
    // Each failed file goes on its own line: its path, then its failure.
    for (const auto& f : failed) list += "\r\n" + f.path.string() + ": " + f.failure;
    p_.log.WriteToErrorLog(kModule, "DrawVisioDiagramSeparate", list, 0, true, list, 48, p_.ui);
}

std::vector<DrawingFile> DrawVisioDiagram::drawEntryRecordFiles(const std::string& schema,
                                                                const std::filesystem::path& folder, bool visible) {
    std::optional<RunTempFolder> ownTemp;
    if (!temp_) ownTemp.emplace(p_.tempFolder);
    p_.progress.showBars(true);
    p_.state.CurrentSchemaName = schema;
    // Not wrapped here: a failing query goes to the caller, which passes over the schema.
    const std::vector<std::string> entries = entryRecordsOf(p_.db, schema);
    for (std::size_t i = 0; i < entries.size(); ++i) yield();
    p_.progress.ResetProgress(static_cast<std::int32_t>(entries.size()));
    p_.progress.showBars(true);
    std::vector<DrawingFile> files;
    for (const std::string& entry : entries) {
        yield();
        // Checked before each file, so a stop keeps the files made so far and starts no more.
        if (stopping()) break;
        p_.progress.StepProgress(1);
        // Selects and marks the record's node red before its file is drawn.
        showEntryNode(schema, entry, true);
        const std::string name = trimBlanks(entry);
        // A blank name still steps the bar and shows its node, but makes no file.
        if (name.empty()) continue;
        // The run's folder when there is one; otherwise this call's own, which is shared by all
        // its files and removed on return.
        files.push_back(drawRecordFile(schema, name, folder, visible, temp_ ? *temp_ : *ownTemp));
    }
    p_.progress.showBars(false);
    return files;
}

DrawingFile DrawVisioDiagram::drawRecordFile(const std::string& schema, const std::string& recordName,
                                             const std::filesystem::path& folder, bool visible,
                                             const RunTempFolder& temp) {
    // The path is made first so that a library failure still names it.
    const std::filesystem::path path = drawingFilePath(folder, schema, recordName);
    if (!libraryLoads()) return {path, kLibraryMissingMessage};
    DrawingPreview preview = previewIn(temp, visible);
    Application app(p_.measurer, visible, p_.library);
    Page* page = startDrawing(app);
    // Every file starts with no shapes drawn, so connectors look up only this record's shapes.
    state_.reset();
    p_.state.CurrentSchemaName = schema;
    const DrawingContext ctx = contextFor(schema);
    if (page) {
        attempt([&] { page->setName(recordName); });
        p_.progress.statusText("Creating Shapes from shape: " + recordName);
        attempt([&] { DrawRecordTree(ctx, *page, recordName); });
        yield();
        // One preview of the record tree before the page is finished.
        preview.ShowDrawingPreview(*page);
        // The title is the record name as given. Status texts mark the steps, and the arrangement
        // step keeps the last one.
        FinishSchemaPage(ctx, *page, recordName, [&](PageStep step) {
            switch (step) {
            case PageStep::Connect: p_.progress.statusText("Now Connecting the Shapes.."); break;
            case PageStep::Dress: p_.progress.statusText("Layingout the Shapes.."); break;
            case PageStep::Annotate: p_.progress.statusText("Arranging the Shapes.."); break;
            case PageStep::Arrange: break;
            }
        });
        p_.progress.statusText("Finished Drawing shapes from: " + recordName);
    }
    // As in drawSchemaFile, a stop seen here leaves the file unsaved with an empty failure, and a
    // null page fails as a library that did not load.
    DrawingFile file{path, {}, stopping()};
    if (!file.stopped) file.failure = page ? save(*page, path) : std::string(kLibraryMissingMessage);
    app.quit();
    return file;
}

}  // namespace qm::draw
