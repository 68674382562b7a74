#pragma once
// One extraction or drawing run at a time: the interactive extraction, the
// drawing runs and the scheduler's batch job share one lock. A run that
// finds it taken is refused (interactive) or waits for a later tick
// (scheduled).

#include <atomic>
#include <string>

namespace qm {

// Thrown by a run that found a stop asked for. Not a std::exception, so that
// the steps that pass over a failing step do not pass over a stop.
struct RunStopped {};

class RunLock {
public:
    enum class Run { Extraction, Drawing, ScheduledJob };

    bool busy() const { return held_; }
    // What holds the lock; meaningful while busy().
    Run holder() const { return holder_; }
    // The message that refuses a second start while the lock is held.
    std::string busyMessage() const;

    // The user leaves the program: the run that holds the lock stops at its
    // next check, and no run starts (a scheduled job reads it before its
    // start). It holds until the leaving is called off (a closing question
    // answered No or Cancel); taking the lock never clears it. Runs read it
    // from any thread.
    void requestStop() { stop_ = true; }
    void withdrawStop() { stop_ = false; }
    bool stopRequested() const { return stop_; }
    // Throws RunStopped once a stop has been asked for.
    void checkStop() const {
        if (stop_) throw RunStopped{};
    }

    // Holds the lock for a scope; held() is false when it was taken already.
    class Hold {
    public:
        Hold(RunLock& lock, Run run) : lock_(lock), held_(!lock.held_) {
            if (!held_) return;
            lock_.held_ = true;
            lock_.holder_ = run;
        }
        ~Hold() {
            if (held_) lock_.held_ = false;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool held() const { return held_; }

    private:
        RunLock& lock_;
        bool held_;
    };

private:
    bool held_ = false;
    Run holder_ = Run::Extraction;
    std::atomic<bool> stop_ = false;
};

}  // namespace qm
