/*
 * Runs due schedule rows from a timer. tick throttles and guards against reentry. check runs the
 * first due row through runFirstDue and rebuilds the host's trees when that row was marked or
 * failed. runFirstDue records a success, a counted failure, or nothing for a deferred or stopped
 * job.
 */
#include "schedule/ScheduleRunner.h"

#include "core/ErrorInfo.h"
#include "core/TextUtil.h"
#include "schedule/SchedulerLog.h"

namespace qm {

void ScheduleRunner::tick(RunnerHost& host) {
    // inTick keeps a tick that arrives while a check is still running from starting a second one.
    if (!host.runsStarted() || state_.inTick) return;
    // Counts off ticks between checks. After check sets the counter to 1, fifteen ticks only count
    // and the sixteenth checks. While nothing is run, the counter stays above 15 and every tick
    // checks.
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
        // Job failures are handled inside runFirstDue; anything else check throws stops all runs
        // after a log line.
        log_.LogProcessMessage("Schedule runs stopped: " + currentErrorInfo().description);
        host.errorStop();
    }
}

void ScheduleRunner::check(RunnerHost& host) {
    const auto run = runFirstDue(clock_.now());
    // A deferred or stopped job leaves the counter high, so the next tick checks again.
    if (!run || !(run->marked || run->failed)) return;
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
    DueRun run{*due, {}, false, false};
    try {
        run.result = job_.RunBatchJob(trimBlanks(due->name), trimBlanks(due->report));
    } catch (...) {
        // The job's failure is this row's only: it is tried again at the
        // next checks, and given up after its last attempt.
        const std::string reason = currentErrorInfo().description;
        const int attempt = due->failures + 1;
        const bool last = attempt >= kAttemptsPerRow;
        const std::string line = "Schedule id: " + std::to_string(due->id) + " (" + due->name + ") failed: " +
                                 reason + "\r\nAttempt " + std::to_string(attempt) + " of " +
                                 std::to_string(kAttemptsPerRow) +
                                 (last ? ": it is marked processed as failed." : ": it is tried again at the next check.");
        log_.LogProcessMessage(line);
        table_.recordFailure(due->id, reason, last);
        run.result = {JobOutcome::Failed, line, {}};
        run.failed = true;
        run.marked = last;
        return run;
    }
    // A job that has not run to its end is taken again at a later check.
    if (run.result.outcome == JobOutcome::Deferred || run.result.outcome == JobOutcome::Stopped) return run;
    table_.markProcessed(due->id, run.result.drawing);
    run.marked = true;
    return run;
}

}  // namespace qm
