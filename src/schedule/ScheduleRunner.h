#pragma once
// The schedule runner's tick: while the runs are started, every tick after
// the first sixteen looks for the first pending row due before now, runs its
// batch job, marks it processed and rebuilds the trees; after a run the
// next sixteen ticks only count. Any failure stops the runs.

#include "schedule/BatchJob.h"
#include "schedule/LocalClock.h"
#include "schedule/ScheduleTable.h"

#include <cstdint>
#include <string>

namespace qm {

class UiPort;

inline constexpr int kRunnerIntervalMs = 6000;
inline constexpr const char* kTerminatingMessage = "An error was found. Terminating Schedule runs";

// The runner's values; they outlive the scheduler window.
struct RunnerState {
    std::int32_t tickCounter = 0;
    bool inTick = false;  // a tick is running (its yields let the timer fire again)
};

// What the runner asks of the scheduler window.
class RunnerHost {
public:
    virtual ~RunnerHost() = default;
    virtual bool runsStarted() const = 0;
    // Back to the stopped state: "Start Schedules" on, "Stop Schedules" off, timer off.
    virtual void stopRuns() = 0;
    virtual void rebuildTrees() = 0;
};

class ScheduleRunner {
public:
    ScheduleRunner(const db::Connection& schemaDatabase, BatchJob& job, const LocalClock& clock, UiPort& ui,
                   RunnerState& state, YieldHook yield = {})
        : table_(schemaDatabase), job_(job), clock_(clock), ui_(ui), state_(state), yield_(std::move(yield)) {}

    void tick(RunnerHost& host);

private:
    void check(RunnerHost& host);

    ScheduleTable table_;
    BatchJob& job_;
    const LocalClock& clock_;
    UiPort& ui_;
    RunnerState& state_;
    YieldHook yield_;
};

}  // namespace qm
