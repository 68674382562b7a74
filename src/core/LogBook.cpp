/*
 * Writes timestamped lines to ProcessLog.Txt and ErrorLog.Txt in the folder given at construction.
 * Each entry's fields are flattened by field() and joined by kSep, then append opens the file for
 * appending, writes the clock's time before the line, and closes it again. WriteToErrorLog first
 * writes both log lines through WriteErrorLines and only then shows the box. Any failure to write
 * is swallowed, so a missing folder or a locked file silently drops the line.
 */
#include "core/LogBook.h"

#include "core/TextUtil.h"
#include "core/UiPort.h"

#include <cstdio>
#include <ctime>
#include <fstream>

namespace qm {

namespace {

const std::string kSep = " ---- ";

// A field cannot break its line: its line breaks (CR, LF, and the blanks and
// empty lines between them) are written as one " | ".
std::string field(const std::string& text) {
    // A break is CR or LF alone; blanks count only when they follow a break.
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i])) {
            out += text[i];
            continue;
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        while (i + 1 < text.size() && (text[i + 1] == ' ' || isBreak(text[i + 1]))) ++i;
        // The separator is added only when text follows, so "a\n\n" gives "a" while a leading
        // break gives " | b" for "\nb".
        if (i + 1 < text.size()) out += " | ";
    }
    return out;
}

}  // namespace

LogBook::LogBook(std::filesystem::path iniFolder, Clock now) : folder_(std::move(iniFolder)), now_(std::move(now)) {}

std::string LogBook::dateTimeText(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills local without sharing the static buffer that localtime uses.
    localtime_r(&t, &local);
    char buffer[80];
    // tm_year counts years since 1900 and tm_mon months from 0, hence the +1900 and +1; the result
    // is always 19 characters, well inside the buffer.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

void LogBook::append(const std::filesystem::path& file, const std::string& line) const {
    try {
        std::error_code ec;
        // The error-code overload keeps a bad path from throwing; a bare file name has an empty
        // parent, which is no directory, so nothing is written.
        if (!std::filesystem::is_directory(file.parent_path(), ec)) return;  // the folder is never created
        // Binary keeps the "\r\n" ending byte for byte; app puts every line at the end even when
        // the file is shared.
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (!out) return;
        // The clock is called per line, so each entry carries the moment it was written.
        out << dateTimeText(now_()) << ": " << line << "\r\n";
    } catch (...) {
        // A line that cannot be written is lost.
    }
}

void LogBook::WriteProcessLog(const std::string& module, const std::string& procedure,
                              const std::string& message) const {
    WriteProcessLogTo(processLogPath(), module, procedure, message);
}

void LogBook::WriteProcessLogTo(const std::filesystem::path& file, const std::string& module,
                                const std::string& procedure, const std::string& message) const {
    append(file, field(module) + kSep + field(procedure) + kSep + field(message));
}

void LogBook::WriteToErrorLog(const std::string& module, const std::string& procedure,
                              const std::string& description, std::int32_t number, bool /*showFlag*/,
                              const std::string& userMessage, std::int16_t style, UiPort& ui) const {
    // Both lines reach disk before the box, which may block until the user dismisses it.
    WriteErrorLines(module, procedure, description, number, userMessage);
    const std::string num = std::to_string(number);

    // A zero style is replaced by 16; any other value goes to fromStyle unchanged.
    const int boxStyle = style == 0 ? 16 : style;
    std::string text = userMessage;
    // A user message of blanks only counts as none and is replaced by a text holding the
    // description and number.
    if (trimBlanks(userMessage).empty()) {
        text = "The following error has occured in your program: \r\n\r\n" + description +
               "\r\n\r\nError Number: " + num;
    }
    try {
        ui.show(MessageBox::fromStyle(text, "Error...", boxStyle));
    } catch (...) {
        // Reporting an error must not raise another one.
    }
}

void LogBook::WriteErrorLines(const std::string& module, const std::string& procedure,
                              const std::string& description, std::int32_t number,
                              const std::string& userMessage) const {
    const std::string num = std::to_string(number);
    // These fields are joined unflattened, but WriteProcessLog runs the whole message through
    // field(), so the line still cannot break.
    WriteProcessLog("GlobalFunctions", "WriteToErrorLog sub",
                    "Details:" + module + kSep + procedure + kSep + description + kSep + num + kSep + userMessage);
    // The number needs no flattening since to_string gives only digits and a sign.
    append(errorLogPath(), field(module) + kSep + field(procedure) + kSep + field(description) + kSep + num + kSep +
                               field(userMessage));
}

void WriteStepShapeLines(const LogBook& log, const std::string& module) {
    // The two lines are always written together and in this order.
    log.WriteProcessLog(module, "Form_Initialize", "collect process strStepShapes");
    log.WriteProcessLog(module, "Form_Initialize", "done collecting process shapes");
}

}  // namespace qm
