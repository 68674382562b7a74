#include "schedule/SchedulerLog.h"

#include "core/LogBook.h"

namespace qm {

void LogProcessMessage(const LogBook& log, const std::string& text) {
    log.WriteProcessLog("Form Scheduler", "General message", text);
}

}  // namespace qm
