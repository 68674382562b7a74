#include "schedule/ScheduleRunner.h"

#include "core/ErrorInfo.h"
#include "core/TextUtil.h"
#include "schedule/SchedulerLog.h"

namespace qm {

void ScheduleRunner::tick(RunnerHost& host) {
    if (!host.runsStarted() || state_.inTick) return;
    if (state_.tickCounter <= 15) {
        ++state_.tickCounter;
        return;
    }
    state_.inTick = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{state_.inTick};
    try {
        check(host);
    } catch (...) {
        log_.LogProcessMessage("Schedule runs stopped: " + currentErrorInfo().description);
        host.errorStop();
    }
}

void ScheduleRunner::check(RunnerHost& host) {
    const auto run = runFirstDue(clock_.now());
    if (!run || !run->marked) return;
    state_.tickCounter = 1;
    host.rebuildTrees();
}

std::optional<DueRun> ScheduleRunner::runFirstDue(const LocalDateTime& now) {
    const auto due = table_.firstDue(now);
    if (!due) return std::nullopt;
    if (yield_) {
        yield_();
        yield_();
    }
    DueRun run{*due, {}, false};
    try {
        run.result = job_.RunBatchJob(trimBlanks(due->name), trimBlanks(due->report));
    } catch (...) {
        // The job's failure ends this row only.
        const std::string line = "Schedule id: " + std::to_string(due->id) + " (" + due->name +
                                 ") failed: " + currentErrorInfo().description;
        log_.LogProcessMessage(line);
        run.result = {JobOutcome::NotRun, line, {}};
    }
    // A job that has not run to its end is taken again at a later check.
    if (run.result.outcome == JobOutcome::Deferred || run.result.outcome == JobOutcome::Stopped) return run;
    table_.markProcessed(due->id, run.result.drawing);
    run.marked = true;
    return run;
}

}  // namespace qm
