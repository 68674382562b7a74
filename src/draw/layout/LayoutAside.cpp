#include "draw/layout/LayoutAside.h"

#include "draw/layout/LayoutStyle.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace qm::draw {

namespace {

constexpr std::chrono::milliseconds kWaitStep{20};

// What the worker tells and the waiting thread reads.
class SharedProgress {
public:
    void set(LayoutStage stage, std::size_t done, std::size_t total) {
        const std::lock_guard lock(mutex_);
        now_ = {true, stage, done, total};
    }
    LayoutProgress get() const {
        const std::lock_guard lock(mutex_);
        return now_;
    }

private:
    mutable std::mutex mutex_;
    LayoutProgress now_;
};

// The one thread that lays out every page, one at a time (Graphviz keeps
// global state), for as long as the program runs. A layout on a new thread
// each time would start on whatever memory pool the allocator hands that
// thread: another thread begun meanwhile (a preview being read) takes the
// pool the last layout left warm, and the layout pays the first touch of
// hundreds of megabytes again. Kept by one thread, the pool stays its own.
class LayoutThread {
public:
    LayoutThread() : thread_([this] { work(); }) {}
    ~LayoutThread() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    LayoutThread(const LayoutThread&) = delete;
    LayoutThread& operator=(const LayoutThread&) = delete;

    std::future<bool> run(std::packaged_task<bool()> job) {
        std::future<bool> done = job.get_future();
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
        return done;
    }

private:
    void work() {
        for (;;) {
            std::packaged_task<bool()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<bool()>> jobs_;
    bool ending_ = false;
    std::thread thread_;
};

LayoutThread& layoutThread() {
    static LayoutThread thread;
    return thread;
}

}  // namespace

bool layOutAside(Page& page, const LayoutAsideHooks& hooks) {
    SharedProgress progress;
    std::atomic<bool> abandoned = false;
    LayoutWatch watch;
    watch.progress = [&progress](LayoutStage stage, std::size_t done, std::size_t total) {
        progress.set(stage, done, total);
    };
    watch.stopRequested = [&abandoned, &hooks] {
        return abandoned.load() || (hooks.stopRequested && hooks.stopRequested());
    };
    std::future<bool> worker = layoutThread().run(std::packaged_task<bool()>([&page, &watch] {
        try {
            layOutFitAndCentre(page, watch);
            return true;
        } catch (const LayoutStopped&) {
            return false;
        }
    }));
    try {
        while (worker.wait_for(kWaitStep) != std::future_status::ready)
            if (hooks.waiting) hooks.waiting(progress.get());
    } catch (...) {
        // The worker still holds the page and this frame's watch: it ends first.
        abandoned = true;
        worker.wait();
        throw;
    }
    return worker.get();
}

}  // namespace qm::draw
