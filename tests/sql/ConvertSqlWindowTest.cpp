// The IDMS-to-SQL window over a small schema database and the SQLite ODBC
// driver registered as "SQL Server" and "SQL Server Client 10.0", offscreen.

#include "sql/windows/ConvertSqlWindow.h"

#include "OdbcTestSetup.h"
#include "RecordRows.h"
#include "BrowseWindowFixture.h"

#include "sql/DataSourceList.h"
#include "sql/DsnSession.h"
#include "sql/OdbcConnection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace qm;
using namespace qm::sql;
using qm::test::OdbcTestSetup;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::StartsWith;

namespace {

// Table listing for SQLite's catalog, sorted by name. open() hands it to the window by default, so
// the tables can be listed on the SQLite driver standing in for SQL Server.
constexpr const char* kSqliteTables = "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name";

// Runs statements on a data source through a connection of its own.
void onDataSource(const std::string& name, std::initializer_list<const char*> statements) {
    OdbcConnection connection = OdbcConnection::connect(name, "", "", kDsnTimeoutSeconds);
    for (const char* statement : statements) connection.execute(statement);
}

class ConvertSqlWindowTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    DsnSession session;
    ConvertSqlWindow* window = nullptr;
    // A test may replace this lister before open(), as the failing-list test does with a lambda it
    // switches on later.
    DataSourceLister dataSources = listDataSources;

    // Fetching the shared ODBC setup here puts it in place before any window lists or connects to
    // a data source.
    ConvertSqlWindowTest() { OdbcTestSetup::instance(); }

    // Two records in EMPSCHM and one in INVSCHM, with one element under EMPLOYEE. The schema grid
    // therefore shows EMPSCHM then INVSCHM, and the first schema has two records.
    void sample() {
        test::addRecordRow(db, {"EMPSCHM", "DEPARTMENT", "410"});
        test::addRecordRow(db, {"EMPSCHM", "EMPLOYEE", "415"});
        test::addRecordRow(db, {"INVSCHM", "PART", "500"});
        test::addElement(db, "EMPSCHM", "EMPLOYEE", "02", "EMP-ID", "DISPLAY", "9(6)");
    }
    // The listing query defaults to SQLite's catalog. A test can pass a query the driver refuses
    // to drive the listing error path. The window loads into the fixture's area.
    void open(const std::string& tableListing = kSqliteTables) {
        window = new ConvertSqlWindow(lookContext, {program.folder(), db, log, ui, busy(), popups, session,
                                                    dataSources, tableListing});
        window->Form_Load(*area);
    }
    // A row whose cell has no item gives "", so trailing blank rows show up. For example, the
    // table grid after connect reads {"PEOPLE", "ZEBRA", ""}.
    static QStringList column(const QTableWidget& grid, int c = 0) {
        QStringList texts;
        for (int r = 0; r < grid.rowCount(); ++r) texts << (grid.item(r, c) ? grid.item(r, c)->text() : "");
        return texts;
    }
    // Headers with no item read as "", keeping one entry per column.
    static QStringList headers(const QTableWidget& grid) {
        QStringList texts;
        for (int c = 0; c < grid.columnCount(); ++c)
            texts << (grid.horizontalHeaderItem(c) ? grid.horizontalHeaderItem(c)->text() : "");
        return texts;
    }
    static QStringList entries(const QComboBox& list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
        return texts;
    }
    std::string processLog() const { return test::readFile(log.processLogPath()); }
};

// After load, the grids show both schemas and EMPSCHM's records. The first record's number appears
// with a leading space, " 410". The SQL Server option is checked and three data sources are listed
// in driver-list order. The combo height of 21 pixels matches 315 twips at 15 twips per pixel. The
// trace lines are checked as a set, so their order is not tested.
TEST_F(ConvertSqlWindowTest, LoadListsTheSchemasAndOffersTheSqlServerDataSources) {
    sample();
    open();
    EXPECT_EQ(window->objectName(), "frmConvertSQL");
    EXPECT_EQ(window->windowTitle(), "Convert to SQL");
    EXPECT_EQ(window->lblCaption().text(), "CONVERT TO SQL ");
    EXPECT_EQ(column(window->FlxGrid0()), QStringList({"EMPSCHM", "INVSCHM", ""}));
    EXPECT_EQ(column(window->FlxGrid3()), QStringList({"DEPARTMENT", "EMPLOYEE", ""}));
    EXPECT_EQ(window->lblIDMSDB().text(), "EMPSCHM");
    EXPECT_EQ(window->FlxGrid4().item(0, 1)->text(), " 410");  // the first record's details

    EXPECT_TRUE(window->Sql().isChecked());
    EXPECT_EQ(window->cboDSN().DriverFilter(), "SQL Server");
    EXPECT_EQ(entries(window->cboDSN()), QStringList({"UserServer", "AfterLong", "SysServer"}));
    EXPECT_EQ(window->cboDSN().height(), 21);  // 315 twips
    EXPECT_EQ(window->loglbl().text(),
              "You must have a DSN connection to a SQL database. From ODBC create one on the System DSN.");
    EXPECT_TRUE(window->cmdConnectDBmysql().isEnabled());
    EXPECT_TRUE(window->cmdDisconnect().isEnabled());
    EXPECT_THAT(traces(), IsSupersetOf({"Formlistview ---- Form_Load ---- Entered form Formlistview.....",
                                        "Formlistview ---- Form_Load ---- loading skins.....",
                                        "Formlistview ---- Form_Load ---- Initialize load....",
                                        "Formlistview ---- Form_Load ---- Done....."}));
    EXPECT_TRUE(ui.boxes().empty());

    // Switching to the Express option lists only SysExpress and drops the SysServer choice, which
    // is no longer offered. Clicking Sql again after choosing AfterLong rewrites the filter but
    // keeps AfterLong. An unknown name selects nothing and leaves the index at -1.
    window->cboDSN().setDSN("SysServer");
    window->sqlExpress().click();
    EXPECT_EQ(entries(window->cboDSN()), QStringList({"SysExpress"}));
    EXPECT_EQ(window->cboDSN().DSN(), "");  // no longer offered
    window->Sql().click();
    window->cboDSN().setDSN("AfterLong");
    window->Sql().click();  // the filter written again keeps the choice
    EXPECT_EQ(window->cboDSN().DSN(), "AfterLong");
    window->cboDSN().setDSN("Nobody");
    EXPECT_EQ(window->cboDSN().currentIndex(), -1);
}

// After the current cell moves, the click handler is called by the test itself. Picking EMPLOYEE
// shows its number and its element. Picking INVSCHM reloads the record grid with PART and shows
// 500. A busyDepth of 0 means every busy scope taken was released.
TEST_F(ConvertSqlWindowTest, TheBrowseHalfShowsTheChosenSchemaAndRecord) {
    sample();
    open();
    window->FlxGrid3().setCurrentCell(1, 0);
    window->FlxGrid3_Click();
    EXPECT_EQ(window->FlxGrid4().item(0, 1)->text(), " 415");
    EXPECT_EQ(window->flxgrid5().item(0, 1)->text(), " EMP-ID");
    window->FlxGrid0().setCurrentCell(1, 0);
    window->FlxGrid0_Click();
    EXPECT_EQ(window->lblIDMSDB().text(), "INVSCHM");
    EXPECT_EQ(column(window->FlxGrid3()), QStringList({"PART", ""}));
    EXPECT_EQ(window->FlxGrid4().item(0, 1)->text(), " 500");
    EXPECT_EQ(busyDepth, 0);
}

// The tables are created over a separate connection first. Connect lists the table names
// upper-cased, then the first table's columns with the types as reported through the driver. It
// swaps the connect button off and ends with the session closed.
TEST_F(ConvertSqlWindowTest, ConnectListsTheTablesAndTheFirstTablesColumns) {
    onDataSource("UserServer", {"CREATE TABLE people (id INTEGER, name CHAR(20))", "CREATE TABLE zebra (stripes REAL)",
                                "INSERT INTO people VALUES (1, 'Ann')"});
    sample();
    open();
    window->cboDSN().setDSN("UserServer");
    window->cmdConnectDBmysql_Click();
    EXPECT_EQ(headers(window->FlxGrid7()).value(0), "RECORD");
    EXPECT_EQ(column(window->FlxGrid7()), QStringList({"PEOPLE", "ZEBRA", ""}));
    EXPECT_EQ(headers(window->FlxGrid6()), QStringList({"FIELD", "TYPE"}));
    EXPECT_EQ(column(window->FlxGrid6()), QStringList({"ID", "NAME", ""}));
    EXPECT_EQ(column(window->FlxGrid6(), 1), QStringList({"INT", "LONGTEXT", ""}));
    EXPECT_FALSE(window->cmdConnectDBmysql().isEnabled());
    EXPECT_TRUE(window->cmdDisconnect().isEnabled());
    EXPECT_EQ(window->loglbl().text(), "Connecting to the SQL database succesfully...");
    EXPECT_THAT(processLog(), HasSubstr("Conversion ---- Connection ---- Connecting to the SQL database succesfully..."));
    EXPECT_FALSE(session.DsnConnected());  // CONNECT closes what it opened

    // A table click describes its columns and leaves the connection open.
    window->FlxGrid7().setCurrentCell(1, 0);
    window->FlxGrid7_Click();
    EXPECT_EQ(column(window->FlxGrid6()), QStringList({"STRIPES", ""}));
    EXPECT_EQ(column(window->FlxGrid6(), 1), QStringList({"DOUBLE", ""}));
    EXPECT_TRUE(session.DsnConnected());
    const int holds = busyCount;
    window->FlxGrid7().setCurrentCell(2, 0);  // the empty row
    window->FlxGrid7_Click();
    EXPECT_EQ(busyCount, holds);
    EXPECT_EQ(busyDepth, 0);

    // Disconnect closes the session, blanks both grids, re-enables connect, disables disconnect
    // and logs the step.
    window->cmdDisconnect_Click();
    EXPECT_FALSE(session.DsnConnected());
    EXPECT_THAT(column(window->FlxGrid7()), ::testing::Each(QString()));
    EXPECT_THAT(column(window->FlxGrid6()), ::testing::Each(QString()));
    EXPECT_TRUE(window->cmdConnectDBmysql().isEnabled());
    EXPECT_FALSE(window->cmdDisconnect().isEnabled());
    EXPECT_EQ(window->loglbl().text(), "Disconnecting to the SQL database succesfully...");
    EXPECT_THAT(processLog(),
                HasSubstr("Conversion ---- DisConnection ---- disConnecting to the SQL database succesfully..."));
    EXPECT_TRUE(ui.boxes().empty());

    // The frame is shown and the window connected again so the screenshot captures filled grids.
    window->frame()->show();
    window->cmdConnectDBmysql_Click();
    EXPECT_TRUE(screenshot(*window, "convert-sql-window"));
}

// Each command connects to whatever data source the combo box names at that moment. The last click
// switches back to UserServer and asks there for parts, which exists only on SysServer, giving a
// single error message.
TEST_F(ConvertSqlWindowTest, ACommandReconnectsWhenAnotherDataSourceIsChosen) {
    onDataSource("UserServer", {"CREATE TABLE visitors (id INTEGER)"});
    onDataSource("SysServer", {"CREATE TABLE parts (sku CHAR(8), qty INTEGER)"});
    open();
    window->cboDSN().setDSN("UserServer");
    window->cmdConnectDBmysql_Click();
    window->FlxGrid7().setCurrentCell(0, 0);
    window->FlxGrid7_Click();
    ASSERT_EQ(session.CurrentDsn(), "UserServer");

    window->cboDSN().setDSN("SysServer");
    window->cmdConnectDBmysql_Click();
    EXPECT_EQ(column(window->FlxGrid7()), QStringList({"PARTS", ""}));
    EXPECT_EQ(column(window->FlxGrid6()), QStringList({"SKU", "QTY", ""}));

    // A click after another choice describes the table on the new data source.
    window->FlxGrid7_Click();
    EXPECT_EQ(session.CurrentDsn(), "SysServer");
    window->cboDSN().setDSN("UserServer");
    window->FlxGrid7_Click();
    EXPECT_EQ(session.CurrentDsn(), "UserServer");
    ASSERT_EQ(ui.boxes().size(), 1u);  // parts is not there
    EXPECT_THAT(ui.texts()[0], StartsWith("During the process an error occured. err.nu : "));
    EXPECT_THAT(ui.texts()[0], HasSubstr(" err.des : "));

    // Closing the window closes the program's connection.
    window->unload();
    EXPECT_FALSE(session.DsnConnected());
}

// With no data source chosen, only the label text changes. No message box appears, no connection
// opens and the connect button stays enabled.
TEST_F(ConvertSqlWindowTest, ConnectWithoutAChoiceOnlySaysSo) {
    open();
    window->cmdConnectDBmysql_Click();
    EXPECT_EQ(window->loglbl().text(), "You must select a DSN from the List Box above....");
    EXPECT_TRUE(window->cmdConnectDBmysql().isEnabled());
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(session.DsnConnected());
}

// The listing query names a table SQLite lacks, so the driver refuses it. The message gives fixed
// text, a CRLF and the driver's reason, and one error-log line tagged with ConnectAndListTables.
// Unlike a successful connect, the session stays open and connect stays enabled.
TEST_F(ConvertSqlWindowTest, ARefusedListingIsToldWithTheDriversReasonAndLoggedAndTheConnectionStaysOpen) {
    open("SELECT name FROM dbo.sysobjects");
    window->cboDSN().setDSN("UserServer");
    window->cmdConnectDBmysql_Click();
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_THAT(ui.texts()[0], StartsWith("Error on connection and getting SQL tables...\r\n"));
    EXPECT_THAT(ui.texts()[0], HasSubstr("sysobjects"));  // the driver's reason
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_THAT(errorLines()[0], HasSubstr(": frmConvertSQL ---- ConnectAndListTables ---- "));
    EXPECT_THAT(errorLines()[0], HasSubstr("sysobjects"));
    EXPECT_TRUE(session.DsnConnected());
    EXPECT_TRUE(window->cmdConnectDBmysql().isEnabled());

    // A refused column listing is written to the error log too.
    window->ShowTableFields("parts");
    ASSERT_EQ(errorLines().size(), 2u);
    EXPECT_THAT(errorLines()[1], HasSubstr(": frmConvertSQL ---- ShowTableFields ---- "));
}

// The session is left open on SysServer first, and the copy must switch it to the chosen
// UserServer before running. Because SQLite has no CREATE DATABASE, that step's refusal is the
// single message shown.
TEST_F(ConvertSqlWindowTest, ConvertToSqlRunsAgainstTheChosenDataSourceAndReportsTheResult) {
    sample();
    open();
    session.OpenDsnConnection("SysServer", kDsnTimeoutSeconds);  // left open by an earlier command
    window->cboDSN().setDSN("UserServer");
    window->txtDBNameIDMS().setText("PAYROLL");
    window->cmdCopyDB_Click();
    // SQLite has no CREATE DATABASE: the database step reports the driver's refusal.
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_THAT(ui.texts()[0], StartsWith("During the operation there was an error occured. err.no : "));
    EXPECT_THAT(ui.texts()[0], HasSubstr("DATABASE"));
    EXPECT_EQ(session.CurrentDsn(), "UserServer");
}

// Without the schema database, load shows one message and leaves the SQL Server option unchecked.
// With no filter applied, every registered data source is listed.
TEST_F(ConvertSqlWindowTest, AMissingDatabaseIsToldAndEveryDataSourceIsOffered) {
    std::filesystem::remove(program.folder().database());
    open();
    EXPECT_THAT(ui.texts(), ElementsAre("Please locate and extract IDMS Report File."));
    EXPECT_THAT(traces(), IsSupersetOf({"Formlistview ---- Form_Load ---- Database does not exist....."}));
    EXPECT_FALSE(window->Sql().isChecked());
    EXPECT_EQ(entries(window->cboDSN()).size(), static_cast<qsizetype>(OdbcTestSetup::allNames().size()));
}

// The lister throws only once failing is set, after load. Clicking Express then shows an
// "Error..." box, writes the reason to the error log and leaves the combo empty. Clicking Sql
// after failing is cleared refills the list.
TEST_F(ConvertSqlWindowTest, AFailingDataSourceListIsReportedWhenAnOptionIsClicked) {
    bool failing = false;
    dataSources = [&failing](const std::string& filter) {
        if (failing) throw DataSourceListError(kErrNoEnvironment, "Unable to allocate an ODBC Environment Handle");
        return listDataSources(filter);
    };
    open();
    window->cboDSN().setDSN("SysServer");
    failing = true;
    window->sqlExpress().click();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, "Error...");
    EXPECT_THAT(ui.texts()[0], HasSubstr("Unable to allocate an ODBC Environment Handle"));
    EXPECT_THAT(test::readFile(log.errorLogPath()), HasSubstr("Unable to allocate an ODBC Environment Handle"));
    EXPECT_EQ(window->cboDSN().count(), 0);
    failing = false;
    window->Sql().click();
    EXPECT_EQ(entries(window->cboDSN()), QStringList({"UserServer", "AfterLong", "SysServer"}));
}

}  // namespace
