#pragma once
// The scheduler's process-log lines (module "Form Scheduler", procedure
// "General message"). Each line also goes to the audit log
// AuditLogs/Logfile.txt, which the scheduler window shows, so that what the
// unattended runs did can be read there.

#include <filesystem>
#include <string>

namespace qm {

class LogBook;
class ProgramFolder;

class SchedulerLog {
public:
    SchedulerLog(const LogBook& log, const ProgramFolder& folder);

    void LogProcessMessage(const std::string& text) const;

    const std::filesystem::path& auditLog() const { return auditLog_; }

private:
    const LogBook& log_;
    std::filesystem::path auditLog_;
};

}  // namespace qm
