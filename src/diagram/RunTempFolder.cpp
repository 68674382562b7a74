#include "diagram/RunTempFolder.h"

#include "core/Guid.h"

#include <system_error>

namespace qm::draw {

namespace {
constexpr std::string_view kRunPrefix = "run-";
}  // namespace

RunTempFolder::RunTempFolder(const std::filesystem::path& temp) : temp_(temp) {
    std::error_code ignored;
    // A starting program's clean-up may take the folder between its making
    // and its lock; it is then gone, and the run makes another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        path_ = temp / (std::string(kRunPrefix) + CreateGUID());
        std::filesystem::create_directories(path_, ignored);
        lock_ = FolderLock(path_);
        // A folder that cannot be made is no worse than before: previews skip it.
        if (!lock_.opened()) return;
        if (lock_.take(FolderLock::Mode::Exclusive, FolderLock::Wait::Yes) && lock_.folderStillThere()) return;
        lock_.release();
    }
}

RunTempFolder::~RunTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    lock_.release();
    // Fails, as it should, while anything else is in it.
    std::filesystem::remove(temp_, ignored);
}

void RunTempFolder::removeLeftOvers(const std::filesystem::path& temp) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        if (!entry.path().filename().string().starts_with(kRunPrefix) || !entry.is_directory(ec)) continue;
        FolderLock lock(entry.path());
        // Removed while locked, so a run cannot take it half-way.
        if (lock.take(FolderLock::Mode::Exclusive, FolderLock::Wait::No)) std::filesystem::remove_all(entry.path(), ec);
    }
    std::filesystem::remove(temp, ec);
}

}  // namespace qm::draw
