// The build's assembly of the program folder never replaces a database that
// holds the user's data, even when the delivered tables' script is newer.

#include "core/ProgramFolder.h"

#include "ShellCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace qm;
using qm::test::quoted;
using qm::test::runCommand;
using qm::test::TempFolder;
namespace fs = std::filesystem;

namespace {

TEST(AssembleProgramFolderTest, ARebuildAfterTheTablesScriptChangedKeepsTheExtractedSchemas) {
    TempFolder temp;
    fs::copy(QM_ASSETS, temp / "assets", fs::copy_options::recursive);
    fs::create_directories(temp / "generated");
    const fs::path program = temp / "program";
    const std::string assemble = std::string(QM_CMAKE) + " -DASSETS=" + quoted(temp / "assets") +
                                 " -DGENERATED=" + quoted(temp / "generated") + " -DPROGRAM=" + quoted(program) +
                                 " -DQM_TOOL=" + quoted(QM_TOOL_PATH) + " -P " + quoted(QM_ASSEMBLE_SCRIPT);
    const std::string tool = std::string(QM_TOOL_PATH) + " ";

    ASSERT_EQ(runCommand(assemble).status, 0);
    const test::CommandResult extracted =
        runCommand(tool + "extract " + quoted(program) + " " + quoted(program / "reportfiles" / "empschm.text"));
    ASSERT_EQ(extracted.status, 0) << extracted.output;

    const fs::path script = temp / "assets" / "schema.sql";
    fs::last_write_time(script, fs::last_write_time(program / "Database" / "records.db") + std::chrono::hours(1));
    const test::CommandResult rebuilt = runCommand(assemble);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;

    const test::CommandResult dump = runCommand(tool + "dump " + quoted(program));
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_NE(dump.output.find("EMPSCHM\tEMPLOYEE"), std::string::npos) << dump.output;
}

}  // namespace
