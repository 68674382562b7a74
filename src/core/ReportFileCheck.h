#pragma once
// Whether a file is an IDMS schema report, and whether a path names a file.

#include <filesystem>
#include <functional>

namespace qm {

// Called between lines of long scans so the user interface stays alive.
using YieldHook = std::function<void()>;

// True when the first record-name line of the file carries a record name and
// some line holds the record-name marker directly followed by that name.
// A file that cannot be read is not a report.
bool IsValidReportFile(const std::filesystem::path& path, const YieldHook& yield = {});

// True when the exact path names an ordinary file, whatever its name begins
// with. No wildcards are expanded; folders and the empty path give false.
bool FileExistsByDir(const std::filesystem::path& path);

}  // namespace qm
