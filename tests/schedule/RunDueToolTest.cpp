// `qm-tool run-due` from a shell, on a program folder with a schema database.

#include "schedule/ScheduleTable.h"

#include "ShellCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qm;
namespace fs = std::filesystem;

namespace {

// Runs the built tool's run-due command in a shell on a scratch program folder, then checks what
// it printed, the schedule rows, the job database and both logs. Four rows are seeded: a due row
// with the sample report, a due row whose report path does not exist, a row due the next day, and
// a due row whose drawing path is blocked by a directory. The expected output lists the rows by
// due time: Gone at 09:00, Good at 09:30, Blocked at 09:45. Each failing row shows all three of
// its attempts within the single run, and a second run at the same time prints nothing.
TEST(RunDueToolTest, RunsEveryDueRowAsTheRunnerDoesAndPrintsItsOutcome) {
    test::TestProgramFolder program;
    // This file is never created, so the Gone row's report is missing.
    const fs::path missing = program.root() / "gone.txt";
    {
        // The connection lives only in this block, so it is closed before the tool is run.
        const db::Connection db = program.open();
        const auto add = [&db](const std::string& name, const std::string& report, const std::string& due) {
            db.execute("INSERT INTO schedules (name, nextschedule, idmsreport, processed) VALUES (?, ?, ?, 0)",
                       {name, due, report});
        };
        add("Good", QM_SAMPLE_REPORT, "2009-01-10 09:30:00");
        add("Gone", missing.string(), "2009-01-10 09:00:00");
        add("Tomorrow", QM_SAMPLE_REPORT, "2009-01-11 09:00:00");
        add("Blocked", QM_SAMPLE_REPORT, "2009-01-10 09:45:00");
    }
    // Something that is not a drawing stands where Blocked's drawing goes.
    const fs::path blocked = program.folder().batchJobs() / "Blocked";
    // A directory takes the exact path of the drawing file, so no drawing can be saved there.
    fs::create_directories(blocked / "EMPSCHM.vsdx");
    std::ofstream(blocked / "EMPSCHM.vsdx" / "kept") << "old";
    // Only what the tool prints on its standard output: Qt may warn about the session on the other stream.
    const auto runDue = [&program](const std::string& now) {
        // The subshell sends the tool's standard error to /dev/null, so result.output holds only
        // standard output.
        return test::runCommand("(" + std::string(QM_TOOL_PATH) + " run-due " + test::quoted(program.root()) +
                                " --now " + now + " 2>/dev/null)");
    };
    // At 10:00 on the 10th, the three rows due that day are due; Tomorrow is not.
    const auto result = runDue("'2009-01-10 10:00:00'");
    ASSERT_EQ(result.status, 0) << result.output;
    const fs::path drawing = program.folder().batchJobs() / "Good" / "EMPSCHM.vsdx";
    // A row whose job fails has its three attempts, then the queue goes on.
    const auto attempts = [](int id, const std::string& name, const std::string& reason) {
        std::string lines;
        for (int i = 1; i <= 3; ++i)
            lines += std::to_string(id) + " " + name + ": " + (i < 3 ? "failed, still due: " : "failed, given up: ") +
                     "Schedule id: " + std::to_string(id) + " (" + name + ") failed: " + reason + "  Attempt " +
                     std::to_string(i) + " of 3: " +
                     (i < 3 ? "it is tried again at the next check.\n" : "it is marked processed as failed.\n");
        return lines;
    };
    // Gone is printed first because it is due earliest, at 09:00, even though its id is 2. The
    // output follows due time, not id.
    const std::string expected = attempts(2, "Gone", "IDMS Report File NOT Found:" + missing.string()) +
                                 "1 Good: processed, drawing: " + drawing.string() + "\n" +
                                 attempts(4, "Blocked", "no drawing could be saved in " + blocked.string());
    EXPECT_EQ(result.output, expected);
    EXPECT_TRUE(fs::exists(drawing));

    const db::Connection db = program.open();
    const ScheduleTable table(db);
    EXPECT_TRUE(table.load(1)->processed);
    EXPECT_EQ(table.load(1)->visioFile, drawing.string());
    EXPECT_TRUE(table.load(2)->failed());
    // A row given up as failed stores no drawing path.
    EXPECT_FALSE(table.load(2)->visioFile);
    EXPECT_TRUE(table.load(4)->failed());
    // Tomorrow, due on the 11th, stays pending.
    EXPECT_FALSE(table.load(3)->processed);
    const fs::path jobDatabase = program.folder().batchJobs() / "Good" / "Good.db";
    ASSERT_TRUE(fs::exists(jobDatabase));
    // The job database is opened with the test key. Parent rows for EMPSCHM show that the
    // extraction wrote into it.
    const db::Connection job = db::Connection::open(jobDatabase, test::kTestKey);
    EXPECT_FALSE(job.query("SELECT * FROM Parents WHERE schemaname = 'EMPSCHM'").empty());
    // The job's extraction and its drawing are told in the scheduler's log and in the audit log alike.
    for (const fs::path& logFile : {program.folder().auditLogs() / "Logfile.txt", program.root() / "INI" / "ProcessLog.Txt"}) {
        // Each message must appear with the same form prefix in both the audit log and
        // ProcessLog.Txt.
        const std::string logged = test::readFile(logFile);
        for (const std::string& text :
             {"Schedule id: 2 (Gone) failed: IDMS Report File NOT Found:" + missing.string(),
              std::string("Done Extracting Records from report file: "),
              std::string("Preparing to Draw, Please Wait.."), "Done Drawing. File saved as:" + drawing.string(),
              "Done Drawing. Visio Files saved at folder: | " + drawing.parent_path().string()})
            EXPECT_NE(logged.find("Form Scheduler ---- General message ---- " + text), std::string::npos)
                << logFile << " lacks " << text;
    }

    // Every row due by then is now processed, so a second run at the same time prints nothing.
    EXPECT_EQ(runDue("'2009-01-10 10:00:00'").output, "");
    // A --now text that is not a date-time makes the tool exit with a non-zero status.
    EXPECT_NE(runDue("soon").status, 0);
}

}  // namespace
