// The ODBC layer against the real driver manager and the SQLite ODBC driver,
// registered under several driver names in temporary files.

#include "FakeWindow.h"
#include "OdbcTestSetup.h"
#include "TestFolder.h"

#include "sql/DataSourceList.h"
#include "sql/DsnSession.h"
#include "sql/OdbcError.h"
#include "sql/SqlConversion.h"
#include "sql/TableCatalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::sql;
using qm::test::OdbcTestSetup;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Given to the catalogue as its table-listing query; ordering by name makes the listed tables come
// back sorted.
constexpr const char* kSqliteTables = "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name";

// The setup registers UserServer and AfterLong as user sources and SysServer as a system source
// for "SQL Server", so user sources come first, then system ones, each in file order. The match is
// exact, case included: "sql server" is a separate driver, and a prefix or a trailing blank
// matches nothing.
TEST(OdbcRoundTripTest, TheFilterKeepsOnlyItsDriverInEnumerationOrder) {
    EXPECT_THAT(listDataSources("SQL Server"), ElementsAre("UserServer", "AfterLong", "SysServer"));
    EXPECT_THAT(listDataSources("SQL Server Client 10.0"), ElementsAre("SysExpress"));
    EXPECT_THAT(listDataSources("sql server"), ElementsAre("UserLower"));
    EXPECT_TRUE(listDataSources("SQL Serve").empty());
    EXPECT_TRUE(listDataSources("SQL Server ").empty());
    // The long name is listed whole, and the data sources after it still are.
    EXPECT_EQ(listDataSources(""), OdbcTestSetup::allNames());
}

TEST(OdbcRoundTripTest, ColumnsAreDescribedWithoutRunningTheQuery) {
    DsnSession session;
    EXPECT_FALSE(session.DsnConnected());
    session.OpenDsnConnection("UserLite", kDsnTimeoutSeconds);
    ASSERT_TRUE(session.DsnConnected());
    // The connect has loaded the SQLite driver into this process.
    EXPECT_TRUE(test::sqliteDriverLoaded());
    session.ExecuteSql("CREATE TABLE people (id INTEGER, name CHAR(20))");
    session.ExecuteSql("INSERT INTO people VALUES (1, 'Ann'), (2, NULL)");

    DsnCatalogue catalogue(session, kSqliteTables);
    EXPECT_THAT(catalogue.tableNames(), ElementsAre("people"));
    // Field rows come from the description alone: INTEGER shows as INT and CHAR(20) as LONGTEXT,
    // with the names upper-cased.
    const std::vector<FieldRow> rows = TableFieldRows(catalogue.columns("people"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].field, "ID");
    EXPECT_EQ(rows[0].type, "INT");
    EXPECT_EQ(rows[1].field, "NAME");
    EXPECT_EQ(rows[1].type, "LONGTEXT");

    const db::Result result = session.ExecuteSql("SELECT id, name FROM people ORDER BY id");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].text("name"), "Ann");
    // A NULL column comes back as null, not as empty text.
    EXPECT_TRUE(result[1].isNull("name"));

    // Running this would overflow; describing it does not run it.
    const std::vector<OdbcColumn> unrun = session.DescribeColumns("SELECT abs(-9223372036854775807 - 1) AS x");
    ASSERT_EQ(unrun.size(), 1u);
    EXPECT_EQ(unrun[0].name, "x");
    // Executing the same text does run it, and the driver's overflow error reaches the caller as
    // OdbcError.
    EXPECT_THROW(session.ExecuteSql("SELECT abs(-9223372036854775807 - 1) AS x"), OdbcError);

    // A statement the driver refuses, then a table that is not there.
    EXPECT_THROW(session.ExecuteSql("CREATE DATABASE PAYROLL"), OdbcError);
    // A table that is not in the database throws instead of yielding no columns.
    EXPECT_THROW(catalogue.columns("nobody"), OdbcError);

    session.CloseDsnConnection();
    EXPECT_FALSE(session.DsnConnected());
    // A second close on a closed session must not throw.
    session.CloseDsnConnection();
    try {
        session.ExecuteSql("SELECT 1");
        FAIL() << "ran without a connection";
    } catch (const OdbcError& e) {
        // Without a connection the session refuses with its own error number, before anything
        // reaches the driver.
        EXPECT_EQ(e.number(), kErrNotConnected);
    }
}

TEST(OdbcRoundTripTest, AnUnknownDataSourceFailsWithTheDriverManagersText) {
    DsnSession session;
    try {
        // An empty name goes to the driver manager, which answers with the standard "data source
        // not found" state IM002.
        session.OpenDsnConnection("", kDsnTimeoutSeconds);
        FAIL() << "connected without a name";
    } catch (const OdbcError& e) {
        EXPECT_EQ(e.state(), "IM002");
        EXPECT_THAT(e.description(), HasSubstr("Data source name not found"));
    }
    // A failed open leaves the session unconnected.
    EXPECT_FALSE(session.DsnConnected());
}

// A suite of its own, so that CTest runs it in a process where no earlier
// test has loaded the driver.
TEST(OdbcUnsafeNameTest, ANameThatCouldCarrySettingsIsRefusedBeforeAnythingLoads) {
    // The final check means something only if nothing has loaded the driver yet; otherwise an
    // earlier load could not be told apart from a refused name.
    if (test::sqliteDriverLoaded()) GTEST_SKIP() << "an earlier test in this process loaded the driver";
    DsnSession session;
    // Each name holds a semicolon, a brace or an equals sign, the characters that separate or
    // quote settings in an ODBC connection string.
    for (const char* name : {"UserLite;Database=/tmp/other.db", "DRIVER={SQLite3}", "UserLite}", "A=B"}) {
        try {
            session.OpenDsnConnection(name, kDsnTimeoutSeconds);
            FAIL() << name;
        } catch (const OdbcError& e) {
            EXPECT_EQ(e.number(), kErrUnsafeDsnName);
            // The refusal text never echoes the name it refused.
            EXPECT_THAT(e.description(), ::testing::Not(HasSubstr(name)));
        }
    }
    EXPECT_FALSE(session.DsnConnected());
    // Still unloaded, so each refusal came before any driver-manager call that would load the
    // driver.
    EXPECT_FALSE(test::sqliteDriverLoaded());
}

// What one conversion leaves behind: the shared events, and the texts shown to the user.
struct ConversionOutcome {
    test::Events events;
    std::vector<std::string> messages;
};

// Converts a one-record schema into PAYROLL through a real session.
ConversionOutcome convertThrough(const std::string& dataSource) {
    // A fresh program database holding one record, DEPT in EMPSCHM, with no layout rows.
    test::TestProgramFolder program;
    const db::Connection db = program.open();
    db.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype) VALUES ('EMPSCHM', 'DEPT', 'Record')");
    ConversionOutcome outcome;
    test::FakeWindow window(outcome.events);
    window.dataSource = dataSource;
    window.databaseName = "PAYROLL";
    DsnSession session;
    // The recorder wraps the real session, so the events show what reached the driver and in what
    // order.
    test::RecordingSink recorder(session, outcome.events);
    SqlConversion(db, recorder, window).ConvertSchemaToSql("EMPSCHM");
    outcome.messages = window.ui_.texts();
    return outcome;
}

TEST(OdbcRoundTripTest, AConversionAgainstSqliteStopsAtTheDatabaseStep) {
    const ConversionOutcome outcome = convertThrough("UserLite");
    // SQLite refuses CREATE DATABASE, so the conversion ends there and no table statement follows.
    EXPECT_THAT(outcome.events, ElementsAre("open UserLite", "CREATE DATABASE PAYROLL"));
    ASSERT_EQ(outcome.messages.size(), 1u);
    // The message carries the driver's error number and description, and that description mentions
    // DATABASE.
    EXPECT_THAT(outcome.messages[0], StartsWith("During the operation there was an error occured. err.no : "));
    EXPECT_THAT(outcome.messages[0], HasSubstr(" err.desc : "));
    EXPECT_THAT(outcome.messages[0], HasSubstr("DATABASE"));
}

TEST(OdbcRoundTripTest, AConversionWithAnUnsafeNameFailsInTheDatabaseStep) {
    // The open goes through the recorder, but no statement is recorded: the conversion fails in
    // its database step before sending CREATE DATABASE.
    const ConversionOutcome outcome = convertThrough("UserLite;Database=/tmp/x.db");
    EXPECT_THAT(outcome.events, ElementsAre("open UserLite;Database=/tmp/x.db"));
    EXPECT_THAT(outcome.messages,
                ElementsAre(StartsWith("During the operation there was an error occured. err.no : 3706 err.desc : ")));
}

}  // namespace
