/*
 * Replaces a file's content by writing it to a temporary in the same folder and renaming the
 * temporary over the file, so the name refers to either the old or the new content. The
 * temporary's name is the file name plus ".tmp" and the writer's process id, shortened to fit the
 * folder's name limit. removeStaleTemporaries rebuilds that name to find and delete temporaries
 * left by processes that are no longer running.
 */
#include "draw/format/FileReplacement.h"

#include "draw/model/DrawError.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <optional>
#include <string>
#include <system_error>

namespace qm::draw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMark = ".tmp";
// The zip library, when it wrote the file itself, added "." and six characters of its own.
constexpr std::size_t kLibrarySuffix = 7;

[[noreturn]] void fail(const fs::path& path, int error) {
    throw DrawError("Cannot write the drawing file " + path.string() + ": " + std::system_category().message(error));
}

fs::path folderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

std::size_t nameLimit(const fs::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// At most `bytes` bytes of the text, never part of a character.
std::string cutAt(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string temporaryName(const std::string& name, pid_t pid, std::size_t limit) {
    const std::string tail = std::string(kMark) + std::to_string(pid);
    // The name is cut, not the tail, so the pid always survives; with a limit of 255 and pid 1234,
    // the name keeps at most 247 bytes.
    return cutAt(name, limit > tail.size() ? limit - tail.size() : 0) + tail;
}

// The process whose temporary of `name` the entry is; nothing for any other entry.
std::optional<pid_t> writerOf(const std::string& entry, const std::string& name, std::size_t limit) {
    const std::size_t mark = entry.rfind(kMark);
    if (mark == std::string::npos) return std::nullopt;
    std::size_t end = mark + kMark.size();
    long long pid = 0;
    // The bound stops the loop before pid can overflow, and a value of 2^31 or more is rejected
    // below.
    while (end < entry.size() && std::isdigit(static_cast<unsigned char>(entry[end])) && pid < (1LL << 31))
        pid = pid * 10 + (entry[end++] - '0');
    if (end == mark + kMark.size() || pid <= 0 || pid >= (1LL << 31)) return std::nullopt;
    const bool librarys = entry.size() == end + kLibrarySuffix && entry[end] == '.';
    if (end != entry.size() && !librarys) return std::nullopt;
    // Rebuilding the expected name with the same limit confirms that the entry belongs to this
    // file, not to another file whose name starts the same way.
    if (entry.substr(0, end) != temporaryName(name, static_cast<pid_t>(pid), limit)) return std::nullopt;
    return static_cast<pid_t>(pid);
}

// Signal 0 only tests whether the process exists; EPERM means it exists under another user, so its
// temporary is kept.
bool running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

fs::path temporaryFor(const fs::path& path, pid_t pid) {
    return path.parent_path() / temporaryName(path.filename().string(), pid, nameLimit(folderOf(path)));
}

void removeStaleTemporaries(const fs::path& path) {
    const fs::path folder = folderOf(path);
    const std::size_t limit = nameLimit(folder);
    const std::string name = path.filename().string();
    const pid_t self = ::getpid();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto writer = writerOf(it->path().filename().string(), name, limit);
        // Temporaries of this process and of running writers are skipped, since they may still be
        // in use.
        if (!writer || *writer == self || running(*writer)) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

void replaceFileContent(const fs::path& path, std::string_view content) {
    removeStaleTemporaries(path);
    const fs::path temp = temporaryFor(path, ::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail(path, errno);
    const auto abandon = [&](int error) {
        ::unlink(temp.c_str());
        fail(path, error);
    };
    for (std::size_t written = 0; written < content.size();) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            abandon(error);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) abandon(errno);
    // The rename comes only after a successful close, and any failure deletes the temporary before
    // throwing DrawError.
    if (::rename(temp.c_str(), path.c_str()) != 0) abandon(errno);
}

}  // namespace qm::draw
