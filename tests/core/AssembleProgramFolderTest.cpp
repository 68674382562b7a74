// The build's assembly of the program folder never replaces what holds the
// user's data or settings (the database, the INI files), even when the
// delivered file is newer.

#include "core/IniFile.h"
#include "core/ProgramFolder.h"

#include "ShellCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qm;
using qm::test::quoted;
using qm::test::runCommand;
using qm::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder. Running the same assemble command against it again
// plays a rebuild over the program folder the first run made.
class AssembleProgramFolderTest : public ::testing::Test {
protected:
    TempFolder temp;
    const fs::path program = temp / "program";
    // Runs the assembly script in CMake script mode. The input folders, the output folder and the
    // tool are passed as -D definitions, each quoted so paths with spaces survive the shell.
    const std::string assemble = std::string(QM_CMAKE) + " -DASSETS=" + quoted(temp / "assets") +
                                 " -DGENERATED=" + quoted(temp / "generated") + " -DPROGRAM=" + quoted(program) +
                                 " -DQM_TOOL=" + quoted(QM_TOOL_PATH) + " -P " + quoted(QM_ASSEMBLE_SCRIPT);

    void SetUp() override {
        // The assets are copied so that tests may change their times and contents without touching
        // the build's own copies; the generated folder starts empty and tests add skins to it.
        fs::copy(QM_ASSETS, temp / "assets", fs::copy_options::recursive);
        fs::create_directories(temp / "generated");
    }

    // Makes the delivered file newer than the program folder's copy.
    void touchAsset(const std::string& name) {
        // Needs an earlier assemble run, since the program folder's copy must exist or
        // last_write_time throws. Setting the time a whole hour later makes the asset clearly
        // newer.
        fs::last_write_time(temp / "assets" / name, fs::last_write_time(program / name) + std::chrono::hours(1));
    }
};

TEST_F(AssembleProgramFolderTest, ARebuildAfterTheTablesScriptChangedKeepsTheExtractedSchemas) {
    const std::string tool = std::string(QM_TOOL_PATH) + " ";

    ASSERT_EQ(runCommand(assemble).status, 0);
    const test::CommandResult extracted =
        runCommand(tool + "extract " + quoted(program) + " " + quoted(program / "reportfiles" / "empschm.text"));
    ASSERT_EQ(extracted.status, 0) << extracted.output;

    // The tables script is made newer than the database that holds the extracted rows, so a rule
    // that redelivers files when the source is newer would have cause to replace it.
    fs::last_write_time(temp / "assets" / "schema.sql",
                        fs::last_write_time(program / "Database" / "records.db") + std::chrono::hours(1));
    const test::CommandResult rebuilt = runCommand(assemble);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;

    const test::CommandResult dump = runCommand(tool + "dump " + quoted(program));
    ASSERT_EQ(dump.status, 0) << dump.output;
    // The dump lists rows as tab-separated schema and record names; this row comes only from the
    // extraction.
    EXPECT_NE(dump.output.find("EMPSCHM\tEMPLOYEE"), std::string::npos) << dump.output;
}

TEST_F(AssembleProgramFolderTest, ARebuildAfterTheDeliveredSettingsChangedKeepsTheUsersSettings) {
    ASSERT_EQ(runCommand(assemble).status, 0);
    const fs::path localIni = program / "INI" / "Local.Ini";
    WriteINI("Skins", "SkinScheme", "Aqua", localIni);
    WriteINI("mdiMainMenu", "Left", "1500", localIni);
    // User edits are snapshotted byte for byte after the first assembly, then both delivered INI
    // files are made newer.
    const std::string kept = test::readFile(localIni);
    WriteINI("Database", "Note", "the user's own line", program / "INI" / "Database.Ini");
    const std::string keptKey = test::readFile(program / "INI" / "Database.Ini");
    touchAsset("INI/Local.Ini");
    touchAsset("INI/Database.Ini");

    const test::CommandResult rebuilt = runCommand(assemble);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
    EXPECT_EQ(test::readFile(localIni), kept);
    EXPECT_EQ(test::readFile(program / "INI" / "Database.Ini"), keptKey);

    // A settings file that is missing is delivered again.
    fs::remove(localIni);
    ASSERT_EQ(runCommand(assemble).status, 0);
    // Once the file is removed, the rebuild's copy matches the delivered asset exactly.
    EXPECT_EQ(test::readFile(localIni), test::readFile(temp / "assets" / "INI" / "Local.Ini"));
}

TEST_F(AssembleProgramFolderTest, ARebuildKeepsTheColoursSavedInEachSkinsSettingsFile) {
    // The painted skins, with their settings files, come from the build.
    for (const char* skin : {"Copper", "Blue Steel"}) {
        fs::create_directories(temp / "generated" / "Skins" / skin);
        std::ofstream(temp / "generated" / "Skins" / skin / (std::string(skin) + ".Ini")) << "[Colors]\nColor1=255\n";
        std::ofstream(temp / "generated" / "Skins" / skin / "500x300.Jpg") << "painted";
    }
    ASSERT_EQ(runCommand(assemble).status, 0);
    const fs::path copper = program / "Skins" / "Copper" / "Copper.Ini";
    ASSERT_EQ(ReadINI("Colors", "Color1", copper), "255");
    WriteINI("Colors", "Color1", "12345", copper);
    // The settings file and the picture both get new content and a newer time. Only the picture is
    // expected to be replaced, ending with the appended newline.
    for (const std::string name : {"Skins/Copper/Copper.Ini", "Skins/Copper/500x300.Jpg"}) {
        const fs::path asset = temp / "generated" / name;
        std::ofstream(asset, std::ios::app) << "\n";
        fs::last_write_time(asset, fs::last_write_time(program / name) + std::chrono::hours(1));
    }

    const test::CommandResult rebuilt = runCommand(assemble);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
    EXPECT_EQ(ReadINI("Colors", "Color1", copper), "12345");
    // The painted pictures are the build's: a newer one replaces the copy.
    EXPECT_EQ(test::readFile(program / "Skins" / "Copper" / "500x300.Jpg"), "painted\n");

    // A skin's settings file that is missing is delivered again.
    fs::remove(copper);
    ASSERT_EQ(runCommand(assemble).status, 0);
    // The removed skin settings come back with the build's value, 255, not the user's 12345.
    EXPECT_EQ(ReadINI("Colors", "Color1", copper), "255");
}

}  // namespace
