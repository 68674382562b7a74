#pragma once
// Where "now" comes from: the machine's local wall clock, or a fixed time
// for tests and repeatable runs.

#include "schedule/LocalDateTime.h"

namespace qm {

class LocalClock {
public:
    virtual ~LocalClock() = default;
    // The current local date and time, to the second.
    virtual LocalDateTime now() const = 0;
};

class SystemLocalClock : public LocalClock {
public:
    LocalDateTime now() const override;
};

class FixedClock : public LocalClock {
public:
    explicit FixedClock(LocalDateTime time) : time_(time) {}
    LocalDateTime now() const override { return time_; }

private:
    LocalDateTime time_;
};

}  // namespace qm
