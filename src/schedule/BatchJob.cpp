#include "schedule/BatchJob.h"

#include "core/ProgramFolder.h"
#include "core/SchemaDatabase.h"
#include "extract/ExtractionCommand.h"
#include "core/RunLock.h"
#include "schedule/BatchDrawing.h"
#include "schedule/ScheduleName.h"
#include "schedule/SchedulerLog.h"

#include <fstream>
#include <stdexcept>

namespace qm {

namespace fs = std::filesystem;

fs::path BatchJob::jobFolder(const std::string& name) const { return folder_.batchJobs() / name; }

fs::path BatchJob::jobDatabase(const std::string& name) const { return jobFolder(name) / (name + ".db"); }

JobResult BatchJob::ended(JobOutcome outcome, const std::string& message) const {
    log_.LogProcessMessage(message);
    return {outcome, message, {}};
}

JobResult BatchJob::RunBatchJob(const std::string& name, const std::string& reportPath) {
    state_.reportPath = reportPath;
    state_.jobName = name;

    // The name becomes a folder and a file name: never one that leaves batchjobs.
    if (!isPlainScheduleName(name))
        return ended(JobOutcome::NotRun, "Invalid schedule name :" + name + "\r\nAction terminated");
    if (reportPath.empty()) return ended(JobOutcome::NotRun, "IDMS Report file has not been set.");
    // A report not there (yet) may be there at a later attempt.
    if (!FileExistsByDir(reportPath)) throw std::runtime_error("IDMS Report File NOT Found:" + reportPath);
    // A report that is there but cannot be read is a failure of the job, not an invalid report.
    if (!std::ifstream(reportPath, std::ios::binary))
        throw std::runtime_error("the report file cannot be opened: " + reportPath);
    if (!IsValidReportFile(reportPath, yield_))
        return ended(JobOutcome::NotRun, "Invalid IDMS Report File :" + reportPath + "\r\nAction terminated");
    if (!fs::exists(folder_.database()))
        throw std::runtime_error("the schema database is missing: " + folder_.database().string());
    // Extraction and drawing of the job hold the lock together.
    const RunLock::Hold hold(lock_, RunLock::Run::ScheduledJob);
    if (!hold.held()) return {JobOutcome::Deferred, lock_.busyMessage(), {}};
    // The user has confirmed leaving the program: nothing new starts.
    if (lock_.stopRequested())
        return ended(JobOutcome::Stopped, "Job " + name + " was not started: the program is closing; it stays due.");

    fs::create_directories(jobFolder(name));
    // The previous job's database may be this one: close it before replacing it.
    state_.jobConnection.close();
    const fs::path database = jobDatabase(name);
    fs::remove(database);
    schema_.copyTo(database);
    state_.jobConnection = db::Connection::open(database, databaseKey(folder_));

    // A stop (the user leaves the program) ends the job: the extraction at
    // its next yield, rolled back; the drawing saves nothing more.
    const std::string stopped = "Job " + name + " was stopped before its end; it stays due.";
    const YieldHook yieldOrStop = [this] {
        yield();
        lock_.checkStop();
    };
    std::string schemaName, message;
    try {
        if (!extract::ExtractIntoJobDatabase(state_.jobConnection, reportPath, schemaName, message, yieldOrStop)) {
            // A report that names no schema, or that the extraction cannot read.
            return ended(JobOutcome::NotRun, message);
        }
        yieldOrStop();
    } catch (const RunStopped&) {
        return ended(JobOutcome::Stopped, stopped);
    }
    const std::string done = "Done Extracting Records from report file: \r\n" + reportPath +
                             "\r\n into Access File:\r\n" + database.string();
    log_.LogProcessMessage(done);
    std::string drawing = drawing_.DrawBatchSchemas(state_.jobConnection, jobFolder(name), schemaName, yield_);
    if (lock_.stopRequested()) return ended(JobOutcome::Stopped, stopped);
    return {JobOutcome::Extracted, done, std::move(drawing)};
}

}  // namespace qm
