#pragma once
// The yield of long loops: lets pending window events run (paints, timers),
// but no more often than every 50 ms, so a load is not slowed by painting.

#include "core/ReportFileCheck.h"

namespace qm::browse {

// A yield hook that runs the event loop at most once per interval.
// Without user input, only paints and timers run (the caller is busy).
YieldHook throttledYield(int intervalMs = 50, bool userInput = true);

}  // namespace qm::browse
