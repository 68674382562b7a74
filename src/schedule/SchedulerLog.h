#pragma once
// The scheduler's process-log line: module "Form Scheduler", procedure
// "General message".

#include <string>

namespace qm {

class LogBook;

void LogProcessMessage(const LogBook& log, const std::string& text);

}  // namespace qm
