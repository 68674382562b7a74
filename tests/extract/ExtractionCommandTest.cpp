// The interactive extraction command and the scheduler's batch entry point.

#include "extract/ExtractionCommand.h"

#include "core/AppState.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"

#include "ScriptedUi.h"
#include "TableDump.h"
#include "ProgramFixture.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace qm;
using namespace qm::extract;
using ::testing::ElementsAre;

namespace {

// The sample report's path, given at build time.
const std::string kSample = QM_SAMPLE_REPORT;

std::string readAll(const std::string& path) { return test::readFile(path); }

// Acts as both the host and its own progress sink, logging each host call as a string in calls so
// tests can check the order; reset and step are not recorded. onRefresh runs code from inside the
// refresh call.
class RecordingHost : public ExtractionCommandHost, public ExtractionProgress {
public:
    std::vector<std::string> calls;
    std::function<void()> onRefresh;
    ExtractionProgress& progress() override { return *this; }
    void showText(const std::string& text) override { calls.push_back("caption:" + text); }
    void reset(std::int64_t) override {}
    void step() override {}
    void showSettingsModal() override { calls.push_back("settings-modal"); }
    void showSettings() override { calls.push_back("settings"); }
    void process_Refresh() override {
        calls.push_back("refresh");
        if (onRefresh) onRefresh();
    }
    // Only the phase captions: captions containing "Extracting Record" are dropped.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("caption:", 0) == 0 && c.find("Extracting Record") == std::string::npos) out.push_back(c);
        return out;
    }
};

class ExtractionCommandTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    AppState state;
    RunLock lock;
    RecordingHost host;
    // The last member, left empty, is the yield hook that later tests set. context is declared
    // after state, lock and host, so they are built before it takes references to them.
    ExtractionCommandContext context{state, settings, db, program.folder().database(), log, ui, lock, {}};

    bool run() { return process_Classic_Extract_Report(context, host); }
    std::string dump() { return tools::dumpSchemaTables(db); }
};

TEST_F(ExtractionCommandTest, YesToTheWipeGivesTheGoldenDumpCaptionsAndClosingMessage) {
    settings.savereportlocation(kSample);
    ui.planAnswer(Answer::Yes);
    ASSERT_TRUE(run());
    // The schema tables must match the golden dump for the sample report exactly.
    EXPECT_EQ(dump(), readAll(std::string(QM_REPORT_DATA) + "/empschm.dump"));
    EXPECT_THAT(host.captions(), ElementsAre("caption:Collecting CALC and VIA Records ",
                                             "caption:Adding more information to Records ",
                                             "caption:Adding Index and Connections Records "));
    EXPECT_EQ(host.calls.back(), "refresh");
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text, "Delete all dictionaries and extract report?");
    EXPECT_EQ(ui.boxes()[0].icon, Icon::Question);
    EXPECT_EQ(ui.boxes()[1].text, "Done Extracting Records from report file: \r\n" + kSample + "\r\n into Access File:\r\n" +
                                      program.folder().database().string());
    EXPECT_EQ(state.CurrentSchemaName, "EMPSCHM");
}

TEST_F(ExtractionCommandTest, NoToTheWipeKeepsEarlierSchemas) {
    settings.savereportlocation(kSample);
    ui.planAnswer(Answer::Yes);
    ASSERT_TRUE(run());
    settings.savereportlocation(std::string(QM_REPORT_DATA) + "/ordschm.text");
    ui.planAnswer(Answer::No);
    ASSERT_TRUE(run());
    // The first run showed two texts (the question and the done message) and the second run shows
    // its question, so index 3 is the text that answers No.
    EXPECT_EQ(ui.texts()[3], "You have chosen to append new dictionary to existing report");
    const auto schemas = db.query("SELECT DISTINCT schemaname FROM Record_Details ORDER BY schemaname");
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas[0].text("schemaname"), "EMPSCHM");
    EXPECT_EQ(schemas[1].text("schemaname"), "ORDSCHM");
}

TEST_F(ExtractionCommandTest, AReportWhoseNameBeginsWithADotIsExtracted) {
    const auto dotted = program.root() / ".empschm.text";
    std::filesystem::copy_file(kSample, dotted);
    settings.savereportlocation(dotted.string());
    ui.planAnswer(Answer::Yes);
    EXPECT_TRUE(run());
    EXPECT_EQ(state.CurrentSchemaName, "EMPSCHM");
    const auto texts = ui.texts();
    // A report file name starting with a dot must not be taken as missing.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "IDMS Report file is missing"), 0);
}

// Three checks, each ending the command with its own message: no report set (the plain settings
// call), a missing file (the modal settings call), and a file that is not a report (returns false
// and clears ReportFilePath). ui is replaced between runs so each run's texts stand alone.
TEST_F(ExtractionCommandTest, ReportChecksEndTheCommandWithTheirMessages) {
    run();
    EXPECT_THAT(ui.texts(), ElementsAre("IDMS Report file has not been set."));
    EXPECT_THAT(host.calls, ElementsAre("settings"));

    settings.savereportlocation("/no/such/report.txt");
    ui = test::ScriptedUi();
    host.calls.clear();
    run();
    EXPECT_THAT(ui.texts(), ElementsAre("Report File :/no/such/report.txt\r\ndoes not exist. Please set it."));
    EXPECT_THAT(host.calls, ElementsAre("settings-modal"));

    const auto bad = program.root() / "bad.txt";
    std::ofstream(bad) << "not a report\n";
    settings.savereportlocation(bad.string());
    ui = test::ScriptedUi();
    EXPECT_FALSE(run());
    EXPECT_THAT(ui.texts(), ElementsAre("Invalid IDMS Report File :" + bad.string() + "\r\nAction terminated"));
    EXPECT_EQ(state.ReportFilePath, "");
}

TEST_F(ExtractionCommandTest, AReportThatVanishesAfterTheChecksIsAnErrorAndChangesNothing) {
    settings.savereportlocation(kSample);
    ui.planAnswer(Answer::Yes);
    ASSERT_TRUE(run());
    const std::string before = dump();

    const auto copy = program.root() / "copy.text";
    std::filesystem::copy_file(kSample, copy);
    settings.savereportlocation(copy.string());
    // The question is the last moment before the run reads the report.
    struct VanishingUi : test::ScriptedUi {
        std::filesystem::path victim;
        Answer show(const MessageBox& box) override {
            if (box.buttons == Buttons::YesNo) std::filesystem::remove(victim);
            return box.buttons == Buttons::YesNo ? Answer::Yes : test::ScriptedUi::show(box);
        }
    } vanishing;
    vanishing.victim = copy;
    ExtractionCommandContext c{state, settings, db, program.folder().database(), log, vanishing, lock, {}};
    EXPECT_FALSE(process_Classic_Extract_Report(c, host));
    // Nothing is written when the run fails reading the report: the tables equal the dump of the
    // first run.
    EXPECT_EQ(dump(), before);
    ASSERT_FALSE(vanishing.boxes().empty());
    EXPECT_EQ(vanishing.boxes().back().title, "Error...");
    for (const auto& text : vanishing.texts()) EXPECT_EQ(text.find("Done Extracting"), std::string::npos);
    EXPECT_NE(test::readFile(log.errorLogPath()).find("cannot be read"), std::string::npos);
}

TEST_F(ExtractionCommandTest, AFullDiskNamesTheDatabaseAndTheReason) {
    settings.savereportlocation(kSample);
    ui.planAnswer(Answer::Yes);
    // A page limit stands in for a full disk: the engine gives the same failure.
    db.execute("PRAGMA max_page_count = " + db.query("PRAGMA page_count")[0].text("page_count"));
    EXPECT_FALSE(run());
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("Cannot write the database " + program.folder().database().string() +
                                          ": database or disk is full"),
              std::string::npos)
        << ui.boxes().back().text;
}

TEST_F(ExtractionCommandTest, ASecondStartDuringARunIsRefused) {
    settings.savereportlocation(kSample);
    ui.planAnswer(Answer::Yes);
    // Starts true, so the test can see that the nested run really returned false.
    bool nestedResult = true;
    // Refresh comes inside the first run, so this second start meets the run already under way.
    host.onRefresh = [&] { nestedResult = run(); };
    ASSERT_TRUE(run());
    EXPECT_FALSE(nestedResult);
    // One copy of the texts: each call makes a new one.
    const auto texts = ui.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "An extraction is already running. Please wait until it has finished."),
              texts.end());
    // The lock is released once the outer run ends.
    EXPECT_FALSE(lock.busy());
}

TEST_F(ExtractionCommandTest, AStopAskedDuringTheRunEndsItWithEveryTableAsBeforeAndNoWord) {
    settings.savereportlocation(kSample);
    ui.planAnswer(Answer::Yes);
    ASSERT_TRUE(run());
    const std::string before = dump();
    // A second run over the first, wiping it: how many yields it makes.
    int yields = 0;
    context.yield = [&] { ++yields; };
    ui.planAnswer(Answer::Yes);
    ASSERT_TRUE(run());
    ASSERT_GT(yields, 100);

    // The user leaves the program at the first yield, half way and at the last.
    for (const int stopAt : {1, yields / 2, yields}) {
        SCOPED_TRACE(stopAt);
        int seen = 0;
        context.yield = [&] {
            if (++seen == stopAt) lock.requestStop();
        };
        ui = test::ScriptedUi();
        ui.planAnswer(Answer::Yes);
        host.calls.clear();
        EXPECT_FALSE(run());
        // Only the question is shown, no refresh happens, the lock is released, and no error log
        // is written.
        EXPECT_EQ(dump(), before) << "the wipe and the rows written are rolled back";
        EXPECT_EQ(ui.texts(), std::vector<std::string>{"Delete all dictionaries and extract report?"});
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "refresh"), 0);
        EXPECT_FALSE(lock.busy());
        EXPECT_FALSE(std::filesystem::exists(log.errorLogPath()));
    }
}

// Extracting into a copy of the database, opened as its own connection, must fill that copy. The
// program's own schema tables must stay as they were.
TEST_F(ExtractionCommandTest, BatchEntryFillsTheJobDatabaseOnly) {
    const auto jobFile = program.root() / "batchjobs" / "JOB1" / "JOB1.db";
    std::filesystem::create_directories(jobFile.parent_path());
    db.copyTo(jobFile);
    const std::string schemaBefore = dump();
    db::Connection job = db::Connection::open(jobFile, test::kTestKey);
    std::string schema, message;
    ASSERT_TRUE(ExtractIntoJobDatabase(job, kSample, schema, message));
    EXPECT_EQ(schema, "EMPSCHM");
    EXPECT_EQ(dump(), schemaBefore);
    EXPECT_GT(job.query("SELECT count(*) FROM Record_Details")[0].at(0).value_or("0"), "0");
}

}  // namespace
