/*
 * Writes each scheduler message twice, to the process log and to the audit log file under the
 * program folder.
 */
#include "schedule/SchedulerLog.h"

#include "core/LogBook.h"
#include "core/ProgramFolder.h"

namespace qm {

namespace {
const char* const kModule = "Form Scheduler";
const char* const kProcedure = "General message";
}  // namespace

SchedulerLog::SchedulerLog(const LogBook& log, const ProgramFolder& folder)
    : log_(log), auditLog_(folder.auditLogs() / "Logfile.txt") {}

void SchedulerLog::LogProcessMessage(const std::string& text) const {
    log_.WriteProcessLog(kModule, kProcedure, text);
    std::error_code ignored;
    // Creates the folder on each call and ignores any error, so a failure to create it does not
    // throw here.
    std::filesystem::create_directories(auditLog_.parent_path(), ignored);
    log_.WriteProcessLogTo(auditLog_, kModule, kProcedure, text);
}

}  // namespace qm
