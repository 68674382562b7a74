#include "core/ProgramFolder.h"

#include "core/CleanDatabaseCopy.h"
#include "core/Database.h"
#include "core/SchemaDatabase.h"

#include <unistd.h>

#include <stdexcept>

namespace qm {

namespace fs = std::filesystem;

namespace {

// The data folders a program folder carries beside the executable; INI
// first, since copying a database may need its key setting.
constexpr const char* kDataFolders[] = {"INI",       "Database",  "Skins", "Bitmaps",    "reportfiles",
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

void makeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("Cannot make the folder " + folder.string() + ": " + ec.message());
    makeOwnersOwn(folder, true);
}

// One file, whole or not at all: written under another name, then renamed.
void copyWhole(const fs::path& from, const fs::path& to) {
    const fs::path partial = to.string() + ".part" + std::to_string(::getpid());
    std::error_code ec;
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(partial, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw std::runtime_error("Cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
    }
}

// Copies what the user folder lacks; files already there are kept. The
// engine's side files never travel alone: a database is copied as one clean
// file, with what its own log or journal holds.
void copyMissing(const fs::path& from, const fs::path& to, const fs::path& keyFile) {
    makeFolder(to);
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return;
    fs::recursive_directory_iterator entries(from, ec);
    if (ec) throw std::runtime_error("Cannot read the folder " + from.string() + ": " + ec.message());
    for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(ec)) {
        if (ec) throw std::runtime_error("Cannot read the folder " + from.string() + ": " + ec.message());
        const fs::path target = to / entry->path().lexically_relative(from);
        if (entry->is_directory()) {
            makeFolder(target);
        } else if (entry->is_regular_file() && !db::isSideFileName(target)) {
            if (!fs::exists(target)) {
                if (entry->path().extension() == ".db") copyDatabaseClean(entry->path(), target, [&] {
                    return readDatabaseKey(keyFile);
                });
                else copyWhole(entry->path(), target);
            }
            makeOwnersOwn(target, false);
        }
    }
}

void fillFrom(const fs::path& source, const fs::path& target) {
    const fs::path keyFile = target / "INI" / "Database.Ini";
    for (const char* name : kDataFolders) copyMissing(source / name, target / name, keyFile);
    std::error_code ec;
    fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
}

// The first filling of the user folder: made whole beside it and then put
// in its place, so that a copy that fails leaves no half folder behind.
void fillAnew(const fs::path& source, const fs::path& target) {
    makeFolder(target.parent_path());
    const fs::path staging = target.parent_path() / ("." + target.filename().string() + ".new" +
                                                      std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(staging, ec);
    try {
        makeFolder(staging);
        fillFrom(source, staging);
        fs::rename(staging, target, ec);
        // Another start of the program filled it first: that one is kept.
        if (ec && fs::is_directory(target)) fs::remove_all(staging, ec);
        else if (ec) throw std::runtime_error("Cannot make the folder " + target.string() + ": " + ec.message());
    } catch (...) {
        fs::remove_all(staging, ec);
        throw;
    }
}

}  // namespace

fs::path ProgramFolder::resolve(const fs::path& executableFolder, const fs::path& userDataFolder) {
    if (writable(executableFolder)) return executableFolder;
    std::error_code ec;
    if (!fs::exists(userDataFolder, ec)) fillAnew(executableFolder, userDataFolder);
    else fillFrom(executableFolder, userDataFolder);
    return userDataFolder;
}

}  // namespace qm
