#pragma once
// The unattended runs of the schedules table. The application owns them, so
// that they outlive the scheduler window: the runner's 6-second timer
// (Timer3), whether the runs are started, the runner's and the job's values,
// and the batch job itself. The window shows this state, starts and stops
// the runs and hears what they change; a job that is running never depends
// on the window.

#include "schedule/BatchJob.h"
#include "schedule/ScheduleRunner.h"
#include "schedule/SchedulerLog.h"

#include <memory>

class QTimer;

namespace qm {

class BatchDrawing;
class LocalClock;
class LogBook;
class ProgramFolder;
class UiPort;
class RunLock;

class ScheduledRuns : private RunnerHost {
public:
    // What the scheduler window hears while it is open.
    class Listener {
    public:
        virtual ~Listener() = default;
        // Started or stopped, also by the runner's error stop.
        virtual void runsSwitched() = 0;
        // A row has run and been marked: the trees are rebuilt. A failure
        // here is a failure of the runner.
        virtual void rowRun() = 0;
        // A check has ended; nothing of a job is running any more.
        virtual void checkEnded() = 0;
    };

    struct Services {
        const ProgramFolder& folder;
        const db::Connection& db;
        const LogBook& log;
        UiPort& ui;
        const LocalClock& clock;
        RunLock& lock;
        BatchDrawing& drawing;
        YieldHook yield;
    };

    explicit ScheduledRuns(Services services);
    ~ScheduledRuns() override;
    ScheduledRuns(const ScheduledRuns&) = delete;
    ScheduledRuns& operator=(const ScheduledRuns&) = delete;

    void start();
    void stop();
    bool started() const { return started_; }
    bool timerActive() const;
    // A check is running, with its job; it finishes even when the runs stop.
    bool checking() const { return runnerState_.inTick; }

    // The tick of Timer3.
    void tick();

    // At most one listener: the open scheduler window.
    void setListener(Listener* listener) { listener_ = listener; }
    Listener* listener() const { return listener_; }

    RunnerState& runnerState() { return runnerState_; }
    const BatchJobState& jobState() const { return jobState_; }
    const SchedulerLog& log() const { return log_; }

private:
    // Not while the user is leaving the program: the runner then starts
    // nothing, and goes on at its next tick if the leaving is called off.
    bool runsStarted() const override;
    void errorStop() override;
    void rebuildTrees() override;

    SchedulerLog log_;
    UiPort& ui_;
    const RunLock& lock_;
    RunnerState runnerState_;
    BatchJobState jobState_;
    BatchJob job_;
    ScheduleRunner scheduleRunner_;
    std::unique_ptr<QTimer> timer_;
    bool started_ = false;
    Listener* listener_ = nullptr;
};

}  // namespace qm
