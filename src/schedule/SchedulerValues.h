#pragma once
// The scheduler window's values that outlive the window: the runner's
// tick counter, the job values with the open job connection, and the
// search position. Made once per run of the program.

#include "schedule/BatchJob.h"
#include "schedule/NodeSearch.h"
#include "schedule/ScheduleRunner.h"

namespace qm {

struct SchedulerValues {
    RunnerState runner;
    BatchJobState job;
    SearchState search;
};

}  // namespace qm
