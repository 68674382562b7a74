#pragma once
// The process log and the error log: one line per event, each file opened,
// appended to and closed per line. Writing never fails towards the caller.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace qm {

class UiPort;

class LogBook {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // iniFolder holds ProcessLog.Txt and ErrorLog.Txt; it is never created.
    explicit LogBook(std::filesystem::path iniFolder, Clock now = std::chrono::system_clock::now);

    // "<date time>: module ---- procedure ---- message"
    void WriteProcessLog(const std::string& module, const std::string& procedure, const std::string& message) const;
    // The same line appended to another file, in a folder that exists.
    void WriteProcessLogTo(const std::filesystem::path& file, const std::string& module, const std::string& procedure,
                           const std::string& message) const;

    // Appends a process-log line and an error-log line, then shows the error
    // box (titled "Error...") whatever the show flag says. Both lines are on
    // disk before the box appears, so a report made while it is up is kept.
    void WriteToErrorLog(const std::string& module, const std::string& procedure, const std::string& description,
                         std::int32_t number, bool showFlag, const std::string& userMessage, std::int16_t style,
                         UiPort& ui) const;

    // The two lines of WriteToErrorLog without the box, for a failure the
    // program steps over.
    void WriteErrorLines(const std::string& module, const std::string& procedure, const std::string& description,
                         std::int32_t number, const std::string& userMessage) const;

    std::filesystem::path processLogPath() const { return folder_ / "ProcessLog.Txt"; }
    std::filesystem::path errorLogPath() const { return folder_ / "ErrorLog.Txt"; }

    // Local time as "YYYY-MM-DD HH:MM:SS".
    static std::string dateTimeText(std::chrono::system_clock::time_point when);

private:
    void append(const std::filesystem::path& file, const std::string& line) const;

    std::filesystem::path folder_;
    Clock now_;
};

// The two lines a window that draws writes when it is created, around taking
// in the drawings' table of step types and their masters.
void WriteStepShapeLines(const LogBook& log, const std::string& module);

}  // namespace qm
