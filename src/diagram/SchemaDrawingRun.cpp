#include "diagram/SchemaDrawingRun.h"

#include "browse/model/SchemaTreeNodes.h"
#include "core/AppState.h"
#include "core/Database.h"
#include "core/ErrorInfo.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "core/DrawingPath.h"
#include "diagram/DrawingProgress.h"
#include "diagram/IndexAnnotations.h"
#include "diagram/PageDressing.h"
#include "diagram/RandomColors.h"
#include "diagram/RecordShapes.h"
#include "diagram/SetConnectors.h"

#include <system_error>

namespace qm::draw {

namespace {

constexpr const char* kModule = "frmTreeview";

// A failing drawing step is passed over and the drawing goes on.
template <typename Step>
void attempt(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

// A new drawing from the flowchart template; its first page, or null.
Page* startDrawing(Application& app) {
    app.setAlertResponse(1);
    Page* page = nullptr;
    attempt([&] {
        app.documents().add(kFlowchartTemplate);
        page = &app.documents().item(1).page(1);
    });
    return page;
}

}  // namespace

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
                          p_.yield};
}

bool DrawVisioDiagram::askShowWhileDrawing() {
    return p_.ui.show({"Want to View While Quillmap is drawing", "Hide or Show Visio", Buttons::YesNo,
                       Icon::Question}) != Answer::No;
}

void DrawVisioDiagram::run() {
    state_.drawn.clear();
    p_.progress.statusText("Preparing to Draw, Please Wait..");
    if (!p_.state.SinglePageMode) {
        DrawVisioDiagramSeparate();
        return;
    }
    if (p_.ui.show({"This Process may take some time.\r\nDo you want to continue?", "Please Confirm",
                    Buttons::YesNo, Icon::Information}) != Answer::Yes)
        return;
    const db::Result schemas = p_.db.query(
        "SELECT schemaname FROM Parents WHERE schemaname IS NOT NULL GROUP BY schemaname ORDER BY MIN(rowid)");
    for (const auto& row : schemas) {
        const std::string schema = row.text("schemaname");
        const std::string shown = trimBlanks(schema);
        if (p_.ui.show({"Draw diagram for dictionary " + shown + "?", shown, Buttons::YesNo, Icon::Information}) ==
            Answer::Yes) {
            DrawVisioDiagramSingle(schema);
            yield();
        }
    }
}

void DrawVisioDiagram::DrawVisioDiagramSingle(const std::string& schema) {
    p_.progress.showBars(true);
    if (schema.empty()) {
        p_.ui.inform("Request denied. Visio File to be generated must be named.");
        return;
    }
    if (p_.hideToolTip) p_.hideToolTip();
    Application app(p_.measurer, askShowWhileDrawing());
    Page* page = startDrawing(app);
    p_.progress.showBars(true);
    p_.progress.statusText("Creating Shapes....");

    db::Result parents;
    attempt([&] { parents = p_.db.query("SELECT * FROM Parents WHERE schemaname = ? ORDER BY rowid", {schema}); });
    for (std::size_t i = 0; i < parents.size(); ++i) yield();
    p_.progress.ResetProgress(static_cast<std::int32_t>(parents.size()));
    state_.reset();
    const DrawingContext ctx = contextFor(schema);

    for (const auto& row : parents) {
        state_.shapeColour = RandomLightColor(p_.random);
        yield();
        p_.progress.StepProgress(1);
        const db::Value& recordName = row["Recordname"];
        for (std::int32_t i = 0; page && recordName && i < p_.nodes.nodeCount(); ++i) {
            yield();
            const std::string text = p_.nodes.nodeText(i);
            if (text != *recordName) continue;
            const std::string key = p_.nodes.nodeKey(i);
            if (const auto stars = key.find("**"); stars != std::string::npos)
                p_.state.CurrentSchemaName = key.substr(0, stars);
            if (schema == p_.state.CurrentSchemaName) {
                p_.nodes.makeNodeVisible(i);
                p_.state.CurrentSchemaName = row.textOr("schemaname", "");
                DrawParentRecordShapes(ctx, *page, text);
            }
            yield();
        }
        yield();
    }
    yield();
    if (page) {
        attempt([&] { ConnectRecordShapes(ctx, *page); });
        attempt([&] { FormatPageBackgroundAndTitle(ctx, *page, toUpperAscii(schema)); });
        yield();
        attempt([&] { AnnotateIndexes(ctx, *page); });
        yield();
        attempt([&] { FontChange(*page); });
        yield();
        attempt([&] { FormatConnectorTexts(*page, p_.ui); });
        yield();
    }
    const std::filesystem::path path =
        page ? save(page->document(), p_.settings.getvisiolocation(), schema, schema, "DrawVisioDiagramSingle")
            : std::filesystem::path{};
    app.quit();
    p_.progress.showBars(false);
    if (!path.empty()) p_.ui.inform("Done Drawing. File saved as:" + path.string());
}

void DrawVisioDiagram::DrawParentRecordShapes(const DrawingContext& ctx, Page& page, const std::string& recordName) {
    if (trimBlanks(recordName).empty()) return;
    attempt([&] { page.setName(recordName); });
    p_.progress.statusText("Creating Shapes....");
    yield();
    // A failure ends this entry record's walk; the drawing goes on.
    attempt([&] { DrawRecordTree(ctx, page, recordName); });
    p_.progress.statusText("Connecting Shapes..");
}

std::filesystem::path DrawVisioDiagram::save(Document& doc, const std::filesystem::path& folderSetting,
                                             const std::string& schema, const std::string& stem,
                                             const char* procedure) {
    // Without a drawing folder the drawing goes to the default one.
    const std::filesystem::path folder =
        trimBlanks(folderSetting.string()).empty() ? p_.defaultDrawingFolder : folderSetting;
    const std::filesystem::path path = drawingFilePath(folder, schema, stem);
    std::error_code ignored;
    try {
        std::filesystem::create_directories(path.parent_path());
        doc.saveAs(path);
    } catch (...) {
        const ErrorInfo error = currentErrorInfo();
        p_.log.WriteToErrorLog(kModule, procedure, error.description, error.number, true, "", 0, p_.ui);
        std::filesystem::remove_all(p_.tempFolder, ignored);
        return {};
    }
    if (p_.showDrawing) p_.showDrawing(path.string());
    yield();
    std::filesystem::remove_all(p_.tempFolder, ignored);
    return path;
}

void DrawVisioDiagram::DrawVisioDiagramSeparate() {
    const bool visible = askShowWhileDrawing();
    if (p_.hideToolTip) p_.hideToolTip();
    std::string folder = p_.settings.getvisiolocation();
    if (trimBlanks(folder).empty()) {
        folder = p_.chooseFolder ? p_.chooseFolder() : std::string{};
        p_.settings.savevisiolocation(trimBlanks(folder));
    }
    if (trimBlanks(folder).empty()) {
        p_.ui.inform("You must select a location to store visio files.");
        return;
    }
    const db::Result schemas = p_.db.query(
        "SELECT schemaname FROM Parents WHERE schemaname IS NOT NULL GROUP BY schemaname ORDER BY schemaname");
    for (const auto& row : schemas) {
        p_.state.CurrentSchemaName = row.text("schemaname");
        // A failure ends this schema's drawings; the run goes on with the next.
        attempt([&] { DrawVisioDiagramSeparateParent(visible); });
    }
    p_.ui.inform("Done Drawing. Visio Files saved at folder:\r\n" + folder);
}

void DrawVisioDiagram::DrawVisioDiagramSeparateParent(bool visible) {
    p_.progress.showBars(true);
    const db::Result parents =
        p_.db.query("SELECT * FROM Parents WHERE schemaname = ? ORDER BY rowid", {p_.state.CurrentSchemaName});
    for (std::size_t i = 0; i < parents.size(); ++i) yield();
    p_.progress.ResetProgress(static_cast<std::int32_t>(parents.size()));
    p_.progress.showBars(true);
    for (const auto& row : parents) {
        yield();
        p_.progress.StepProgress(1);
        const db::Value& recordName = row["Recordname"];
        if (!recordName) continue;
        for (std::int32_t i = 0; i < p_.nodes.nodeCount(); ++i) {
            yield();
            if (p_.nodes.nodeText(i) != *recordName) continue;
            p_.nodes.selectNode(i);
            p_.nodes.markNodeRed(i);
            p_.nodes.makeNodeVisible(i);
            DrawRecordDiagramFile(trimBlanks(*recordName), visible);
            break;
        }
    }
    p_.progress.showBars(false);
}

void DrawVisioDiagram::DrawRecordDiagramFile(const std::string& recordName, bool visible) {
    std::string folder = trimBlanks(p_.settings.getvisiolocation());
    if (folder.empty()) {
        folder = (p_.defaultDrawingFolder / "").string();
        p_.settings.savevisiolocation(trimBlanks(folder));
    }
    if (recordName.empty()) return;
    Application app(p_.measurer, visible);
    Page* page = startDrawing(app);
    state_.reset();
    const std::string schema = p_.state.CurrentSchemaName;
    const DrawingContext ctx = contextFor(schema);
    if (page) {
        attempt([&] { page->setName(recordName); });
        p_.progress.statusText("Creating Shapes from shape: " + recordName);
        attempt([&] { DrawRecordTree(ctx, *page, recordName); });
        yield();
        p_.progress.statusText("Now Connecting the Shapes..");
        attempt([&] { ConnectRecordShapes(ctx, *page); });
        yield();
        p_.progress.statusText("Layingout the Shapes..");
        attempt([&] { FormatPageBackgroundAndTitle(ctx, *page, recordName); });
        yield();
        p_.progress.statusText("Arranging the Shapes..");
        yield();
        attempt([&] { AnnotateIndexes(ctx, *page); });
        attempt([&] { FontChange(*page); });
        yield();
        attempt([&] { FormatConnectorTexts(*page, p_.ui); });
        p_.progress.statusText("Finished Drawing shapes from: " + recordName);
    }
    if (page) save(page->document(), folder, schema, recordName, "DrawRecordDiagramFile");
    app.quit();
}

}  // namespace qm::draw
