// qm-tool draw from a shell: the sample report extracted, then drawn whole
// and one drawing per entry record, without windows or questions.

#include "ShellCommand.h"
#include "TestFolder.h"

#include "core/Database.h"
#include "core/DrawingPath.h"
#include "draw/format/DrawingFileReader.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qm;
using qm::test::quoted;
using qm::test::runCommand;
namespace fs = std::filesystem;

namespace {

class DrawToolTest : public ::testing::Test {
protected:
    // The sample report is extracted into the program folder before each test, so EMPSCHM exists
    // for every draw call.
    DrawToolTest() {
        const auto extracted = run("extract " + quoted(program.root()) + " " + quoted(fs::path(QM_SAMPLE_REPORT)));
        EXPECT_EQ(extracted.status, 0) << extracted.output;
    }
    test::CommandResult run(const std::string& arguments) const {
        // Standard error is merged into the output so that error messages can be checked and shown
        // on failure.
        return runCommand(std::string(QM_TOOL_PATH) + " " + arguments + " 2>&1");
    }

    test::TestProgramFolder program;
    // The fixture never creates this folder, so a test can check that a refused call left nothing
    // behind.
    fs::path out = program.root() / "out";
};

TEST_F(DrawToolTest, DrawsTheSchemaWholeInTheChosenStyle) {
    const fs::path file = out / "whole.vsdx";
    const auto drawn = run("draw " + quoted(program.root()) + " EMPSCHM " + quoted(file) + " --style 4");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    // The saved file's path must be the last output line, either alone or after earlier lines.
    EXPECT_TRUE(drawn.output.ends_with("\n" + file.string() + "\n") || drawn.output == file.string() + "\n")
        << drawn.output;
    const draw::RenderedDrawing drawing = draw::readDrawingFile(file);
    ASSERT_EQ(drawing.pages.size(), 1u);
    EXPECT_GT(drawing.pages[0].items.size(), 13u);
    // Nothing was asked and nothing was left in Temp.
    EXPECT_FALSE(fs::exists(program.folder().temp()));
}

TEST_F(DrawToolTest, ABareFileNameIsDrawnInTheWorkingFolder) {
    fs::create_directories(out);
    // Only a bare file name is given, so it must resolve against the folder the shell changed
    // into.
    const auto drawn = runCommand("cd " + quoted(out) + " && " + std::string(QM_TOOL_PATH) + " draw " +
                                  quoted(program.root()) + " EMPSCHM bare.vsdx 2>&1");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    EXPECT_EQ(draw::readDrawingFile(out / "bare.vsdx").pages.size(), 1u);
}

TEST_F(DrawToolTest, DrawsOneFilePerEntryRecordWithSeparate) {
    const auto drawn = run("draw " + quoted(program.root()) + " EMPSCHM --separate " + quoted(out));
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    const db::Connection db = program.open();
    int entries = 0;
    // Each EMPSCHM entry record must have its file at the path drawingFilePath derives.
    for (const auto& row : db.query("SELECT Recordname FROM Parents WHERE schemaname = 'EMPSCHM'")) {
        ++entries;
        EXPECT_TRUE(fs::exists(drawingFilePath(out, "EMPSCHM", row.text("Recordname")))) << row.text("Recordname");
    }
    // Guards against passing with no entry records at all.
    EXPECT_GT(entries, 0);
}

TEST_F(DrawToolTest, RefusesUnknownSchemasAndWrongCalls) {
    const auto unknown = run("draw " + quoted(program.root()) + " NOSUCH " + quoted(out / "x.vsdx"));
    // An unknown schema exits with 1; wrong arguments exit with 2.
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("no schema NOSUCH"), std::string::npos) << unknown.output;
    // In turn: no target, --separate without a folder, --style without a value, and a style that
    // is not a number.
    for (const char* wrong : {" EMPSCHM", " EMPSCHM --separate", " EMPSCHM x.vsdx --style", " EMPSCHM x.vsdx --style two"})
        EXPECT_EQ(run("draw " + quoted(program.root()) + wrong).status, 2) << wrong;
    // None of the refused calls may create the output folder.
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
