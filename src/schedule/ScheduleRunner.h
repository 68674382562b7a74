#pragma once
// The schedule runner's tick: while the runs are started, every tick after
// the first sixteen looks for the earliest pending row due before now, runs
// its batch job, marks it processed and rebuilds the trees; after a run the
// next sixteen ticks only count. A row that cannot run is logged and marked
// like any other. A job that fails is logged with its reason and its row
// stays pending, to be tried at the next checks; after its last attempt the
// row is marked processed as failed, so it never holds up the rows behind it
// for long. Only a failure of the runner itself (the schedules table cannot
// be read or written) stops the runs. A job deferred (another run holds the
// lock) or stopped before its end (the user leaves the program) leaves its
// row due.

#include "schedule/BatchJob.h"
#include "schedule/LocalClock.h"
#include "schedule/ScheduleTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qm {

class SchedulerLog;

inline constexpr int kRunnerIntervalMs = 6000;
// A failing row is tried this many times in all, at successive checks.
inline constexpr int kAttemptsPerRow = 3;
inline constexpr const char* kTerminatingMessage = "An error was found. Terminating Schedule runs";

// The runner's values; they outlive the scheduler window.
struct RunnerState {
    std::int32_t tickCounter = 0;
    bool inTick = false;  // a check is running (its yields let the timer fire again)
};

// What the runner asks of its owner.
class RunnerHost {
public:
    virtual ~RunnerHost() = default;
    virtual bool runsStarted() const = 0;
    // After a failure of the runner: the user is told ("An error was found.
    // Terminating Schedule runs") and the runs go back to stopped.
    virtual void errorStop() = 0;
    virtual void rebuildTrees() = 0;
};

// One due row and how its job ended.
struct DueRun {
    ScheduleRow row;
    JobResult result;
    bool marked = false;  // marked processed (after a run, or after its last failed attempt)
    bool failed = false;  // the job failed; its failure is recorded on the row
};

class ScheduleRunner {
public:
    ScheduleRunner(const db::Connection& schemaDatabase, BatchJob& job, const LocalClock& clock,
                   const SchedulerLog& log, RunnerState& state, YieldHook yield = {})
        : table_(schemaDatabase), job_(job), clock_(clock), log_(log), state_(state), yield_(std::move(yield)) {}

    void tick(RunnerHost& host);

    // Runs the earliest row due strictly before `now` (by due time, then id)
    // and marks it, or records its failure; nothing when no row is due.
    // Throws only when the schedules table cannot be read or written.
    std::optional<DueRun> runFirstDue(const LocalDateTime& now);

private:
    void check(RunnerHost& host);

    ScheduleTable table_;
    BatchJob& job_;
    const LocalClock& clock_;
    const SchedulerLog& log_;
    RunnerState& state_;
    YieldHook yield_;
};

}  // namespace qm
