#include "draw/layout/ChildProcessRun.h"

#include "draw/model/DrawError.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace qm::draw {

namespace {

// How often the stop is looked at while the child works.
constexpr int kPollMs = 20;
// Sent first by the child: the count of numbers that follow, or this for none.
constexpr std::uint64_t kNoResult = std::numeric_limits<std::uint64_t>::max();

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void runChild(int out, const ChildComputation& compute) {
    const std::optional<std::vector<double>> result = compute();
    const std::uint64_t count = result ? result->size() : kNoResult;
    if (writeAll(out, &count, sizeof count) && result) writeAll(out, result->data(), result->size() * sizeof(double));
    // No exit handlers, no flushing of buffers: they belong to the parent.
    ::_exit(0);
}

// The parent's end: reads what the child sends, and ends and reaps the child
// whatever way the wait ends.
class Child {
public:
    Child(pid_t pid, int in) : pid_(pid), in_(in) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (!reaped_) ::kill(pid_, SIGKILL);
        reap();
        ::close(in_);
    }

    enum class Reading { Done, Failed, TimedOut };

    // Everything the child sent until it closed its end, unless reading
    // failed or the child was still at work at the deadline.
    Reading readAll(std::vector<char>& bytes, const LayoutWatch& watch, std::chrono::steady_clock::time_point deadline) {
        char buffer[1 << 16];
        for (;;) {
            pollfd ready{in_, POLLIN, 0};
            const int n = ::poll(&ready, 1, kPollMs);
            watch.checkStop();
            if (n < 0 && errno != EINTR) return Reading::Failed;
            if (n <= 0) {
                if (std::chrono::steady_clock::now() >= deadline) return Reading::TimedOut;
                continue;
            }
            const ssize_t got = ::read(in_, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got < 0) return Reading::Failed;
            if (got == 0) return Reading::Done;
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
    }

    void reap() {
        if (reaped_) return;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
    }

private:
    pid_t pid_;
    int in_;
    bool reaped_ = false;
};

std::string durationText(std::chrono::milliseconds limit) {
    const auto ms = limit.count();
    if (ms >= 60000 && ms % 60000 == 0) return std::to_string(ms / 60000) + (ms == 60000 ? " minute" : " minutes");
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
    return std::to_string(ms) + " ms";
}

std::optional<std::vector<double>> numbersIn(const std::vector<char>& bytes) {
    std::uint64_t count = 0;
    if (bytes.size() < sizeof count) return std::nullopt;
    std::memcpy(&count, bytes.data(), sizeof count);
    if (count == kNoResult || bytes.size() != sizeof count + count * sizeof(double)) return std::nullopt;
    std::vector<double> numbers(count);
    if (count > 0) std::memcpy(numbers.data(), bytes.data() + sizeof count, count * sizeof(double));
    return numbers;
}

}  // namespace

std::optional<std::vector<double>> computeInChildProcess(const ChildComputation& compute, const LayoutWatch& watch,
                                                         std::chrono::milliseconds limit) {
    watch.checkStop();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return compute();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return compute();
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        runChild(pipeEnds[1], compute);
    }
    ::close(pipeEnds[1]);
    Child child(pid, pipeEnds[0]);
    std::vector<char> bytes;
    switch (child.readAll(bytes, watch, deadline)) {
    case Child::Reading::Done: break;
    case Child::Reading::Failed: return std::nullopt;
    case Child::Reading::TimedOut:
        // The child is ended and reaped on the way out.
        throw DrawError("The layout engine did not finish arranging the page within " + durationText(limit) +
                        " and was ended.");
    }
    child.reap();
    return numbersIn(bytes);
}

}  // namespace qm::draw
