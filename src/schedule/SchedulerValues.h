#pragma once
// The scheduler window's values that outlive the window: the search
// position. Made once per run of the program; the runs themselves live in
// ScheduledRuns.

#include "schedule/NodeSearch.h"

namespace qm {

struct SchedulerValues {
    SearchState search;
};

}  // namespace qm
