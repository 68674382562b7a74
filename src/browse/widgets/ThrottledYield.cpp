/*
 * Builds a yield hook whose closure runs pending events only when at least intervalMs have passed
 * since it last ran.
 */
#include "browse/widgets/ThrottledYield.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace qm::browse {

YieldHook throttledYield(int intervalMs, bool userInput) {
    // Held by shared pointer, so every copy of the returned hook reads and restarts the same
    // clock.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    const auto flags = userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    return [since, intervalMs, flags] {
        if (since->elapsed() < intervalMs) return;
        QCoreApplication::processEvents(flags);
        since->restart();
    };
}

}  // namespace qm::browse
