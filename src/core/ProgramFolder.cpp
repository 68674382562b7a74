#include "core/ProgramFolder.h"

#include <unistd.h>

namespace qm {

namespace fs = std::filesystem;

namespace {

// The data folders a program folder carries beside the executable.
constexpr const char* kDataFolders[] = {"Database", "INI",      "Skins", "Bitmaps", "reportfiles",
                                        "batchjobs", "AuditLogs", "Temp",  "visio files"};

bool writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// A copy of a read-only install is the user's own to write: folders and
// files get the owner's write (and search) permission, whatever the
// installed modes were. Folders first, so that their contents can be copied.
void makeOwnersOwn(const fs::path& path, bool folder) {
    std::error_code ignored;
    fs::permissions(path, folder ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, ignored);
}

// Copies what the user folder lacks; files already there are kept.
void copyMissing(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    makeOwnersOwn(to, true);
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / entry.path().lexically_relative(from);
        if (entry.is_directory()) {
            fs::create_directories(target);
            makeOwnersOwn(target, true);
        } else if (entry.is_regular_file()) {
            if (!fs::exists(target)) fs::copy_file(entry.path(), target);
            makeOwnersOwn(target, false);
        }
    }
}

void fillFrom(const fs::path& source, const fs::path& target) {
    for (const char* name : kDataFolders) copyMissing(source / name, target / name);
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
