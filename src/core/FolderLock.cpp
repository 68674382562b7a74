/*
 * Wraps a directory descriptor and flock: the folder is opened once, take() sets or changes the
 * lock, and release() closes the descriptor, which drops any lock.
 */
#include "core/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace qm {

FolderLock::FolderLock(const std::filesystem::path& folder)
    : fd_(::open((folder.empty() ? std::filesystem::path(".") : folder).c_str(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FolderLock::take(Mode mode, Wait wait) {
    if (fd_ < 0) return false;
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | (wait == Wait::No ? LOCK_NB : 0);
    int rc;
    // A signal that interrupts a waiting flock makes it try again instead of reporting failure.
    do rc = ::flock(fd_, operation);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool FolderLock::folderStillThere() const {
    struct stat status {};
    // fstat works on the open descriptor, so a removed folder shows zero links.
    return fd_ >= 0 && ::fstat(fd_, &status) == 0 && status.st_nlink > 0;
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace qm
