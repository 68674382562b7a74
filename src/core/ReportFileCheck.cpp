/*
 * Decides whether a file looks like a schema report: it finds the first line holding the
 * record-name marker, takes up to 15 characters after the marker and trims them as a name, then
 * scans every line for the marker followed by that name. It also tests whether a path names an
 * ordinary file.
 */
#include "core/ReportFileCheck.h"

#include "core/TextUtil.h"

#include <string>

namespace qm {

namespace {
const std::string kRecordNameMarker = "RECORD NAME........ ";
constexpr std::size_t kNameWidth = 15;
}  // namespace

bool IsValidReportFile(const std::filesystem::path& path, const YieldHook& yield) {
    std::string content;
    if (!readWholeFile(path, content)) return false;
    const auto lines = splitLines(content);

    std::string candidate;
    for (const auto& line : lines) {
        if (yield) yield();
        const auto p = line.find(kRecordNameMarker);
        if (p == std::string::npos) continue;
        const auto start = p + kRecordNameMarker.size();
        // A marker at the very end of its line, or a name field of blanks only, leaves candidate
        // empty, and the file is refused.
        candidate = start < line.size() ? trimBlanks(line.substr(start, kNameWidth)) : std::string();
        break;
    }
    if (candidate.empty()) return false;

    const std::string target = kRecordNameMarker + candidate;
    for (const auto& line : lines) {
        if (yield) yield();
        if (line.find(target) != std::string::npos) return true;
    }
    return false;
}

bool FileExistsByDir(const std::filesystem::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload makes a failing status check answer false instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace qm
