// qm-tool sql and qm-tool dsns, run from a shell.

#include "OdbcTestSetup.h"
#include "ShellCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qm;
using qm::test::OdbcTestSetup;

namespace {

using Outcome = test::CommandResult;

// Runs the command line through the shell; the outcome holds the exit status and the command's
// standard output and standard error together.
Outcome shell(const test::TempFolder&, const std::string& command) { return test::runCommand(command); }

std::string tool() { return std::string(QM_TOOL_PATH); }

// The expected text follows from the rows below: ' PAY-ROLL ' is trimmed and its hyphen becomes an
// underscore, giving PAY_ROLL. DEPT has no key, so it gets only RecKey_ID. The fields with an
// empty picture (EMP-NAME) or named FILLER get no column, and the kept ones are numbered 1 to 4 in
// order. X(20) becomes CHAR(50), and the space in FIRST NAME becomes an underscore.
TEST(SqlToolTest, SqlPrintsTheStatementsOfAConversion) {
    test::TestProgramFolder program;
    {
        // The block closes this connection before the tool opens the same database.
        const db::Connection db = program.open();
        db.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype, reckey) "
                   "VALUES ('EMPSCHM', 'EMP-REC', 'Record', 'EMP-KEY'), ('EMPSCHM', 'DEPT', 'Record', NULL)");
        db.execute("INSERT INTO Record_layout (schemaname, Recordname, fieldname, fieldpicture) VALUES "
                   "('EMPSCHM', 'EMP-REC', 'EMP-KEY', '9(6)'), ('EMPSCHM', 'EMP-REC', 'EMP-NAME', ''), "
                   "('EMPSCHM', 'EMP-REC', 'FIRST NAME', 'X(20)'), ('EMPSCHM', 'EMP-REC', 'FILLER', 'X(4)'), "
                   "('EMPSCHM', 'EMP-REC', 'DATE', '9(8)'), ('EMPSCHM', 'EMP-REC', 'SALARY', 'S9(7)V99')");
    }
    // Single quotes keep a root path with spaces as one shell argument.
    const std::string root = "'" + program.root().string() + "'";
    const test::TempFolder temp;
    // The quotes pass the spaces around PAY-ROLL through to the tool, which must trim them.
    const Outcome result = shell(temp, tool() + " sql " + root + " EMPSCHM ' PAY-ROLL '");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output,
              "CREATE DATABASE PAY_ROLL\n"
              "Create Table PAY_ROLL.dbo.DEPT (RecKey_ID INT IDENTITY(1,1) NOT NULL)\n"
              "Create Table PAY_ROLL.dbo.EMP_REC (EMP_KEY_ID INT IDENTITY(1,1) NOT NULL, EMP_KEY_1 INT, "
              "FIRST_NAME_2 CHAR(50), DATE_c_3 INT, SALARY_4 INT)\n");
}

TEST(SqlToolTest, DsnsListsTheDataSourcesOfOneDriverOrAll) {
    const test::TempFolder temp;
    // Put before each command line so the tool sees the same ODBC data sources as the test.
    const std::string env = OdbcTestSetup::instance().environmentForShell() + " ";
    EXPECT_EQ(shell(temp, env + tool() + " dsns 'SQL Server'").output, "UserServer\nAfterLong\nSysServer\n");
    EXPECT_EQ(shell(temp, env + tool() + " dsns 'SQL Server Client 10.0'").output, "SysExpress\n");
    std::string all;
    // With no filter, every data source name is expected, one per line, in the order allNames
    // gives.
    for (const auto& name : OdbcTestSetup::allNames()) all += name + "\n";
    const Outcome listed = shell(temp, env + tool() + " dsns");
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.output, all);
}

}  // namespace
