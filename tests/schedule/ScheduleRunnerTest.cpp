// The runner's tick and the batch job on a real schema database copy.

#include "core/RunLock.h"
#include "schedule/BatchDrawing.h"
#include "schedule/DateTimeText.h"
#include "schedule/ScheduleRunner.h"

#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qm;
using qm::test::ProgramFixture;
using qm::test::readFile;
namespace fs = std::filesystem;

namespace {

struct RecordingDrawing : BatchDrawing {
    explicit RecordingDrawing(const RunLock& lock) : lock(lock) {}
    const RunLock& lock;
    std::vector<fs::path> folders;
    std::vector<std::string> schemas;
    bool drewUnderTheLock = true;
    fs::path DrawBatchSchemas(const db::Connection& job, const fs::path& jobFolder, const YieldHook&) override {
        drewUnderTheLock = drewUnderTheLock && lock.busy();
        folders.push_back(jobFolder);
        for (const db::Row& r : job.query("SELECT DISTINCT schemaname FROM Parents")) schemas.push_back(r.text("schemaname"));
        return schemas.empty() ? fs::path() : jobFolder / (schemas.front() + ".vsdx");
    }
};

struct Host : RunnerHost {
    bool started = true;
    int rebuilds = 0;
    bool runsStarted() const override { return started; }
    void stopRuns() override { started = false; }
    void rebuildTrees() override { ++rebuilds; }
};

struct RunnerTest : ::testing::Test {
    ProgramFixture f;
    FixedClock clock{readDateTime("2009-01-10 10:00:00")};
    RunLock lock;
    RecordingDrawing drawing{lock};
    BatchJobState jobState;
    RunnerState state;
    BatchJob job{f.program.folder(), f.db, f.log, lock, drawing, jobState};
    ScheduleRunner runner{f.db, job, clock, f.ui, state};
    Host host;
    const fs::path sample = QM_SAMPLE_REPORT;

    void addRow(const std::string& name, const std::string& report, const std::string& due = "2009-01-10 09:00:00") {
        f.db.execute("INSERT INTO schedules (name, nextschedule, idmsreport, processed) VALUES (?, ?, ?, 0)",
                     {name, due, report});
    }
    ScheduleRow row(std::int64_t id) { return *ScheduleTable(f.db).load(id); }
    // Ticks until the counter allows a check, then one checking tick.
    void checkOnce() {
        while (state.tickCounter <= 15) runner.tick(host);
        runner.tick(host);
    }
    std::string log() { return readFile(f.log.processLogPath()); }
};

TEST_F(RunnerTest, CountsSixteenTicksBeforeTheFirstCheckAndOnlyWhileStarted) {
    addRow("Nightly", " ");
    host.started = false;
    runner.tick(host);
    EXPECT_EQ(state.tickCounter, 0);

    host.started = true;
    for (int i = 0; i < 16; ++i) runner.tick(host);
    EXPECT_EQ(state.tickCounter, 16);
    EXPECT_EQ(host.rebuilds, 0);
    runner.tick(host);  // the 17th tick checks; a blank report is neither run nor marked
    EXPECT_EQ(state.tickCounter, 1);
    EXPECT_EQ(host.rebuilds, 1);
    EXPECT_FALSE(row(1).processed);
}

TEST_F(RunnerTest, ADueRowIsExtractedIntoItsJobDatabaseDrawnAndMarked) {
    addRow("Nightly", "  " + sample.string() + " ");
    addRow("Later", sample.string(), "2009-01-10 10:00:00");  // not strictly earlier
    checkOnce();

    const fs::path jobFolder = f.program.folder().batchJobs() / "Nightly";
    const fs::path jobDb = jobFolder / "Nightly.db";
    EXPECT_TRUE(fs::exists(jobDb));
    EXPECT_EQ(drawing.folders, std::vector<fs::path>{jobFolder});
    EXPECT_FALSE(drawing.schemas.empty());
    // Extraction and drawing of the job hold the run lock; it is free again after.
    EXPECT_TRUE(drawing.drewUnderTheLock);
    EXPECT_FALSE(lock.busy());
    EXPECT_EQ(jobState.jobName, "Nightly");
    EXPECT_TRUE(jobState.jobConnection.isOpen());
    // Only the job database gets the records; the schema database is untouched.
    EXPECT_EQ(f.db.query("SELECT * FROM Parents").size(), 0u);

    // The row names the drawing the job wrote.
    const ScheduleRow done = row(1);
    EXPECT_TRUE(done.processed);
    EXPECT_EQ(done.visioFile, (jobFolder / (drawing.schemas.front() + ".vsdx")).string());
    EXPECT_FALSE(row(2).processed);
    EXPECT_EQ(state.tickCounter, 1);
    EXPECT_EQ(host.rebuilds, 1);
    EXPECT_NE(log().find("Done Extracting Records from report file: "), std::string::npos);
    EXPECT_NE(log().find("Nightly.db"), std::string::npos);
    EXPECT_TRUE(f.ui.boxes().empty());
}

TEST_F(RunnerTest, TwoJobsOfOneNameRunOneAfterTheOther) {
    addRow("Nightly", sample.string());
    addRow("Nightly", sample.string());
    checkOnce();
    checkOnce();
    EXPECT_TRUE(row(1).processed);
    EXPECT_TRUE(row(2).processed);
    EXPECT_TRUE(host.started);
    EXPECT_EQ(drawing.folders.size(), 2u);
}

TEST_F(RunnerTest, AMissingReportStopsTheRunsAndLeavesTheRowPending) {
    addRow("Nightly", (f.program.root() / "missing.txt").string());
    checkOnce();
    EXPECT_FALSE(host.started);
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{kTerminatingMessage});
    EXPECT_FALSE(row(1).processed);
    EXPECT_EQ(state.tickCounter, 16);  // kept: a new start checks at the next tick
}

TEST_F(RunnerTest, ATextThatIsNoReportIsLoggedAndMarkedWithoutAJobDatabase) {
    const fs::path notes = f.program.root() / "notes.txt";
    std::ofstream(notes) << "just some notes\n";
    addRow("Nightly", notes.string());
    checkOnce();

    EXPECT_TRUE(host.started);
    EXPECT_TRUE(row(1).processed);
    EXPECT_EQ(row(1).visioFile, "");  // no drawing was written
    EXPECT_NE(log().find("Invalid IDMS Report File :" + notes.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(f.program.folder().batchJobs() / "Nightly" / "Nightly.db"));
    EXPECT_TRUE(drawing.folders.empty());
}

TEST_F(RunnerTest, ANameThatWouldLeaveTheJobFolderIsRefused) {
    addRow("../escape", sample.string());
    checkOnce();
    EXPECT_TRUE(row(1).processed);
    EXPECT_FALSE(fs::exists(f.program.root() / "escape"));
    EXPECT_FALSE(fs::exists(f.program.folder().batchJobs()));
    EXPECT_NE(log().find("Invalid schedule name :../escape"), std::string::npos);
}

TEST_F(RunnerTest, AHeldRunLockDefersTheRowToALaterTick) {
    addRow("Nightly", sample.string());
    {
        const RunLock::Hold interactive(lock, RunLock::Run::Drawing);
        checkOnce();
        EXPECT_FALSE(row(1).processed);
        EXPECT_GT(state.tickCounter, 15);
        EXPECT_EQ(host.rebuilds, 0);
        EXPECT_TRUE(host.started);
    }
    runner.tick(host);
    EXPECT_TRUE(row(1).processed);
}

TEST_F(RunnerTest, ATickDuringARunningCheckDoesNothing) {
    addRow("Nightly", sample.string());
    while (state.tickCounter <= 15) runner.tick(host);
    int nested = 0;
    ScheduleRunner reentrant{f.db, job, clock, f.ui, state, [&] {
                                 ++nested;
                                 runner.tick(host);  // the timer firing during the yields
                             }};
    reentrant.tick(host);
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(drawing.folders.size(), 1u);
    EXPECT_TRUE(row(1).processed);
}

}  // namespace
