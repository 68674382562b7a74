/*
 * Makes a yield hook that lets Qt process pending events at most once per interval, however often
 * the hook is called.
 */
#include "browse/ThrottledYield.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace qm::browse {

YieldHook throttledYield(int intervalMs) {
    // The timer is shared, so every copy of the hook keeps the same interval clock.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    return [since, intervalMs] {
        if (since->elapsed() < intervalMs) return;
        QCoreApplication::processEvents();
        since->restart();
    };
}

}  // namespace qm::browse
