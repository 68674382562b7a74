#pragma once
// An advisory lock on a folder, shared or exclusive, held until it is
// released. Locks belong to the process that holds them: a program that is
// killed holds none, so what a lock guards can tell a live owner from one
// that is gone. A folder is locked rather than a file beside it, since the
// folder is there anyway and leaves nothing behind.

#include <filesystem>

namespace qm {

class FolderLock {
public:
    enum class Mode { Shared, Exclusive };
    enum class Wait { Yes, No };

    FolderLock() = default;
    // Opens the folder; nothing is held yet. A folder that cannot be opened
    // gives a lock that can never be taken.
    explicit FolderLock(const std::filesystem::path& folder);
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { release(); }

    bool opened() const { return fd_ >= 0; }
    // Takes or changes the lock. Changing it is not atomic: when an
    // exclusive lock cannot be had without waiting, a shared one held
    // before is given up too.
    bool take(Mode mode, Wait wait);
    // Whether the folder is still where it was opened: one removed since has
    // no links left.
    bool folderStillThere() const;
    void release();

private:
    int fd_ = -1;
};

}  // namespace qm
