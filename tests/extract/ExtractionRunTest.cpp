// A run as a whole: what it refuses, what a failure leaves, what it reports.

#include "extract/ExtractionRun.h"

#include "ReportLines.h"
#include "TableDump.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::extract;
using namespace qm::extract::test;
using qm::test::TempFolder;
using qm::test::TestProgramFolder;

namespace {

// Keeps every progress call so a test can compare the exact sequence of texts, resets and steps.
class RecordingProgress final : public ExtractionProgress {
public:
    void showText(const std::string& text) override { texts.push_back(text); }
    void reset(std::int64_t steps) override { resets.push_back(steps); }
    void step() override { ++steps; }

    std::vector<std::string> texts;
    std::vector<std::int64_t> resets;
    int steps = 0;
};

// Builds the smallest report the run accepts: a release line, the given second line where the
// schema name is looked for, eight empty lines to end the ten header lines, then one DEPT record
// with a CALC key and one element.
std::string reportText(const std::string& schemaLine) {
    std::string text = "1IDMSRPTS RELEASE 18.5\n" + schemaLine + "\n\n\n\n\n\n\n\n\n";
    text += recordNameLine("DEPT", "0410", "        56") + "\n";
    text += at({{41, "LOCATION MODE...... CALC USING"}, {73, "DEPT-ID"}}) + "\n";
    text += "0DATA ITEM\n" + elementLine("02", "DEPT-ID") + "\n";
    return text;
}

// Each test gets its own temp folder and program folder; progress is shared by every extract call
// within a test.
class ExtractionRunTest : public ::testing::Test {
protected:
    // Options default to a value-initialized ExtractionOptions when none are given.
    ExtractionOutcome extract(const std::filesystem::path& report, ExtractionOptions options = {}) {
        const db::Connection connection = program.open();
        return ExtractSchemaReport(connection, report, options, progress);
    }
    std::string dump() { return tools::dumpSchemaTables(program.open()); }

    TempFolder temp;
    TestProgramFolder program;
    RecordingProgress progress;
};

// The sample is extracted first so there are rows a wipe could remove; the run must refuse before
// wiping, leaving the dump unchanged.
TEST_F(ExtractionRunTest, AReportWithoutSchemaNameWritesNothingNotEvenTheWipe) {
    extract(QM_SAMPLE_REPORT);
    const std::string before = dump();
    const auto file = temp.write("noname.text", reportText(" NO SCHEMA LINE HERE"));
    const ExtractionOutcome outcome = extract(file, ExtractionOptions::interactive(true));
    EXPECT_EQ(outcome.status, ExtractionStatus::NoSchemaName);
    EXPECT_EQ(outcome.message, "No schema name in the report header; nothing extracted.");
    EXPECT_EQ(dump(), before);
}

// The message must name the file that could not be read.
TEST_F(ExtractionRunTest, AnUnreadableReportWritesNothing) {
    extract(QM_SAMPLE_REPORT);
    const std::string before = dump();
    const ExtractionOutcome outcome = extract(temp / "missing.text", ExtractionOptions::batch());
    EXPECT_EQ(outcome.status, ExtractionStatus::ReportUnreadable);
    EXPECT_NE(outcome.message.find("missing.text"), std::string::npos);
    EXPECT_EQ(dump(), before);
}

// The trigger makes inserts into Index_Details fail, which happens after the wipe and after other
// tables were written; the error surfaces as DbError and the dump still equals the earlier one, so
// the wipe and all inserts are undone together.
TEST_F(ExtractionRunTest, AFailingStatementLeavesEveryTableAsItWas) {
    extract(QM_SAMPLE_REPORT);
    const std::string before = dump();
    program.open().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON Index_Details BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(extract(QM_SAMPLE_REPORT, ExtractionOptions::interactive(true)), db::DbError);
    EXPECT_EQ(dump(), before);
}

// A name full of quotes is kept verbatim: it is the second row of schema_details, the sample's six
// records still count under EMPSCHM, and a bound parameter finds the one layout row of the new
// schema.
TEST_F(ExtractionRunTest, ASchemaNameWithQuotesIsStoredAsItStands) {
    extract(QM_SAMPLE_REPORT);
    const auto file = temp.write("quote.text", reportText(" SCHEMA=X'OR'1'='1 VERSION=2"));
    EXPECT_EQ(extract(file).schemaName, "X'OR'1'='1");
    const db::Connection db = program.open();
    EXPECT_EQ(db.query("SELECT schemaname FROM schema_details ORDER BY rowid")[1].text("schemaname"), "X'OR'1'='1");
    EXPECT_EQ(db.query("SELECT count(*) FROM Record_Details WHERE schemaname = 'EMPSCHM'").front().at(0), "6");
    EXPECT_EQ(db.query("SELECT count(*) FROM Record_layout WHERE schemaname = ?", {std::string("X'OR'1'='1")})
                  .front()
                  .at(0),
              "1");
}

// The optional last argument is called as the report is read; the single reset of 6 and the 6
// steps match the six records of the sample.
TEST_F(ExtractionRunTest, ProgressShowsThePhasesAndEveryRecord) {
    int yields = 0;
    const db::Connection connection = program.open();
    ExtractSchemaReport(connection, QM_SAMPLE_REPORT, {}, progress, [&yields] { ++yields; });
    const std::vector<std::string> expected = {
        "Collecting CALC and VIA Records ",  "Adding more information to Records ",
        "Extracting Record: DEPARTMENT",     "Extracting Record: EMPLOYEE",
        "Extracting Record: OFFICE",         "Extracting Record: COVERAGE",
        "Extracting Record: JOB",            "Extracting Record: EMPOSITION",
        "Adding Index and Connections Records "};
    EXPECT_EQ(progress.texts, expected);
    EXPECT_EQ(progress.resets, std::vector<std::int64_t>{6});
    EXPECT_EQ(progress.steps, 6);
    EXPECT_GT(yields, 200);  // at least once per report line
}

// Rows are inserted directly; the return of 2 matches the two rows whose list holds a comma, and
// the dump must stay identical, so no member list loses an entry.
TEST_F(ExtractionRunTest, ThePostPassKeepsEveryMemberList) {
    const db::Connection db = program.open();
    db.execute("INSERT INTO Record_Details (schemaname, Recordname, next_step) VALUES "
               "('A', 'R1', 'X,Y,Z'), ('A', 'R2', 'X'), ('B', 'R3', NULL), ('B', 'R4', 'P,Q')");
    const std::string before = tools::dumpSchemaTables(db);
    EXPECT_EQ(CleanNextStepLists(db), 2);
    EXPECT_EQ(tools::dumpSchemaTables(db), before);
}

}  // namespace
