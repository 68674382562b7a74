#include "core/CleanDatabaseCopy.h"

#include "core/Database.h"

#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace qm {

namespace fs = std::filesystem;

namespace {

// A folder of this process's own beside target, removed with what is in it.
class ScratchFolder {
public:
    explicit ScratchFolder(fs::path path) : path_(std::move(path)) {
        fs::remove_all(path_);
        fs::create_directory(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("Cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
}

// The log and the journal beside a database, where there are any. The log's
// index is not among them: the engine builds it anew from the log.
std::vector<fs::path> logAndJournal(const fs::path& database) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const fs::path& side : db::sideFiles(database))
        if (!side.string().ends_with("-shm") && fs::exists(side, ec)) found.push_back(side);
    return found;
}

}  // namespace

void copyDatabaseClean(const fs::path& source, const fs::path& target, const std::function<std::string()>& key) {
    const fs::path partial = target.string() + ".part" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove(partial, ec);
    try {
        const std::vector<fs::path> sides = logAndJournal(source);
        if (sides.empty()) {
            // Already one file: a plain copy is the clean copy.
            copyFile(source, partial);
        } else {
            const ScratchFolder scratch(target.parent_path() / (".copy" + std::to_string(::getpid())));
            const fs::path staged = scratch.path() / source.filename();
            copyFile(source, staged);
            for (const fs::path& side : sides) copyFile(side, scratch.path() / side.filename());
            db::Connection connection = db::Connection::open(staged, key());
            connection.copyTo(partial);
        }
        fs::rename(partial, target);
    } catch (const db::DbError& e) {
        fs::remove(partial, ec);
        throw std::runtime_error("Cannot copy the database " + source.string() + ": " + e.description());
    } catch (...) {
        fs::remove(partial, ec);
        throw;
    }
}

}  // namespace qm
