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
