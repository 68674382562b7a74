// The tree window's drawing runs: one drawing per chosen schema, or one per
// entry record, saved in the schema's folder and shown in the window.

#include "DrawingRunFixture.h"

#include "core/AppState.h"
#include "core/DrawingPath.h"
#include "diagram/SchemaDrawingRun.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;

namespace {

class SchemaDrawingRunTest : public ::testing::Test, public draw::test::DrawingRunFixture {
protected:
    SchemaDrawingRunTest() {
        addEntry("EMPSCHM", "DEPT");
        addRecord("EMPSCHM", "DEPT", "EMPLOYEE");
        addRecord("EMPSCHM", "EMPLOYEE");
        addSet("EMPSCHM", "DEPT", "EMPLOYEE", "DEPT-EMPLOYEE", "NEXT PRIOR");
        addEntry("OTHER", "DEPT");
        addRecord("OTHER", "DEPT");
        nodes.add("EMPSCHM", "EMPSCHM**A1");
        nodes.add("DEPT", "EMPSCHM**A2");
        nodes.add("EMPLOYEE", "EMPSCHM**A3");
        nodes.add("OTHER", "OTHER**B1");
        nodes.add("DEPT", "OTHER**B2");
        fs::create_directories(drawings);
        settings.savevisiolocation(drawings.string() + "/");
        fs::create_directories(program.folder().temp());
    }

    DrawVisioDiagram makeRun() {
        return DrawVisioDiagram(DrawingRunPorts{
            ui, settings, db, log, appState, nodes, progress, measurer, random, program.folder().visioFiles(),
            program.folder().temp(), [this](const std::string& path) { shownDrawings.push_back(path); },
            [] { return std::int16_t{4}; }, [this] { return chosenFolder; }, [] {}, {}});
    }

    fs::path drawings = program.root() / "drawings";
    AppState appState;
    draw::test::FakeTreeNodes nodes;
    draw::test::FakeProgress progress;
    std::vector<std::string> shownDrawings;
    std::string chosenFolder;
};

TEST_F(SchemaDrawingRunTest, SinglePageDrawsEachChosenSchemaIntoItsFolder) {
    appState.SinglePageMode = true;
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Ok, Answer::No}) ui.planAnswer(a);
    makeRun().run();

    const fs::path file = drawingFilePath(drawings, "EMPSCHM", "EMPSCHM");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(drawingFilePath(drawings, "OTHER", "OTHER")));
    const auto texts = ui.texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(ui.boxes()[0].title, "Please Confirm");
    EXPECT_EQ(texts[1], "Draw diagram for dictionary EMPSCHM?");
    EXPECT_EQ(ui.boxes()[2].title, "Hide or Show Visio");
    EXPECT_EQ(texts[3], "Done Drawing. File saved as:" + file.string());
    EXPECT_EQ(texts[4], "Draw diagram for dictionary OTHER?");
    EXPECT_EQ(shownDrawings, std::vector<std::string>{file.string()});
    EXPECT_FALSE(fs::exists(program.folder().temp()));
    EXPECT_FALSE(progress.barsVisible);
    EXPECT_EQ(progress.value, progress.max);
    // The walk matched the schema's node only; the other schema's DEPT was passed over.
    EXPECT_EQ(nodes.shown, std::vector<std::string>{"DEPT"});
    EXPECT_EQ(appState.CurrentSchemaName, "OTHER");
    EXPECT_TRUE(ui.allAnswersUsed());
}

TEST_F(SchemaDrawingRunTest, SinglePageStopsWhenNotConfirmed) {
    appState.SinglePageMode = true;
    ui.planAnswer(Answer::No);
    makeRun().run();
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_FALSE(fs::exists(drawings / "EMPSCHM"));
}

TEST_F(SchemaDrawingRunTest, SeparatePagesDrawOneFilePerEntryRecordOfEverySchema) {
    appState.SinglePageMode = false;
    ui.planAnswer(Answer::No);
    makeRun().run();
    EXPECT_TRUE(fs::exists(drawingFilePath(drawings, "EMPSCHM", "DEPT")));
    EXPECT_TRUE(fs::exists(drawingFilePath(drawings, "OTHER", "DEPT")));
    EXPECT_EQ(ui.texts().back(), "Done Drawing. Visio Files saved at folder:\r\n" + drawings.string() + "/");
    EXPECT_EQ(nodes.red, std::set<std::string>{"DEPT"});
    EXPECT_EQ(nodes.selected, 1);  // the first node of that text, both times
    EXPECT_EQ(shownDrawings.size(), 2u);
    EXPECT_EQ(appState.CurrentSchemaName, "OTHER");
}

TEST_F(SchemaDrawingRunTest, SeparatePagesWithoutAFolderAskForOne) {
    appState.SinglePageMode = false;
    db.execute("DELETE FROM ApplicationSetting WHERE settingname = 'visiolocation'");
    ui.planAnswer(Answer::Yes);
    makeRun().run();
    EXPECT_EQ(ui.texts().back(), "You must select a location to store visio files.");
    EXPECT_TRUE(shownDrawings.empty());

    chosenFolder = drawings.string() + "/";
    ui.planAnswer(Answer::Yes);
    makeRun().run();
    EXPECT_EQ(settings.getvisiolocation(), chosenFolder);
    EXPECT_TRUE(fs::exists(drawingFilePath(drawings, "EMPSCHM", "DEPT")));
}

}  // namespace
