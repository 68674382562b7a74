#pragma once
// A drawing run's own folder for temporary files (previews), under the
// program's Temp folder: made when the run starts and removed with its
// contents when the run ends. Temp itself goes only when nothing else is in
// it, so another run's files are never touched.
//
// The run holds a lock on its folder for as long as it lives; the lock goes
// with the process, so a folder nobody holds was left by a run that was
// killed, and the next program to start removes it.

#include "core/FolderLock.h"

#include <filesystem>

namespace qm::draw {

class RunTempFolder {
public:
    explicit RunTempFolder(const std::filesystem::path& temp);
    ~RunTempFolder();
    RunTempFolder(const RunTempFolder&) = delete;
    RunTempFolder& operator=(const RunTempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes the run folders under temp that no run holds, and temp when
    // that leaves it empty. Failures are skipped: a folder that cannot be
    // removed now is tried again at the next start.
    static void removeLeftOvers(const std::filesystem::path& temp);

private:
    std::filesystem::path temp_;
    std::filesystem::path path_;
    FolderLock lock_;
};

}  // namespace qm::draw
