#include "schedule/ScheduleRunner.h"

#include "core/TextUtil.h"
#include "core/UiPort.h"

#include <exception>
#include <stdexcept>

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
    } catch (const std::exception&) {
        ui_.inform(kTerminatingMessage);
        host.stopRuns();
    }
}

void ScheduleRunner::check(RunnerHost& host) {
    const auto due = table_.firstDue(clock_.now());
    if (!due) return;
    if (yield_) {
        yield_();
        yield_();
    }
    const std::string report = trimBlanks(due->report);
    if (!report.empty()) {
        if (job_.RunBatchJob(trimBlanks(due->name), report) == JobOutcome::Deferred) return;
        table_.markProcessed(due->id, job_.drawing().string());
    }
    state_.tickCounter = 1;
    host.rebuildTrees();
}

}  // namespace qm
