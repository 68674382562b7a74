// `qm-tool run-due` from a shell, on a program folder with a schema database.

#include "schedule/ScheduleTable.h"

#include "ShellCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace qm;
namespace fs = std::filesystem;

namespace {

TEST(RunDueToolTest, RunsEveryDueRowAsTheRunnerDoesAndPrintsItsOutcome) {
    test::TestProgramFolder program;
    const fs::path missing = program.root() / "gone.txt";
    {
        const db::Connection db = program.open();
        const auto add = [&db](const std::string& name, const std::string& report, const std::string& due) {
            db.execute("INSERT INTO schedules (name, nextschedule, idmsreport, processed) VALUES (?, ?, ?, 0)",
                       {name, due, report});
        };
        add("Good", QM_SAMPLE_REPORT, "2009-01-10 09:30:00");
        add("Gone", missing.string(), "2009-01-10 09:00:00");
        add("Tomorrow", QM_SAMPLE_REPORT, "2009-01-11 09:00:00");
    }
    // Only what the tool prints on its standard output: Qt may warn about the session on the other stream.
    const auto runDue = [&program](const std::string& now) {
        return test::runCommand("(" + std::string(QM_TOOL_PATH) + " run-due " + test::quoted(program.root()) +
                                " --now " + now + " 2>/dev/null)");
    };
    const auto result = runDue("'2009-01-10 10:00:00'");
    ASSERT_EQ(result.status, 0) << result.output;
    const fs::path drawing = program.folder().batchJobs() / "Good" / "EMPSCHM.vsdx";
    EXPECT_EQ(result.output, "2 Gone: processed, not run: IDMS Report File NOT Found:" + missing.string() +
                                 "\n1 Good: processed, drawing: " + drawing.string() + "\n");
    EXPECT_TRUE(fs::exists(drawing));

    const db::Connection db = program.open();
    const ScheduleTable table(db);
    EXPECT_TRUE(table.load(1)->processed);
    EXPECT_EQ(table.load(1)->visioFile, drawing.string());
    EXPECT_TRUE(table.load(2)->processed);
    EXPECT_EQ(table.load(2)->visioFile, "");
    EXPECT_FALSE(table.load(3)->processed);
    const fs::path jobDatabase = program.folder().batchJobs() / "Good" / "Good.db";
    ASSERT_TRUE(fs::exists(jobDatabase));
    const db::Connection job = db::Connection::open(jobDatabase, test::kTestKey);
    EXPECT_FALSE(job.query("SELECT * FROM Parents WHERE schemaname = 'EMPSCHM'").empty());
    // The job's extraction and its drawing are told in the scheduler's log and in the audit log alike.
    for (const fs::path& logFile : {program.folder().auditLogs() / "Logfile.txt", program.root() / "INI" / "ProcessLog.Txt"}) {
        const std::string logged = test::readFile(logFile);
        for (const std::string& text :
             {"IDMS Report File NOT Found:" + missing.string(), std::string("Done Extracting Records from report file: "),
              std::string("Preparing to Draw, Please Wait.."), "Done Drawing. File saved as:" + drawing.string(),
              "Done Drawing. Visio Files saved at folder: | " + drawing.parent_path().string()})
            EXPECT_NE(logged.find("Form Scheduler ---- General message ---- " + text), std::string::npos)
                << logFile << " lacks " << text;
    }

    EXPECT_EQ(runDue("'2009-01-10 10:00:00'").output, "");
    EXPECT_NE(runDue("soon").status, 0);
}

}  // namespace
