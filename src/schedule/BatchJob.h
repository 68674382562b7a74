#pragma once
// One unattended run: copies the schema database into the job database
// batchjobs/<name>/<name>.db, extracts the report into that copy and draws
// the schemas of it into the job folder.

#include "core/Database.h"
#include "core/ReportFileCheck.h"

#include <filesystem>
#include <string>

namespace qm {

class BatchDrawing;
class ProgramFolder;
class SchedulerLog;
class RunLock;

// The job values; they outlive the scheduler window, and the job
// connection stays open until the next job opens its own.
struct BatchJobState {
    std::string jobName;
    std::string reportPath;
    db::Connection jobConnection;
};

enum class JobOutcome {
    Extracted,  // the report went into the job database and the drawing step ran
    NotRun,     // ended on its process-log line: nothing to extract from this row
    Deferred,   // an extraction or drawing run holds the lock: try again later
    Stopped,    // ended early by a stop (the user leaves the program): the row stays due
    Failed,     // the job failed on its way (the runner's record of a job that threw)
};

struct JobResult {
    JobOutcome outcome = JobOutcome::NotRun;
    std::string message;  // the process-log line that says how the job ended
    std::string drawing;  // the drawing file saved; empty when none
};

class BatchJob {
public:
    BatchJob(const ProgramFolder& folder, const db::Connection& schemaDatabase, const SchedulerLog& log,
             RunLock& lock, BatchDrawing& drawing, BatchJobState& state, YieldHook yield = {})
        : folder_(folder), schema_(schemaDatabase), log_(log), lock_(lock), drawing_(drawing), state_(state),
          yield_(std::move(yield)) {}

    // Throws when the job fails on its way (a report missing or that cannot
    // be opened, a file, database or extraction failure, no drawing saved at
    // all); the cause is in the exception. While the program is leaving it
    // starts nothing and answers Stopped.
    JobResult RunBatchJob(const std::string& name, const std::string& reportPath);

    std::filesystem::path jobFolder(const std::string& name) const;
    std::filesystem::path jobDatabase(const std::string& name) const;

private:
    JobResult ended(JobOutcome outcome, const std::string& message) const;
    void yield() const {
        if (yield_) yield_();
    }

    const ProgramFolder& folder_;
    const db::Connection& schema_;
    const SchedulerLog& log_;
    RunLock& lock_;
    BatchDrawing& drawing_;
    BatchJobState& state_;
    YieldHook yield_;
};

}  // namespace qm
