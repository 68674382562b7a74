/*
 * Takes one isolation-window request through to a saved drawing. ProcessSingle first holds the run
 * lock, settles the drawing folder and checks the library. It then asks whether the user watches
 * and builds a DrawingContext over a fresh DrawingState that every drawing step shares. It draws
 * the record's tree or each entry record's tree, finishes and saves the page, and reports. Each
 * exit after the Application exists quits it and hides the status first.
 */
#include "diagram/IsolatedRecordDrawing.h"

#include "browse/model/SchemaTreeNodes.h"
#include "core/DrawingPath.h"
#include "core/ErrorInfo.h"
#include "core/LogBook.h"
#include "core/RunLock.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "diagram/DrawingPreview.h"
#include "diagram/DrawingSteps.h"
#include "diagram/RandomColors.h"
#include "diagram/RecordShapes.h"
#include "diagram/RunTempFolder.h"
#include "diagram/SchemaDrawingRun.h"
#include "diagram/SchemaPage.h"
#include "draw/model/Document.h"
#include "draw/model/Page.h"

namespace qm::draw {

namespace {

constexpr const char* kModule = "frm_IsolateView";

// Selects, marks red and scrolls to every node of the record in the branch.
void markBranchNodes(browse::SchemaTreeNodes& branch, const std::string& recordName, const YieldHook& yield) {
    // Every node whose text equals the name is marked, not only the first one.
    for (std::int32_t i = 0; i < branch.nodeCount(); ++i) {
        if (yield) yield();
        if (branch.nodeText(i) != recordName) continue;
        branch.selectNode(i);
        branch.markNodeRed(i);
        branch.makeNodeVisible(i);
    }
}

}  // namespace

std::filesystem::path IsolatedRecordDrawing::ProcessSingle(const browse::IsolatedDrawing& request) {
    const RunLock::Hold hold(p_.lock, RunLock::Run::Drawing);
    if (!hold.held()) {
        p_.ui.show(MessageBox{p_.lock.busyMessage(), kAppTitle, Buttons::Ok, Icon::Exclamation});
        return {};
    }
    const auto status = [&](const std::string& text) {
        if (request.status) request.status(text);
    };
    const auto statusVisible = [&](bool visible) {
        if (request.statusVisible) request.statusVisible(visible);
    };
    status("Preparing to Draw, Please Wait..");
    if (!request.branch || request.branch->nodeCount() == 0) {
        p_.ui.inform("There is no record to draw. Isolate a record in the schema tree first.");
        return {};
    }
    const std::string& record = request.record;
    const std::string& schema = request.schema;

    // An empty stored folder asks the user. The answer is saved even when a cancel makes it empty,
    // and the check below then ends the run.
    std::string folder = p_.settings.getvisiolocation();
    if (trimBlanks(folder).empty()) {
        folder = p_.chooseFolder ? p_.chooseFolder() : std::string();
        p_.settings.savevisiolocation(trimBlanks(folder));
    }
    if (trimBlanks(folder).empty()) {
        p_.ui.inform("You must select a location to store visio files.");
        return {};
    }
    const std::filesystem::path path = drawingFilePath(trimBlanks(folder), schema, record);
    try {
        // The schema's folder is made before any drawing, so a folder that cannot be made ends the
        // run early.
        std::filesystem::create_directories(path.parent_path());
    } catch (...) {
        p_.ui.inform("The drawing folder could not be created: " + path.parent_path().string() + "\r\n" +
                     currentErrorInfo().description);
        return {};
    }
    if (trimBlanks(record).empty()) return {};
    if (p_.hideToolTip) p_.hideToolTip();
    if (!libraryLoads(p_.measurer, p_.library)) {
        p_.ui.inform(kLibraryMissingMessage);
        return {};
    }
    const bool watching = p_.ui.show({"Want to View While Quillmap is drawing", "Hide or Show Visio", Buttons::YesNo,
                                      Icon::Question, Answer::No}) == Answer::Yes;

    const RunTempFolder temp(p_.tempFolder);
    // Previews go to request.preview, or else to request.show, and also to the viewer while
    // watching. The second callback reports a preview unread while either reader has not read it.
    DrawingPreview preview(temp.path(), p_.random, [&](const std::string& shown) {
        if (request.preview) request.preview(shown);
        else if (request.show) request.show(shown);
        if (watching && p_.watch) p_.watch(shown);
    }, [&] {
        return (request.previewUnread && request.previewUnread()) || (watching && p_.watchUnread && p_.watchUnread());
    }, p_.yield);
    statusVisible(true);
    Application app(p_.measurer, watching, p_.library);
    // startDrawing may give no page. Every drawing step below checks for it, and with no page the
    // run ends by logging the library message.
    Page* page = startDrawing(app);
    DrawingState state;
    // This colour lasts only until the first record. With single-page mode off, the record walk
    // draws a new light colour before each record.
    state.shapeColour = RandomLightColor(p_.random);
    std::string currentSchema = schema;
    bool connectorFailureTold = false;
    const std::int16_t style = static_cast<std::int16_t>(request.layoutStyle);
    // Every record shape takes a colour of its own (single-page mode off).
    const DrawingContext ctx{p_.db, p_.settings, p_.ui, p_.random, state, currentSchema, schema, false,
                             [style] { return style; }, status, p_.yield, &p_.log,
                             [&](const std::string& description) {
                                 // Only the first connector failure of the run is logged and
                                 // shown; later ones are dropped.
                                 if (connectorFailureTold) return;
                                 connectorFailureTold = true;
                                 p_.log.WriteToErrorLog(
                                     kModule, "ConnectShapePair", description, 0, true,
                                     "A set could not be connected and was left out of the drawing: " + description,
                                     48, p_.ui);
                             },
                             // The status line keeps "Arranging Shapes.." while the page is laid out.
                             {},
                             [&lock = p_.lock] { return lock.stopRequested(); }};
    if (page) attempt([&] { page->setName(record); });
    status("Creating Shapes......");

    if (request.wholeSchema) {
        std::vector<std::string> entries;
        attempt([&] { entries = entryRecordsOf(p_.db, schema); });
        // A schema with no entry records ends the run unsaved.
        if (entries.empty()) {
            // Nothing to draw: nothing is saved.
            app.quit();
            statusVisible(false);
            return {};
        }
        for (const std::string& entry : entries) {
            yield();
            // A stop request ends the loop. The page still goes through FinishSchemaPage below
            // with the entries drawn so far.
            if (p_.lock.stopRequested()) break;
            markBranchNodes(*request.branch, entry, p_.yield);
            if (page) {
                attempt([&] { DrawRecordTree(ctx, *page, entry); });
                yield();
                // A preview follows each entry's tree, so a large schema shows its progress entry
                // by entry.
                preview.ShowDrawingPreview(*page);
            }
            yield();
            status("Now Connecting Shapes..");
        }
    } else if (page) {
        attempt([&] { DrawRecordTree(ctx, *page, record); });
        yield();
        preview.ShowDrawingPreview(*page);
        yield();
        status("Now Connecting Shapes..");
    }

    // The failure starts as the library message, so a run without a page logs it. It is cleared
    // once the page is finished and after that holds only a save error.
    std::string failure = kLibraryMissingMessage;
    if (page) {
        yield();
        FinishSchemaPage(ctx, *page, record, [&](PageStep step) {
            if (step == PageStep::Annotate) status("Arranging Shapes..");
        });
        status("Done..");
        failure.clear();
        if (ctx.stopping()) {
            // The user leaves the program: nothing is saved or told.
            app.quit();
            statusVisible(false);
            return {};
        }
        try {
            // A save error is kept as text, so the application is quit and the status hidden
            // before the error is logged.
            saveDrawing(*page, path, p_.yield);
        } catch (...) {
            failure = currentErrorInfo().description;
        }
    }
    app.quit();
    statusVisible(false);
    if (!failure.empty()) {
        p_.log.WriteToErrorLog(kModule, "ProcessSingle", failure, 0, true,
                               "Drawing could not be saved: " + path.string() + "\r\n" + failure, 16, p_.ui);
        return {};
    }
    // Only a saved drawing is shown: in the window and, while watching, in the viewer.
    if (request.show) request.show(path.string());
    if (watching && p_.watch) p_.watch(path.string());
    return path;
}

}  // namespace qm::draw
