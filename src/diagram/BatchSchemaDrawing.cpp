/*
 * Runs schema drawings for a scheduled job with no user watching. For each schema it wires a
 * UiPort that writes messages to the process log, headless tree and progress ports, and a fresh
 * AppState into a DrawVisioDiagram run. DrawBatchSchemas lists the distinct schemas of Parents in
 * order of first appearance and calls DrawSchemaDiagram for each until the run lock asks to stop,
 * yielding between schemas. It then logs one closing line telling whether the run stopped, every
 * schema failed, or it is done. Every line goes through logLine, so a caller's processLog replaces
 * the default log writer.
 */
#include "diagram/BatchSchemaDrawing.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/DrawingPath.h"
#include "core/LogBook.h"
#include "core/RunLock.h"
#include "core/UiPort.h"
#include "diagram/SchemaDrawingRun.h"
#include "diagram/HeadlessRunPorts.h"

namespace qm::draw {

namespace {

void logLine(const BatchDrawingPorts& ports, const std::string& text) {
    if (ports.processLog) ports.processLog(text);
    else ports.log.WriteProcessLog("Form Scheduler", "General message", text);
}

// Nobody watches a scheduled job: what a drawing would tell the user goes to
// the process log, naming the schema; questions are answered No.
class ProcessLogUi final : public UiPort {
public:
    ProcessLogUi(const BatchDrawingPorts& ports, std::string schema) : ports_(ports), schema_(std::move(schema)) {}
    Answer show(const MessageBox& box) override {
        logLine(ports_, "Drawing of schema " + schema_ + ": " + box.text);
        // Plain notices answer Ok; any question is answered No, even for sets that have no No
        // button, such as OkCancel or RetryCancel.
        return box.buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        // Input requests get nothing, as a cancelled input box would.
        return std::nullopt;
    }

private:
    const BatchDrawingPorts& ports_;
    std::string schema_;
};

}  // namespace

std::filesystem::path DrawSchemaDiagram(const db::Connection& job, const std::filesystem::path& jobFolder,
                                        const std::string& schema, std::int16_t style, bool colourPerEntry,
                                        const BatchDrawingPorts& ports) {
    ProcessLogUi ui(ports, schema);
    // The job's own values: nothing the windows change while the job yields reaches them.
    AppState state;
    // colourPerEntry is carried in SinglePageMode; the batch loop always passes true.
    state.SinglePageMode = colourPerEntry;
    NoTreeNodes tree;
    NoDrawingProgress progress;
    // The layout style is captured by value, so the run gets the same style each time it asks.
    DrawVisioDiagram run({ui, ports.settings, job, ports.log, state, tree, progress, ports.measurer, ports.random,
                          ports.lock, jobFolder, ports.tempFolder, {}, [style] { return style; }, {}, {},
                          ports.yield});
    const DrawingFile file = run.drawSchemaFile(schema, drawingFilePath(jobFolder, "", schema), false);
    // A stop is checked before a failure, so a stopped drawing logs only the stop. Both cases
    // return an empty path, which the batch loop counts as unsaved.
    if (file.stopped) {
        logLine(ports, "Drawing of schema " + schema + " was stopped; nothing was saved.");
        return {};
    }
    if (!file.failure.empty()) {
        logLine(ports, "Drawing of schema " + schema + " could not be saved as " + file.path.string() + ": " +
                               file.failure);
        return {};
    }
    logLine(ports, "Done Drawing. File saved as:" + file.path.string());
    return file.path;
}

BatchDrawingResult DrawBatchSchemas(const db::Connection& job, const std::filesystem::path& jobFolder,
                                    const BatchDrawingPorts& ports) {
    const db::Result schemas = job.query(
        "SELECT schemaname FROM Parents WHERE schemaname IS NOT NULL GROUP BY schemaname ORDER BY MIN(rowid)");
    BatchDrawingResult result;
    result.schemas = schemas.size();
    // An empty job logs nothing and returns 0 of 0, not stopped.
    if (schemas.empty()) return result;
    // What the interactive runs show, for the log of a job nobody watches.
    logLine(ports, "Preparing to Draw, Please Wait..");
    for (const auto& row : schemas) {
        // The stop is checked only between schemas; a drawing already under way runs until its own
        // run returns.
        if (ports.lock.stopRequested()) break;
        const std::filesystem::path written =
            DrawSchemaDiagram(job, jobFolder, row.text("schemaname"), 0, true, ports);
        if (!written.empty()) ++result.saved;
        // first stays empty until a schema saves, because an empty path from a failed schema
        // leaves the test true for the next one; for example, failed A then saved B gives B.
        if (result.first.empty()) result.first = written;
        if (ports.yield) ports.yield();
    }
    // The stop is read again after the loop, so a stop arriving during the last schema still
    // counts.
    result.stopped = ports.lock.stopRequested();
    const std::string counted = std::to_string(result.saved) + " of " + std::to_string(result.schemas);
    // For example, with 3 schemas: 2 saved and no stop logs the done line; none saved logs the
    // failure line with 0 of 3; a stop logs how many of the 3 were saved, whatever that number is.
    if (result.stopped)
        logLine(ports, "Drawing was stopped before its end: " + counted + " drawings saved at folder:\r\n" +
                           jobFolder.string());
    else if (result.saved == 0)
        logLine(ports, "No drawing was saved: the drawing of every schema failed (0 of " +
                           std::to_string(result.schemas) + ").");
    else
        logLine(ports, "Done Drawing. Visio Files saved at folder:\r\n" + jobFolder.string());
    return result;
}

}  // namespace qm::draw
