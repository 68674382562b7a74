#include "draw/layout/LayoutAside.h"

#include "draw/layout/LayoutStyle.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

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

// Calls `waiting` until the job is done; a failure of `waiting` goes on once
// the job has ended, after `abandon` asked it to end early.
template <typename Waiting>
void waitFor(std::future<bool>& done, const Waiting& waiting, std::atomic<bool>* abandon = nullptr) {
    try {
        while (done.wait_for(kWaitStep) != std::future_status::ready) waiting();
    } catch (...) {
        // The worker still holds what the caller handed over: it ends first.
        if (abandon) *abandon = true;
        done.wait();
        throw;
    }
}

}  // namespace

void workAside(const std::function<void()>& work, const std::function<void()>& waiting) {
    std::future<bool> done = std::async(std::launch::async, [&work] {
        work();
        return true;
    });
    waitFor(done, [&waiting] {
        if (waiting) waiting();
    });
    done.get();
}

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
    std::future<bool> worker = std::async(std::launch::async, [&page, &watch] {
        static std::mutex oneLayoutAtATime;
        const std::lock_guard lock(oneLayoutAtATime);
        try {
            layOutFitAndCentre(page, watch);
            return true;
        } catch (const LayoutStopped&) {
            return false;
        }
    });
    waitFor(
        worker,
        [&] {
            if (hooks.waiting) hooks.waiting(progress.get());
        },
        &abandoned);
    return worker.get();
}

}  // namespace qm::draw
