// The runner's tick and the batch job on a real schema database copy.

#include "core/RunLock.h"
#include "extract/ExtractionRun.h"
#include "schedule/BatchDrawing.h"
#include "schedule/DateTimeText.h"
#include "schedule/ScheduleRunner.h"
#include "schedule/SchedulerLog.h"

#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qm;
using qm::test::ProgramFixture;
using qm::test::readFile;
namespace fs = std::filesystem;

namespace {

// Answers a drawing file per job, or fails when told to.
struct RecordingDrawing : BatchDrawing {
    // Tests ticks of ScheduleRunner and the BatchJob they start, using the fixture's schema
    // database and the sample report. RunnerTest passes one RunLock, one RunnerState and one
    // BatchJobState through a BatchJob and the runner. The clock is fixed at 10:00 on the 10th,
    // and Host reports whether runs are started and counts tree rebuilds and error stops.
    // RecordingDrawing answers the drawing step: it records each job folder and schema and returns
    // a .vsdx path inside the job folder, or throws, or requests a stop instead. A tick checks for
    // a due row only once the counter is above 15, which is why checkOnce ticks up to that point
    // and then once more.
    explicit RecordingDrawing(RunLock& lock) : lock(lock) {}
    // This is the same lock the job holds, so a drawing can see whether it runs under it and can
    // request a stop.
    RunLock& lock;
    std::vector<fs::path> folders;
    std::vector<std::string> schemas;
    bool fail = false;
    bool stopMeanwhile = false;  // the user leaves the program while it draws
    // Stays true only while every drawing has found the lock busy.
    bool drewUnderTheLock = true;
    std::string DrawBatchSchemas(const db::Connection& job, const fs::path& jobFolder, const std::string& schema,
                                 const YieldHook&) override {
        drewUnderTheLock = drewUnderTheLock && lock.busy();
        if (fail) throw std::runtime_error("the drawing folder is full");
        if (stopMeanwhile) {
            lock.requestStop();
            // Returns an empty path after requesting the stop, with nothing recorded.
            return {};
        }
        folders.push_back(jobFolder);
        // The job connection must already hold the schema's parent rows when the drawing starts.
        EXPECT_EQ(job.query("SELECT * FROM Parents WHERE schemaname = ?", {schema}).empty(), false);
        schemas.push_back(schema);
        return (jobFolder / (schema + ".vsdx")).string();
    }
};

struct Host : RunnerHost {
    bool started = true;
    int rebuilds = 0, errorStops = 0;
    bool runsStarted() const override { return started; }
    void errorStop() override {
        // errorStop also clears started, so later ticks see the runs as stopped.
        ++errorStops;
        started = false;
    }
    void rebuildTrees() override { ++rebuilds; }
};

struct RunnerTest : ::testing::Test {
    ProgramFixture f;
    FixedClock clock{readDateTime("2009-01-10 10:00:00")};
    SchedulerLog log{f.log, f.program.folder()};
    RunLock lock;
    RecordingDrawing drawing{lock};
    BatchJobState jobState;
    RunnerState state;
    BatchJob job{f.program.folder(), f.db, log, lock, drawing, jobState};
    ScheduleRunner runner{f.db, job, clock, log, state};
    Host host;
    const fs::path sample = QM_SAMPLE_REPORT;

    std::int64_t addRow(const std::string& name, const std::string& report,
                        const std::string& due = "2009-01-10 09:00:00") {
        f.db.execute("INSERT INTO schedules (name, nextschedule, idmsreport, processed) VALUES (?, ?, ?, 0)",
                     {name, due, report});
        return f.db.lastInsertId();
    }
    // Dereferences the loaded row, so it is only for ids known to exist.
    ScheduleRow row(std::int64_t id) { return *ScheduleTable(f.db).load(id); }
    // Ticks until the counter allows a check, then one checking tick.
    void checkOnce() {
        while (state.tickCounter <= 15) runner.tick(host);
        runner.tick(host);
    }
    std::string log_() { return readFile(f.log.processLogPath()); }
    // Each job's database lives at batchjobs/<name>/<name>.db.
    fs::path jobDatabase(const std::string& name) { return f.program.folder().batchJobs() / name / (name + ".db"); }
};

TEST_F(RunnerTest, CountsSixteenTicksBeforeTheFirstCheckAndOnlyWhileStarted) {
    addRow("Nightly", " ");
    host.started = false;
    // While not started, ticks leave the counter at 0.
    runner.tick(host);
    EXPECT_EQ(state.tickCounter, 0);

    host.started = true;
    for (int i = 0; i < 16; ++i) runner.tick(host);
    EXPECT_EQ(state.tickCounter, 16);
    EXPECT_EQ(host.rebuilds, 0);
    runner.tick(host);  // the 17th tick checks
    EXPECT_EQ(state.tickCounter, 1);
    EXPECT_EQ(host.rebuilds, 1);
    // A blank report does not stop the check: the row is still marked processed.
    EXPECT_TRUE(row(1).processed);
}

TEST_F(RunnerTest, ADueRowIsExtractedIntoItsJobDatabaseDrawnAndMarkedWithItsDrawing) {
    // The spaces around the report path are trimmed before the report is read, since the job runs.
    const auto nightly = addRow("Nightly", "  " + sample.string() + " ");
    const auto later = addRow("Later", sample.string(), "2009-01-10 10:00:00");  // not strictly earlier
    checkOnce();

    const fs::path jobFolder = f.program.folder().batchJobs() / "Nightly";
    EXPECT_TRUE(fs::exists(jobDatabase("Nightly")));
    EXPECT_EQ(drawing.folders, std::vector<fs::path>{jobFolder});
    EXPECT_EQ(drawing.schemas, std::vector<std::string>{"EMPSCHM"});
    // Extraction and drawing of the job hold the run lock; it is free again after.
    EXPECT_TRUE(drawing.drewUnderTheLock);
    EXPECT_FALSE(lock.busy());
    EXPECT_EQ(jobState.jobName, "Nightly");
    // The job's name and open connection remain in jobState after the job ends.
    EXPECT_TRUE(jobState.jobConnection.isOpen());
    // Only the job database gets the records; the schema database is untouched.
    EXPECT_EQ(f.db.query("SELECT * FROM Parents").size(), 0u);

    EXPECT_TRUE(row(nightly).processed);
    EXPECT_EQ(row(nightly).visioFile, (jobFolder / "EMPSCHM.vsdx").string());
    EXPECT_FALSE(row(later).processed);
    // The check resets the counter to 1, so the next check waits the usual 16 ticks.
    EXPECT_EQ(state.tickCounter, 1);
    EXPECT_EQ(host.rebuilds, 1);
    EXPECT_NE(log_().find("Done Extracting Records from report file: "), std::string::npos);
    EXPECT_NE(log_().find("Nightly.db"), std::string::npos);
    // The same lines go to the audit log the scheduler window shows.
    EXPECT_NE(readFile(log.auditLog()).find("Form Scheduler ---- General message ---- Done Extracting"),
              std::string::npos);
    EXPECT_TRUE(f.ui.boxes().empty());
}

TEST_F(RunnerTest, RowsThatCannotRunAreLoggedAndMarkedAndTheQueueGoesOn) {
    const fs::path notes = f.program.root() / "notes.txt";
    std::ofstream(notes) << "just some notes\n";
    // Taken by due time, then id, whatever the order they were added in.
    const auto good = addRow("Good", sample.string(), "2009-01-10 09:30:00");
    const auto blank = addRow("Blank", "  ", "2009-01-10 09:00:00");
    const auto text = addRow("Text", notes.string(), "2009-01-10 09:15:00");
    // The name contains a path part, so it is refused before any folder exists, and no escape
    // folder appears under the root.
    const auto escape = addRow("../escape", sample.string(), "2009-01-10 09:20:00");

    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        checkOnce();
        order.push_back(jobState.jobName);
    }
    // The order follows due time: Blank 09:00, Text 09:15, ../escape 09:20, Good 09:30.
    EXPECT_EQ(order, (std::vector<std::string>{"Blank", "Text", "../escape", "Good"}));
    EXPECT_TRUE(host.started);
    EXPECT_EQ(host.errorStops, 0);
    for (const auto id : {good, blank, text, escape}) EXPECT_TRUE(row(id).processed) << id;
    // Rows that could not run are marked processed with an empty drawing path, and are not counted
    // as failed.
    for (const auto id : {blank, text, escape}) EXPECT_EQ(row(id).visioFile, "") << id;
    for (const auto id : {good, blank, text, escape}) EXPECT_FALSE(row(id).failed()) << id;
    EXPECT_EQ(drawing.schemas, std::vector<std::string>{"EMPSCHM"});
    EXPECT_TRUE(fs::exists(jobDatabase("Good")));
    for (const char* name : {"Blank", "Text"}) EXPECT_FALSE(fs::exists(jobDatabase(name))) << name;
    EXPECT_FALSE(fs::exists(f.program.root() / "escape"));

    const std::string lines = log_();
    for (const std::string& line : {std::string("IDMS Report file has not been set."),
                                    "Invalid IDMS Report File :" + notes.string(), std::string("Invalid schedule name :../escape")})
        EXPECT_NE(lines.find(line), std::string::npos) << line;
    EXPECT_TRUE(f.ui.boxes().empty());
}

TEST_F(RunnerTest, AReportWithoutASchemaNameLogsWhatTheExtractionSays) {
    std::string report = readFile(sample);
    const auto at = report.find("SCHEMA=EMPSCHM");
    ASSERT_NE(at, std::string::npos);
    // The 14 characters of SCHEMA=EMPSCHM become SCHEMA= followed by seven spaces, so the report
    // keeps its length but names no schema.
    report.replace(at, 14, "SCHEMA=       ");
    const fs::path nameless = f.program.root() / "nameless.txt";
    std::ofstream(nameless, std::ios::binary) << report;
    const auto id = addRow("Nameless", nameless.string());
    checkOnce();
    EXPECT_TRUE(row(id).processed);
    // The extraction's own message is logged, the row is marked processed, and nothing is drawn.
    EXPECT_NE(log_().find(extract::kNoSchemaNameMessage), std::string::npos);
    EXPECT_TRUE(drawing.folders.empty());
}

// A failing job keeps its row pending for the next two checks, each failure
// logged with its reason; the third marks it processed as failed, and the
// rows behind it run. Whatever makes the job fail.
TEST_F(RunnerTest, AFailingRowIsTriedAtTheNextTwoChecksThenMarkedFailedAndTheQueueMovesOn) {
    const fs::path missing = f.program.root() / "missing.txt";
    const struct {
        const char* what;
        std::string report;
        bool drawingFails;
        std::string reason;
    } cases[] = {
        {"a report not there", missing.string(), false, "IDMS Report File NOT Found:" + missing.string()},
        {"a drawing that fails", sample.string(), true, "the drawing folder is full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the table leaves only the two rows of this case in the queue.
        f.db.execute("DELETE FROM schedules");
        drawing.fail = c.drawingFails;
        const auto failing = addRow("Nightly", c.report);
        // Weekly is due at 09:30, after Nightly's 09:00, so it waits behind the failing row.
        const auto behind = addRow("Weekly", sample.string(), "2009-01-10 09:30:00");
        const int rebuilds = host.rebuilds;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            checkOnce();
            const ScheduleRow r = row(failing);
            // Attempts 1 and 2 leave the row pending; the third marks it processed.
            EXPECT_EQ(r.processed, attempt == 3) << attempt;
            EXPECT_EQ(r.failures, attempt);
            EXPECT_EQ(r.failure, c.reason);
            EXPECT_FALSE(row(behind).processed) << "taken after the failing row";
            const std::string line = "Schedule id: " + std::to_string(failing) + " (Nightly) failed: " + c.reason +
                                     " | Attempt " + std::to_string(attempt) + " of 3: ";
            EXPECT_NE(log_().find(line), std::string::npos) << line;
            // A failing check still resets the counter to 1 and rebuilds the trees.
            EXPECT_EQ(state.tickCounter, 1) << "the next check comes after the usual pause";
            EXPECT_EQ(host.rebuilds, rebuilds + attempt);
        }
        EXPECT_TRUE(row(failing).failed());
        // visioFile holds no value at all, not even an empty path.
        EXPECT_FALSE(row(failing).visioFile) << "no drawing";
        EXPECT_NE(log_().find("Attempt 3 of 3: it is marked processed as failed."), std::string::npos);

        drawing.fail = false;
        // With the failing row out of the queue, this check runs Weekly.
        checkOnce();
        EXPECT_TRUE(row(behind).processed);
        EXPECT_FALSE(row(behind).failed());
        EXPECT_TRUE(host.started);
        EXPECT_EQ(host.errorStops, 0);
        EXPECT_TRUE(f.ui.boxes().empty());

        // Saved as pending again by the user, the row has its attempts afresh.
        ScheduleDetails again = detailsOf(row(failing));
        again.processed = false;
        ASSERT_TRUE(ScheduleTable(f.db).update(failing, again, readDateTime("2009-01-10 09:00:00")));
        // An update that saves the row as pending again resets the failure count to 0 and clears
        // the reason.
        EXPECT_EQ(row(failing).failures, 0);
        EXPECT_FALSE(row(failing).failure);
    }
}

TEST_F(RunnerTest, ARowThatFailedOnceAndThenRunsIsAnOrdinaryRun) {
    drawing.fail = true;
    const auto id = addRow("Nightly", sample.string());
    checkOnce();
    EXPECT_FALSE(row(id).processed);
    drawing.fail = false;
    checkOnce();
    EXPECT_TRUE(row(id).processed);
    // A failure followed by a successful run leaves no failure mark, and the drawing path is
    // stored.
    EXPECT_FALSE(row(id).failed());
    EXPECT_NE(row(id).visioFile, "");
}

TEST_F(RunnerTest, OnlyATableThatCannotBeReadStopsTheRunsAndItsCauseIsLogged) {
    // Without the table, the check cannot read it. That stops the runs through errorStop, and the
    // log names the cause.
    f.db.execute("DROP TABLE schedules");
    checkOnce();
    EXPECT_EQ(host.errorStops, 1);
    EXPECT_FALSE(host.started);
    EXPECT_NE(log_().find("Schedule runs stopped: "), std::string::npos);
    EXPECT_NE(log_().find("schedules"), std::string::npos);
    EXPECT_EQ(state.tickCounter, 16);  // kept: a new start checks at the next tick
}

TEST_F(RunnerTest, TwoJobsOfOneNameRunOneAfterTheOther) {
    addRow("Nightly", sample.string());
    addRow("Nightly", sample.string());
    checkOnce();
    // Both Nightly rows use the same job folder, so the drawing records two folders.
    checkOnce();
    EXPECT_TRUE(row(1).processed);
    EXPECT_TRUE(row(2).processed);
    EXPECT_TRUE(host.started);
    EXPECT_EQ(drawing.folders.size(), 2u);
}

TEST_F(RunnerTest, AHeldRunLockDefersTheRowToALaterTick) {
    addRow("Nightly", sample.string());
    {
        const RunLock::Hold interactive(lock, RunLock::Run::Drawing);
        // While an interactive drawing holds the lock, the check runs nothing and rebuilds
        // nothing. The counter stays above 15, so the very next tick checks again.
        checkOnce();
        EXPECT_FALSE(row(1).processed);
        EXPECT_GT(state.tickCounter, 15);
        EXPECT_EQ(host.rebuilds, 0);
        EXPECT_TRUE(host.started);
    }
    runner.tick(host);
    EXPECT_TRUE(row(1).processed);
}

TEST_F(RunnerTest, AJobStoppedBeforeItsEndStaysDueAndRunsAgainAtALaterCheck) {
    const auto id = addRow("Nightly", sample.string());
    const std::string stopped = "Job Nightly was stopped before its end; it stays due.";
    // The user leaves the program while the job draws...
    drawing.stopMeanwhile = true;
    checkOnce();
    EXPECT_FALSE(row(id).processed);
    EXPECT_FALSE(row(id).visioFile);
    // A stopped job rebuilds no trees and leaves the runs started.
    EXPECT_EQ(host.rebuilds, 0);
    EXPECT_TRUE(host.started);
    EXPECT_NE(log_().find(stopped), std::string::npos);
    drawing.stopMeanwhile = false;
    lock.withdrawStop();  // the user answered No to a later closing question

    // ... or while it extracts: the job database keeps none of the report.
    BatchJob extracting{f.program.folder(), f.db, log, lock, drawing, jobState, [&] {
                            if (lock.busy()) lock.requestStop();
                        }};
    ScheduleRunner stoppedWhileExtracting{f.db, extracting, clock, log, state};
    const std::size_t drawn = drawing.folders.size();
    stoppedWhileExtracting.tick(host);
    EXPECT_FALSE(row(id).processed);
    EXPECT_EQ(drawing.folders.size(), drawn) << "nothing drawn";
    // The stopped extraction leaves no Record_Details rows in the job database.
    EXPECT_EQ(jobState.jobConnection.query("SELECT * FROM Record_Details").size(), 0u);
    EXPECT_FALSE(lock.busy());

    // Once the leaving is called off, the next check runs it to its end.
    lock.withdrawStop();
    runner.tick(host);
    EXPECT_TRUE(row(id).processed);
    // Only the completed run rebuilds the trees.
    EXPECT_EQ(host.rebuilds, 1);
}

// From the moment the user confirms leaving the program no job starts, and
// a new job never clears that stop; called off, the row runs at the next check.
TEST_F(RunnerTest, NoJobStartsWhileTheProgramIsLeaving) {
    const auto id = addRow("Nightly", sample.string());
    lock.requestStop();
    checkOnce();
    EXPECT_FALSE(row(id).processed);
    // Not even the job database is created.
    EXPECT_FALSE(fs::exists(jobDatabase("Nightly")));
    EXPECT_TRUE(drawing.folders.empty());
    // The job that did not start leaves the stop request in place.
    EXPECT_TRUE(lock.stopRequested());
    EXPECT_NE(log_().find("Job Nightly was not started: the program is closing; it stays due."), std::string::npos);

    lock.withdrawStop();
    runner.tick(host);
    EXPECT_TRUE(row(id).processed);
}

TEST_F(RunnerTest, ATickDuringARunningCheckDoesNothing) {
    addRow("Nightly", sample.string());
    while (state.tickCounter <= 15) runner.tick(host);
    int nested = 0;
    // The hook ticks the first runner during the job's yields. Both runners share state, so those
    // nested ticks find a check already running and do nothing, and the row is drawn once.
    ScheduleRunner reentrant{f.db, job, clock, log, state, [&] {
                                 ++nested;
                                 runner.tick(host);  // the timer firing during the yields
                             }};
    reentrant.tick(host);
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(drawing.folders.size(), 1u);
    EXPECT_TRUE(row(1).processed);
}

}  // namespace
