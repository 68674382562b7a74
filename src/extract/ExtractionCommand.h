#pragma once
// The interactive "Extract IDMS Report" run: checks the report again,
// offers to empty every schema's record tables, extracts with a caption per
// phase, rebuilds the tree and says where the data went. Also the batch
// entry point the scheduler's job uses on its own job database.

#include "core/ReportFileCheck.h"
#include "core/RunLock.h"
#include "extract/ExtractionProgress.h"

#include <filesystem>
#include <string>

namespace qm {
struct AppState;
class LogBook;
class SettingsStore;
class UiPort;
namespace db {
class Connection;
}
}  // namespace qm

namespace qm::extract {

// What the command asks of the tree window and the settings window.
class ExtractionCommandHost {
public:
    virtual ~ExtractionCommandHost() = default;
    // Captions on the tree window's status bar, percentages on its counted bar.
    virtual ExtractionProgress& progress() = 0;
    // The settings window, waiting until it is closed, or not.
    virtual void showSettingsModal() = 0;
    virtual void showSettings() = 0;
    // Rebuilds the tree of all schemas.
    virtual void process_Refresh() = 0;
};

struct ExtractionCommandContext {
    AppState& state;
    const SettingsStore& settings;
    const db::Connection& connection;
    std::filesystem::path databaseFile;  // named in the closing message
    const LogBook& log;
    UiPort& ui;
    // Shared with the drawing runs and the scheduled job.
    RunLock& lock;
    YieldHook yield;
};

// Returns true when the report was extracted. A stop asked of the run lock
// ends the extraction at its next yield with every table as before, and
// without a word.
bool process_Classic_Extract_Report(ExtractionCommandContext& context, ExtractionCommandHost& host);

// The scheduler's job: empties the five record tables of the job database
// and runs both passes there, with no questions, captions or post-pass.
// Throws on a database failure (the job database is then as before) and
// returns false when the report cannot be read or names no schema. The
// caller holds the run lock for the whole job. Whatever `yield` throws (a
// stop) ends the extraction and passes on, the job database as before.
bool ExtractIntoJobDatabase(const db::Connection& jobConnection, const std::filesystem::path& report,
                            std::string& schemaName, std::string& message,
                            const YieldHook& yield = {});

}  // namespace qm::extract
