// The conversion's statements and its flow, against a capturing sink.

#include "FakeWindow.h"
#include "TestFolder.h"

#include "sql/CapturingSink.h"
#include "sql/OdbcError.h"
#include "sql/SqlConversion.h"
#include "sql/TableCatalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace qm;
using namespace qm::sql;
using qm::test::Events;
using qm::test::FakeWindow;
using qm::test::RecordingSink;
using ::testing::ElementsAre;

namespace {

// The status texts the fixture's DISCONNECT and CONNECT hooks set.
constexpr const char* kDisconnected = "Disconnecting to the SQL database succesfully...";
constexpr const char* kConnected = "Connecting to the SQL database succesfully...";
// The worked example's table statement. The key EMP-KEY becomes the identity column EMP_KEY_ID.
// EMP-NAME (no picture) and FILLER are dropped. X(20) becomes CHAR(50), and 9(6), 9(8) and
// S9(7)V99 become INT. DATE gets _c. The emitted columns are numbered 1 to 4.
constexpr const char* kWorkedExample =
    "Create Table PAYROLL.dbo.EMP_REC (EMP_KEY_ID INT IDENTITY(1,1) NOT NULL, EMP_KEY_1 INT, FIRST_NAME_2 CHAR(50), "
    "DATE_c_3 INT, SALARY_4 INT)";

// Counts its listings so a test can tell how often CONNECT listed the tables; it always reports
// one table and no columns.
class FakeCatalogue : public TableCatalogue {
public:
    std::vector<std::string> tableNames() override {
        ++listings;
        return {"EMP_REC"};
    }
    std::vector<ColumnDescription> columns(const std::string&) override { return {}; }
    int listings = 0;
};

// Refuses every statement that holds the marker, as a server would.
class RefusingSink : public CapturingSink {
public:
    explicit RefusingSink(std::string marker) : marker_(std::move(marker)) {}
    void send(const std::string& statement) override {
        // Throws before recording, so a refused statement never appears in the captured list.
        if (statement.find(marker_) != std::string::npos) throw OdbcError(2714, "There is already an object named it.");
        CapturingSink::send(statement);
    }

private:
    std::string marker_;
};

class SqlConversionTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so program exists before db opens it and events
    // exists before window and recorder take it by reference.
    SqlConversionTest() : db(program.open()), window(events), recorder(capture, events) {
        window.dataSource = "UserServer";
        // The blanks around the name show that they are stripped: the statements say PAYROLL.
        window.databaseName = " PAYROLL ";
        // The window's commands as the conversion sees them: DISCONNECT closes
        // the connection; CONNECT opens it, lists the tables and closes it.
        window.onDisconnect = [this] {
            // Closes the capture directly, not through the recorder, so a close is never an event.
            capture.close();
            window.setStatus(kDisconnected);
        };
        window.onConnect = [this] {
            // Reopens through the recorder, and only when closed, so the reopen shows as an "open"
            // event.
            if (!recorder.connected()) recorder.open(window.dataSource);
            catalogue.tableNames();
            window.setStatus(kConnected);
            capture.close();
        };
    }

    void record(const std::string& schema, const std::string& name, std::optional<std::string> reckey,
                const std::string& type = "Record") {
        // An absent reckey is stored as SQL NULL.
        db.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype, reckey) VALUES (?, ?, ?, ?)",
                   {schema, name, type, reckey ? db::Param(*reckey) : db::Param(nullptr)});
    }
    void element(const std::string& schema, const std::string& recordName, const std::string& field,
                 const std::string& picture) {
        db.execute("INSERT INTO Record_layout (schemaname, Recordname, fieldname, fieldpicture) VALUES (?, ?, ?, ?)",
                   {schema, recordName, field, picture});
    }
    void workedExample(const std::string& schema = "EMPSCHM") {
        record(schema, "EMP-REC", "EMP-KEY");
        for (const auto& [field, picture] : std::vector<std::pair<std::string, std::string>>{
                 {"EMP-KEY", "9(6)"}, {"EMP-NAME", ""}, {"FIRST NAME", "X(20)"}, {"FILLER", "X(4)"},
                 {"DATE", "9(8)"}, {"SALARY", "S9(7)V99"}})
            element(schema, "EMP-REC", field, picture);
    }
    // Returns what reached the capture; through another sink that list stays as it was.
    std::vector<std::string> convert(const std::string& schema, StatementSink& sink) {
        SqlConversion(db, sink, window).ConvertSchemaToSql(schema);
        return capture.statements();
    }
    std::vector<std::string> convert(const std::string& schema = "EMPSCHM") { return convert(schema, recorder); }

    test::TestProgramFolder program;
    db::Connection db;
    Events events;
    FakeWindow window;
    CapturingSink capture;
    RecordingSink recorder;
    FakeCatalogue catalogue;
};

// Expected events: the conversion's open and CREATE DATABASE, then a DISCONNECT/CONNECT cycle
// whose hook reopens, then a fresh open before the table statement, the success status and a
// second cycle. Both CONNECTs list tables, so listings is 2, and the last status is the connect
// line.
TEST_F(SqlConversionTest, WorkedExampleRunsTheWholeSuccessPath) {
    workedExample();
    EXPECT_THAT(convert(), ElementsAre("CREATE DATABASE PAYROLL", kWorkedExample));
    EXPECT_THAT(events, ElementsAre("open UserServer", "CREATE DATABASE PAYROLL",
                                    "DISCONNECT", std::string("status ") + kDisconnected,
                                    "CONNECT", "open UserServer", std::string("status ") + kConnected,
                                    "open UserServer", kWorkedExample,
                                    "status IDMS conversion to SQL was successful.",
                                    "DISCONNECT", std::string("status ") + kDisconnected,
                                    "CONNECT", "open UserServer", std::string("status ") + kConnected));
    EXPECT_EQ(window.status, kConnected);
    EXPECT_EQ(catalogue.listings, 2);
    EXPECT_TRUE(window.ui_.boxes().empty());
}

// Tables come out as Alpha, beta, CHARLIE, select, so the name order ignores case. The Index
// record gets no table. Fillers go whatever their case, blanks or picture. A record without a
// reckey gets RecKey_ID. The key Date stays Date_ID, while the field update becomes update_c_1.
TEST_F(SqlConversionTest, RecordsInNameOrderWithTheirOwnColumnsKeysAndEnds) {
    record("EMPSCHM", "beta", std::nullopt);
    element("EMPSCHM", "beta", "Amount", "9(4)");
    element("EMPSCHM", "beta", " filler ", "X(2)");
    element("EMPSCHM", "beta", "Filler", "9(2)");
    element("EMPSCHM", "beta", "Note", "X(10)");
    record("EMPSCHM", "Alpha", "ALPHA-KEY");
    element("EMPSCHM", "Alpha", "CODE", "X(3)");
    element("EMPSCHM", "Alpha", "NAME", "A(20)");  // no type: the statement ends "NAME_2 )"
    record("EMPSCHM", "CHARLIE", std::nullopt);
    element("EMPSCHM", "CHARLIE", "GROUP-ITEM", "");
    element("EMPSCHM", "CHARLIE", "FILLER", "X(8)");
    record("EMPSCHM", "select", "Date");
    element("EMPSCHM", "select", "update", "S9(3)");
    record("EMPSCHM", "VIEW-ONLY", std::nullopt, "Index");
    EXPECT_THAT(convert(),
                ElementsAre("CREATE DATABASE PAYROLL",
                            "Create Table PAYROLL.dbo.Alpha (ALPHA_KEY_ID INT IDENTITY(1,1) NOT NULL, CODE_1 CHAR(50), "
                            "NAME_2 )",
                            "Create Table PAYROLL.dbo.beta (RecKey_ID INT IDENTITY(1,1) NOT NULL, Amount_1 INT, "
                            "Note_2 CHAR(50))",
                            "Create Table PAYROLL.dbo.CHARLIE (RecKey_ID INT IDENTITY(1,1) NOT NULL)",
                            "Create Table PAYROLL.dbo.select_c (Date_ID INT IDENTITY(1,1) NOT NULL, update_c_1 INT)"));
}

TEST_F(SqlConversionTest, OnlyTheConvertedSchemasRowsAreRead) {
    workedExample("OTHERSCHM");
    // The other schema's rows, with changed pictures and an extra record, must not show up in
    // EMPSCHM's statements.
    db.execute("UPDATE Record_layout SET fieldpicture = 'X(1)' WHERE schemaname = 'OTHERSCHM'");
    record("OTHERSCHM", "ONLY-THERE", std::nullopt);
    workedExample();
    EXPECT_THAT(convert(), ElementsAre("CREATE DATABASE PAYROLL", kWorkedExample));
}

TEST_F(SqlConversionTest, OneIdentifierNamesTheDatabaseInBothStatements) {
    record("EMPSCHM", "DEPT", std::nullopt);
    // Typed names are trimmed, blanks and hyphens become underscores, reserved words get _c, and
    // names outside the plain set are bracketed. The same identifier appears in both statements.
    const struct {
        const char* typed;
        const char* identifier;
    } cases[] = {
        {"PAY-ROLL", "PAY_ROLL"},
        {"  PAY ROLL ", "PAY_ROLL"},
        {"date", "date_c"},
        {"2026 DATA", "[2026_DATA]"},
        {"PAY;DROP DATABASE master", "[PAY;DROP_DATABASE_master]"},
    };
    for (const auto& c : cases) {
        events.clear();
        // Fresh capture and events for each case, so earlier statements don't pile up.
        capture = CapturingSink();
        window.databaseName = c.typed;
        EXPECT_THAT(convert(), ElementsAre(std::string("CREATE DATABASE ") + c.identifier,
                                           std::string("Create Table ") + c.identifier +
                                               ".dbo.DEPT (RecKey_ID INT IDENTITY(1,1) NOT NULL)"))
            << c.typed;
    }
}

TEST_F(SqlConversionTest, ReportNamesThatNeedItAreBracketed) {
    // "9-TO-5]" becomes 9_TO_5], which is bracketed with its "]" doubled; KEY.1 and RATE% become
    // [KEY.1_ID] and [RATE%_1].
    record("EMPSCHM", "9-TO-5]", "KEY.1");
    element("EMPSCHM", "9-TO-5]", "RATE%", "9(3)");
    EXPECT_THAT(convert(), ElementsAre("CREATE DATABASE PAYROLL",
                                       "Create Table PAYROLL.dbo.[9_TO_5]]] ([KEY.1_ID] INT IDENTITY(1,1) NOT NULL, "
                                       "[RATE%_1] INT)"));
}

TEST_F(SqlConversionTest, AnEmptyNameIsAskedForAndCancellingSendsNothing) {
    workedExample();
    window.databaseName = "   ";
    // A blank name brings up the prompt; the planned answer is trimmed like a typed name.
    window.ui_.planInput(" PAYROLL ");
    EXPECT_THAT(convert(), ElementsAre("CREATE DATABASE PAYROLL", kWorkedExample));
    ASSERT_EQ(window.ui_.prompts().size(), 1u);
    EXPECT_EQ(window.ui_.prompts()[0].prompt, "Please Enter the name of the new Database");
    EXPECT_EQ(window.ui_.prompts()[0].title, "New Database's Name");
    EXPECT_EQ(window.ui_.prompts()[0].defaultText, "");

    // Cancelling (no answer) or answering blanks sends nothing after the open, and shows no box.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("  ")}) {
        capture = CapturingSink();
        events.clear();
        window.ui_.planInput(answer);
        EXPECT_TRUE(convert().empty());
        EXPECT_THAT(events, ElementsAre("open UserServer"));
    }
    EXPECT_TRUE(window.ui_.boxes().empty());
}

// The stored schema " EMPSCHM " is found by the exact "EMPSCHM", but not by another case or a
// trailing blank. A mismatch opens nothing at all.
TEST_F(SqlConversionTest, TheSchemaNameMustMatchExactlyAfterStrippingTheStoredOne) {
    workedExample(" EMPSCHM ");
    EXPECT_TRUE(convert("empschm").empty());
    EXPECT_TRUE(convert("EMPSCHM ").empty());
    EXPECT_TRUE(events.empty());
    EXPECT_THAT(convert("EMPSCHM"), ElementsAre("CREATE DATABASE PAYROLL"));  // layout rows hold " EMPSCHM "
}

TEST_F(SqlConversionTest, WithoutTheSchemaDatabaseOnlyTheMessageShows) {
    workedExample();
    // With the program database closed, nothing is sent and only the locate message shows, with no
    // icon.
    db.close();
    EXPECT_TRUE(convert().empty());
    EXPECT_THAT(window.ui_.texts(), ElementsAre("Please locate and extract IDMS Report File."));
    EXPECT_EQ(window.ui_.boxes()[0].icon, Icon::None);
}

TEST_F(SqlConversionTest, ARefusedDatabaseEndsTheConversionWithItsMessage) {
    workedExample();
    RefusingSink refusing("CREATE DATABASE");
    RecordingSink recording(refusing, events);
    SqlConversion(db, recording, window).ConvertSchemaToSql("EMPSCHM");
    // The refused CREATE DATABASE is the only statement tried, so no table statement follows.
    EXPECT_TRUE(refusing.statements().empty());
    EXPECT_THAT(events, ElementsAre("open UserServer", "CREATE DATABASE PAYROLL"));
    EXPECT_THAT(window.ui_.texts(),
                ElementsAre("During the operation there was an error occured. err.no : 2714 err.desc : "
                            "There is already an object named it."));
}

TEST_F(SqlConversionTest, RefusedTablesAreListedAndTheOthersStillSent) {
    for (const char* name : {"A-REC", "B-BAD", "C-REC", "D-BAD"}) record("EMPSCHM", name, std::nullopt);
    RefusingSink refusing("BAD");
    RecordingSink recording(refusing, events);
    // The hooks are replaced so that they neither reopen nor list tables, and the refusing sink
    // keeps its captured statements.
    window.onDisconnect = [&] { refusing.close(); };
    window.onConnect = [&] { window.setStatus(kConnected); };
    SqlConversion(db, recording, window).ConvertSchemaToSql("EMPSCHM");
    // CREATE DATABASE, A_REC and C_REC get through; the two BAD tables are refused.
    ASSERT_EQ(refusing.statements().size(), 3u);
    EXPECT_EQ(refusing.statements()[2], "Create Table PAYROLL.dbo.C_REC (RecKey_ID INT IDENTITY(1,1) NOT NULL)");
    EXPECT_EQ(window.status, "IDMS conversion to SQL failed for 2 of 4 tables.");
    // The success line still appears once among the events, but the final status gives the failure
    // count.
    EXPECT_EQ(std::count(events.begin(), events.end(), "status IDMS conversion to SQL was successful."), 1);
    // Refused tables are listed under their report names, not their identifiers, each with the
    // server's description.
    EXPECT_THAT(window.ui_.texts(), ElementsAre("These tables could not be created:\n"
                                                "B-BAD: There is already an object named it.\n"
                                                "D-BAD: There is already an object named it."));
}

}  // namespace
