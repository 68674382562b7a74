#pragma once
// The program folder: the one data root under which everything the program
// reads and writes lives.

#include <filesystem>

namespace qm {

class ProgramFolder {
public:
    explicit ProgramFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // The executable's folder when it can be written to; otherwise the
    // per-user folder, filled from the executable's folder on first use.
    static std::filesystem::path resolve(const std::filesystem::path& executableFolder,
                                         const std::filesystem::path& userDataFolder);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path database() const { return root_ / "Database" / "records.db"; }
    std::filesystem::path iniFolder() const { return root_ / "INI"; }
    std::filesystem::path localIni() const { return iniFolder() / "Local.Ini"; }
    std::filesystem::path databaseIni() const { return iniFolder() / "Database.Ini"; }
    std::filesystem::path skins() const { return root_ / "Skins"; }
    std::filesystem::path bitmaps() const { return root_ / "Bitmaps"; }
    std::filesystem::path reportFiles() const { return root_ / "reportfiles"; }
    std::filesystem::path sampleReport() const { return reportFiles() / "empschm.text"; }
    std::filesystem::path batchJobs() const { return root_ / "batchjobs"; }
    std::filesystem::path auditLogs() const { return root_ / "AuditLogs"; }
    std::filesystem::path temp() const { return root_ / "Temp"; }
    std::filesystem::path visioFiles() const { return root_ / "visio files"; }

private:
    std::filesystem::path root_;
};

}  // namespace qm
