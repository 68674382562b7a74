/*
 * Runs report extraction, either interactively or as a batch. The interactive path takes the
 * shared run lock and checks the report file in order: that it is set, exists, is valid and can be
 * found in its folder. It then asks about wiping when the connection is open, extracts with a
 * yield that also checks for a stop, logs any failure, and on success refreshes the tree and says
 * where the data went. The batch path runs the same extraction with batch options and no progress,
 * and returns its results through out-parameters.
 */
#include "extract/ExtractionCommand.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/ErrorInfo.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/UiPort.h"
#include "extract/ExtractionRun.h"

namespace qm::extract {

namespace {

const std::string kCrLf = "\r\n";

bool fileExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload returns false on a missing or unreadable path instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

// The report checks; false when the command ends here.
bool reportChecked(ExtractionCommandContext& c, ExtractionCommandHost& host) {
    const std::string path = c.settings.getreportlocation();
    // The path is stored before any check; only an invalid report clears it again.
    c.state.ReportFilePath = path;
    if (path.empty()) {
        c.ui.inform("IDMS Report file has not been set.");
        // An unset path opens the settings window without waiting; a missing file opens it and
        // waits.
        host.showSettings();
        return false;
    }
    if (!fileExists(path)) {
        c.ui.inform("Report File :" + path + kCrLf + "does not exist. Please set it.");
        host.showSettingsModal();
        return false;
    }
    if (!IsValidReportFile(path, c.yield)) {
        c.ui.inform("Invalid IDMS Report File :" + path + kCrLf + "Action terminated");
        c.state.ReportFilePath.clear();
        return false;
    }
    if (!FileExistsByDir(path)) {
        c.ui.inform("IDMS Report file is missing");
        return false;
    }
    return true;
}

}  // namespace

bool process_Classic_Extract_Report(ExtractionCommandContext& c, ExtractionCommandHost& host) {
    // The hold ends with the scope, so it is released on every return and on every exception.
    const RunLock::Hold hold(c.lock, RunLock::Run::Extraction);
    if (!hold.held()) {
        c.ui.show(MessageBox{c.lock.busyMessage(), kAppTitle, Buttons::Ok, Icon::Exclamation});
        return false;
    }
    if (!reportChecked(c, host)) return false;
    const std::string path = c.state.ReportFilePath;

    bool wipe = false;
    // With the connection closed nothing is asked and wipe stays false.
    if (c.connection.isOpen()) {
        wipe = c.ui.show(MessageBox{"Delete all dictionaries and extract report?", kAppTitle, Buttons::YesNo,
                                    Icon::Question}) == Answer::Yes;
        if (!wipe) c.ui.inform("You have chosen to append new dictionary to existing report");
    }

    // A stop (the user leaves the program) is seen at the run's yields: the
    // run ends there and its transaction is rolled back.
    const YieldHook yield = [&c] {
        if (c.yield) c.yield();
        c.lock.checkStop();
    };
    try {
        const ExtractionOutcome outcome =
            ExtractSchemaReport(c.connection, path, ExtractionOptions::interactive(wipe), host.progress(), yield);
        // A report that cannot be read or that names no schema is logged with the outcome's
        // message.
        if (outcome.status != ExtractionStatus::Extracted) {
            c.log.WriteToErrorLog("Treeview", "process_Classic_Extract_Report", outcome.message, 0, true,
                                  outcome.message, 48, c.ui);
            return false;
        }
        // The schema name is stored only after a successful extraction.
        c.state.CurrentSchemaName = outcome.schemaName;
    } catch (const RunStopped&) {
        return false;
    } catch (...) {
        // The run's transaction has been rolled back: the tables are as before.
        const ErrorInfo error = currentErrorInfo();
        c.log.WriteToErrorLog("Treeview", "process_Classic_Extract_Report", error.description, error.number, true,
                              "", 0, c.ui);
        return false;
    }

    host.process_Refresh();
    c.ui.inform("Done Extracting Records from report file: " + kCrLf + path + kCrLf + " into Access File:" + kCrLf +
                c.databaseFile.string());
    return true;
}

bool ExtractIntoJobDatabase(const db::Connection& jobConnection, const std::filesystem::path& report,
                            std::string& schemaName, std::string& message, const YieldHook& yield) {
    // Captions and steps go nowhere. Exceptions from the extraction pass on to the caller.
    NoProgress quiet;
    const ExtractionOutcome outcome =
        ExtractSchemaReport(jobConnection, report, ExtractionOptions::batch(), quiet, yield);
    // Both out-parameters are written whatever the status.
    schemaName = outcome.schemaName;
    message = outcome.message;
    return outcome.status == ExtractionStatus::Extracted;
}

}  // namespace qm::extract
