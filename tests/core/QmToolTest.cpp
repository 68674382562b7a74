// The developer tool and the delivered database it builds.

#include "ShellCommand.h"
#include "TestFolder.h"

#include "core/Database.h"
#include "core/SchemaDatabase.h"

#include <gtest/gtest.h>

#include <set>

using namespace qm;
using qm::test::quoted;
using qm::test::runCommand;
using qm::test::TempFolder;
using qm::test::TestProgramFolder;

namespace {


// The delivered file is removed first, so init-db must create the database itself rather than
// change an existing one.
TEST(QmToolTest, InitDbBuildsEveryTableAndDumpPrintsRowsEscaped) {
    TestProgramFolder program;
    std::filesystem::remove(program.folder().database());
    ASSERT_EQ(runCommand(std::string(QM_TOOL_PATH) + " init-db " + quoted(program.folder().database())).status, 0);

    db::Connection db = program.open();
    std::set<std::string> tables;
    for (const auto& row : db.query("SELECT name FROM sqlite_master WHERE type = 'table'"))
        tables.insert(row.text("name"));
    for (const char* t : {"ApplicationSetting", "schema_details", "Parents", "Record_Details", "Record_layout",
                          "Connection_Details", "Index_Details", "tableprocedures", "schedules"})
        EXPECT_TRUE(tables.count(t)) << t;

    db.execute("INSERT INTO schema_details VALUES ('EMPSCHM', 'RELEASE 18.0', '100', '12/01/26')");
    // The value holds a tab, CR, LF and a backslash, so the dump below must escape each of them.
    db.execute("INSERT INTO Connection_Details VALUES ('EMPSCHM', 'DEPT', 'EMP', ?, 'DEPT-EMP')",
               {std::string("MA\tOPTIONAL\r\nLINKED\\")});
    db.execute("INSERT INTO Parents (schemaname) VALUES ('EMPSCHM')");
    // Expected dump format: a "# table" header per table, columns split by tabs, NULL written as
    // \N, and tab, CR, LF and backslash written as \t, \r, \n and \\. ApplicationSetting,
    // tableprocedures and schedules are not in the dump.
    const test::CommandResult dump = runCommand(std::string(QM_TOOL_PATH) + " dump " + quoted(program.root()));
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_EQ(dump.output,
              "# schema_details\nEMPSCHM\tRELEASE 18.0\t100\t12/01/26\n"
              "# Parents\nEMPSCHM\t\\N\n"
              "# Record_Details\n"
              "# Record_layout\n"
              "# Connection_Details\nEMPSCHM\tDEPT\tEMP\tMA\\tOPTIONAL\\r\\nLINKED\\\\\tDEPT-EMP\n"
              "# Index_Details\n");
}

TEST(QmToolTest, DeliveredFileCannotBeReadWithoutItsKey) {
    TestProgramFolder program;
    const std::string file = quoted(program.folder().database());
    const test::CommandResult without = runCommand("sqlcipher " + file + " 'SELECT count(*) FROM sqlite_master;'");
    EXPECT_NE(without.output.find("file is encrypted or is not a database"), std::string::npos) << without.output;
    const test::CommandResult with =
        runCommand("printf \"PRAGMA key='%s';\\nSELECT count(*) FROM ApplicationSetting;\\n\" " +
                   std::string(test::kTestKey) + " | sqlcipher " + file);
    EXPECT_EQ(with.status, 0) << with.output;
    // This only checks that a "0" appears somewhere in the output, since the fresh
    // ApplicationSetting table has no rows.
    EXPECT_NE(with.output.find("0"), std::string::npos) << with.output;
}

TEST(QmToolTest, DumpOfAFolderWithAWrongKeyFails) {
    TestProgramFolder program;
    TempFolder temp;
    // A real delivered file is copied under a folder whose Database.Ini names another key, so
    // opening fails on the key, not on a missing file.
    temp.write("INI/Database.Ini", "[Database]\nPassword=wrong\n");
    std::filesystem::create_directories(temp / "Database");
    std::filesystem::copy_file(program.folder().database(), temp / "Database" / "records.db");
    const test::CommandResult dump = runCommand(std::string(QM_TOOL_PATH) + " dump " + quoted(temp.path()));
    EXPECT_NE(dump.status, 0);
    const std::string file = (temp / "Database" / "records.db").string();
    EXPECT_NE(dump.output.find("Cannot read the database " + file + ": file is encrypted or is not a database"),
              std::string::npos)
        << dump.output;
    // The error names the file and the engine's message but must not repeat the configured key
    // text.
    EXPECT_EQ(dump.output.find("wrong"), std::string::npos);
}

}  // namespace
