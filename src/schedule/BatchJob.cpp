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

JobOutcome BatchJob::RunBatchJob(const std::string& name, const std::string& reportPath) {
    state_.reportPath = reportPath;
    state_.jobName = name;
    state_.drawing.clear();

    // The name becomes a folder and a file name: never one that leaves batchjobs.
    if (!isPlainScheduleName(name)) {
        LogProcessMessage(log_, "Invalid schedule name :" + name + "\r\nAction terminated");
        return JobOutcome::Ended;
    }
    if (!reportPath.empty()) {
        // A report that cannot be opened at all is an error of the job, not an invalid report.
        if (!std::ifstream(reportPath, std::ios::binary))
            throw std::runtime_error("the report file cannot be opened: " + reportPath);
        if (!IsValidReportFile(reportPath, yield_)) {
            LogProcessMessage(log_, "Invalid IDMS Report File :" + reportPath + "\r\nAction terminated");
            return JobOutcome::Ended;
        }
    }
    if (reportPath.empty()) {
        LogProcessMessage(log_, "IDMS Report file has not been set.");
        return JobOutcome::Ended;
    }

    fs::create_directories(jobFolder(name));
    if (!FileExistsByDir(reportPath) || !fs::exists(folder_.database())) return JobOutcome::Ended;
    // Extraction and drawing of the job hold the lock together.
    const RunLock::Hold hold(lock_, RunLock::Run::ScheduledJob);
    if (!hold.held()) return JobOutcome::Deferred;

    // The previous job's database may be this one: close it before replacing it.
    state_.jobConnection.close();
    const fs::path database = jobDatabase(name);
    fs::remove(database);
    schema_.copyTo(database);
    state_.jobConnection = db::Connection::open(database, databaseKey(folder_));

    std::string schemaName, message;
    if (!extract::ExtractIntoJobDatabase(state_.jobConnection, reportPath, schemaName, message, yield_))
        throw std::runtime_error(message);
    yield();
    LogProcessMessage(log_, "Done Extracting Records from report file: \r\n" + reportPath + "\r\n into Access File:\r\n" +
                                database.string());
    state_.drawing = drawing_.DrawBatchSchemas(state_.jobConnection, jobFolder(name), yield_);
    return JobOutcome::Ended;
}

}  // namespace qm
