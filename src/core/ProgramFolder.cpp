#include "core/ProgramFolder.h"

#include <unistd.h>

namespace qm {

namespace fs = std::filesystem;

namespace {

// The data folders a program folder carries beside the executable.
constexpr const char* kDataFolders[] = {"Database", "INI",      "Skins", "Bitmaps", "reportfiles",
                                        "batchjobs", "AuditLogs", "Temp",  "visio files"};

bool writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// Copies what the user folder lacks; files already there are kept.
void fillFrom(const fs::path& source, const fs::path& target) {
    for (const char* name : kDataFolders) {
        const fs::path from = source / name;
        const fs::path to = target / name;
        fs::create_directories(to);
        std::error_code ec;
        if (!fs::is_directory(from, ec)) continue;
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_existing);
        // A copy of a read-only install is the user's own to write.
        for (const auto& entry : fs::recursive_directory_iterator(to)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        }
    }
    std::error_code ec;
    fs::permissions(target / "INI" / "Database.Ini", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
}

}  // namespace

fs::path ProgramFolder::resolve(const fs::path& executableFolder, const fs::path& userDataFolder) {
    if (writable(executableFolder)) return executableFolder;
    fs::create_directories(userDataFolder);
    fillFrom(executableFolder, userDataFolder);
    return userDataFolder;
}

}  // namespace qm
