/*
 * Owns the runner, its timer and its state for the application's lifetime, and serves as the
 * runner's RunnerHost. Each timer tick runs one check unless one is already running, and the
 * runner's events reach the open window through the one listener.
 */
#include "schedule/ScheduledRuns.h"

#include "core/RunLock.h"
#include "core/UiPort.h"

#include <QTimer>

namespace qm {

ScheduledRuns::ScheduledRuns(Services s)
    : log_(s.log, s.folder), ui_(s.ui), lock_(s.lock), job_(s.folder, s.db, log_, s.lock, s.drawing, jobState_, s.yield),
      scheduleRunner_(s.db, job_, s.clock, log_, runnerState_, s.yield), timer_(std::make_unique<QTimer>()) {
    timer_->setObjectName("Timer3");
    timer_->setInterval(kRunnerIntervalMs);
    // Capturing this works because the timer is owned by this object and is destroyed with it.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
}

ScheduledRuns::~ScheduledRuns() = default;

void ScheduledRuns::start() {
    started_ = true;
    timer_->start();
    if (listener_) listener_->runsSwitched();
}

void ScheduledRuns::stop() {
    started_ = false;
    timer_->stop();
    if (listener_) listener_->runsSwitched();
}

// A stop request on the lock pauses the runs without clearing started_, so they resume by
// themselves if it is withdrawn.
bool ScheduledRuns::runsStarted() const { return started_ && !lock_.stopRequested(); }

bool ScheduledRuns::timerActive() const { return timer_->isActive(); }

void ScheduledRuns::tick() {
    // Guards against re-entry.
    if (checking()) return;  // the timer firing during a job's yields
    scheduleRunner_.tick(*this);
    if (listener_) listener_->checkEnded();
}

void ScheduledRuns::errorStop() {
    // The user is told first; stop() then notifies the listener through runsSwitched.
    ui_.inform(kTerminatingMessage);
    stop();
}

void ScheduledRuns::rebuildTrees() {
    if (listener_) listener_->rowRun();
}

}  // namespace qm
