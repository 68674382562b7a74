#pragma once
// One unattended run: copies the schema database into the job database
// batchjobs/<name>/<name>.db, extracts the report into that copy and draws
// every schema of it into the job folder.

#include "core/Database.h"
#include "core/ReportFileCheck.h"

#include <filesystem>
#include <string>

namespace qm {

class BatchDrawing;
class LogBook;
class ProgramFolder;
class RunLock;

// The job values; they outlive the scheduler window, and the job
// connection stays open until the next job opens its own.
struct BatchJobState {
    std::string jobName;
    std::string reportPath;
    db::Connection jobConnection;
    // The drawing the last job wrote; empty when it wrote none.
    std::filesystem::path drawing;
};

enum class JobOutcome {
    Ended,     // ran, or ended early on a log line or a missing file
    Deferred,  // an extraction or drawing run holds the lock: try again later
};

class BatchJob {
public:
    BatchJob(const ProgramFolder& folder, const db::Connection& schemaDatabase, const LogBook& log,
             RunLock& lock, BatchDrawing& drawing, BatchJobState& state, YieldHook yield = {})
        : folder_(folder), schema_(schemaDatabase), log_(log), lock_(lock), drawing_(drawing), state_(state),
          yield_(std::move(yield)) {}

    // Throws on a failure the runner must stop for (a report that cannot be
    // opened, a database or extraction failure).
    JobOutcome RunBatchJob(const std::string& name, const std::string& reportPath);

    std::filesystem::path jobFolder(const std::string& name) const;
    // The drawing the last job wrote; empty when it wrote none.
    const std::filesystem::path& drawing() const { return state_.drawing; }
    std::filesystem::path jobDatabase(const std::string& name) const;

private:
    void yield() const {
        if (yield_) yield_();
    }

    const ProgramFolder& folder_;
    const db::Connection& schema_;
    const LogBook& log_;
    RunLock& lock_;
    BatchDrawing& drawing_;
    BatchJobState& state_;
    YieldHook yield_;
};

}  // namespace qm
