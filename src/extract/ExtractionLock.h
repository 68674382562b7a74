#pragma once
// Only one extraction runs at a time: the interactive command and the
// scheduler's batch job share one lock. A run that finds it taken is
// refused (interactive) or waits for a later tick (scheduled).

namespace qm::extract {

class ExtractionLock {
public:
    bool busy() const { return held_; }

    // Holds the lock for a scope; held() is false when it was taken already.
    class Hold {
    public:
        explicit Hold(ExtractionLock& lock) : lock_(lock), held_(!lock.held_) {
            if (held_) lock_.held_ = true;
        }
        ~Hold() {
            if (held_) lock_.held_ = false;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool held() const { return held_; }

    private:
        ExtractionLock& lock_;
        bool held_;
    };

private:
    bool held_ = false;
};

}  // namespace qm::extract
