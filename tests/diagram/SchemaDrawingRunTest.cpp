// The tree window's drawing runs: one drawing per chosen schema, or one per
// entry record, made from the schema tables, saved in the schema's folder
// and shown in the window.

#include "DrawingRunFixture.h"

#include "core/AppState.h"
#include "core/DrawingPath.h"
#include "core/RunLock.h"
#include "diagram/SchemaDrawingRun.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/model/Document.h"
#include "draw/model/Master.h"
#include "draw/model/TextCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;
using draw::test::drawnText;

namespace {

// Plain substring test, used on drawn page text, on message texts and on the error log.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Two schemas, each with DEPT as its entry record: EMPSCHM links DEPT to EMPLOYEE through the set
// DEPT-EMPLOYEE, and OTHER has DEPT alone, so the two schemas' drawings differ.
class SchemaDrawingRunTest : public ::testing::Test, public draw::test::DrawingRunFixture {
protected:
    SchemaDrawingRunTest() {
        addEntry("EMPSCHM", "DEPT");
        addRecord("EMPSCHM", "DEPT", "EMPLOYEE");
        addRecord("EMPSCHM", "EMPLOYEE");
        addSet("EMPSCHM", "DEPT", "EMPLOYEE", "DEPT-EMPLOYEE", "NEXT PRIOR");
        addEntry("OTHER", "DEPT");
        addRecord("OTHER", "DEPT");
        // The folder is stored with a trailing slash, and the closing messages checked later
        // expect that same slash after the folder.
        fs::create_directories(drawings);
        settings.savevisiolocation(drawings.string() + "/");
    }

    // The tree as the tree window loads it; the other schema comes first.
    void loadTree() {
        // Node indexes follow the order they are added: 0 is OTHER, 1 is OTHER's DEPT, 2 is
        // EMPSCHM, 3 is EMPSCHM's DEPT and 4 is EMPLOYEE, which is why a selection of 1 means
        // OTHER's DEPT.
        nodes.add("OTHER", "OTHER**B1");
        nodes.add("DEPT", "OTHER**B2");
        nodes.add("EMPSCHM", "EMPSCHM**A1");
        nodes.add("DEPT", "EMPSCHM**A2");
        nodes.add("EMPLOYEE", "EMPSCHM**A3");
    }

    // Each call builds a new run over the fixture's shared state. Shown drawings are recorded by
    // path, the style is always 4, and the folder picker returns chosenFolder, which is empty
    // until a test sets it. The library is passed by value at this point, so a test must change it
    // before calling makeRun.
    DrawVisioDiagram makeRun() {
        return DrawVisioDiagram(DrawingRunPorts{
            ui, settings, db, log, appState, nodes, progress, measurer, random, lock, program.folder().visioFiles(),
            program.folder().temp(),
            [this](const std::string& path, RenderedDrawing) { shownDrawings.push_back(path); },
            [] { return std::int16_t{4}; }, [this] { return chosenFolder; }, [] {}, {}, library});
    }

    // The whole error log is read into one string; if the file cannot be opened, the result is
    // empty.
    std::string errorLog() const {
        std::ifstream in(log.errorLogPath());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path drawings = program.root() / "drawings";
    AppState appState;
    RunLock lock;
    draw::test::FakeTreeNodes nodes;
    draw::test::FakeProgress progress;
    DrawingLibrary library = DrawingLibrary::builtIn();
    std::vector<std::string> shownDrawings;
    std::string chosenFolder;
};

// The same checks run twice, first with no tree loaded and then with one, so the drawing must come
// from the tables alone. The ui is reset on each pass, so that box indexes count from zero.
TEST_F(SchemaDrawingRunTest, SinglePageDrawsEachChosenSchemaFromTheTablesWithOrWithoutATree) {
    const fs::path file = drawingFilePath(drawings, "EMPSCHM", "EMPSCHM");
    for (bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree loaded" : "no tree");
        if (tree) loadTree();
        ui = {};
        shownDrawings.clear();
        appState.SinglePageMode = true;
        // The answers go, in order: confirm, draw EMPSCHM, do not watch, OK to the done message,
        // and No to drawing OTHER. texts[1], [3] and [4] below line up with these boxes.
        for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Ok, Answer::No}) ui.planAnswer(a);
        makeRun().run();

        ASSERT_TRUE(fs::exists(file));
        // OTHER was declined, so no file of its own is expected.
        EXPECT_FALSE(fs::exists(drawingFilePath(drawings, "OTHER", "OTHER")));
        const std::string text = drawnText(file);
        EXPECT_TRUE(contains(text, "DEPT") && contains(text, "EMPLOYEE") && contains(text, "DEPT-EMPLOYEE")) << text;
        const auto texts = ui.texts();
        // Five boxes, one for each planned answer, with none left over and none missing.
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(ui.boxes()[0].title, "Please Confirm");
        EXPECT_EQ(texts[1], "Draw diagram for dictionary EMPSCHM?");
        // Both questions default to No.
        EXPECT_EQ(ui.boxes()[0].defaultButton, Answer::No);
        EXPECT_EQ(ui.boxes()[1].defaultButton, Answer::No);
        // The third box is the question about watching the drawing.
        EXPECT_EQ(ui.boxes()[2].title, "Hide or Show Visio");
        EXPECT_EQ(texts[3], "Done Drawing. File saved as:" + file.string());
        EXPECT_EQ(texts[4], "Draw diagram for dictionary OTHER?");
        EXPECT_EQ(shownDrawings, std::vector<std::string>{file.string()});
        // The run's temporary folder is gone once the run ends.
        EXPECT_FALSE(fs::exists(program.folder().temp()));
        EXPECT_FALSE(progress.barsVisible);
        // The progress bars end hidden, at their maximum.
        EXPECT_EQ(progress.value, progress.max);
        EXPECT_EQ(appState.CurrentSchemaName, "EMPSCHM");
        EXPECT_TRUE(ui.allAnswersUsed());
    }
    // Only the drawn schema's node was scrolled to.
    EXPECT_EQ(nodes.shown, std::vector<std::string>{"DEPT"});
    // In single-page mode no node is selected, and -1 stands for no selection.
    EXPECT_EQ(nodes.selected, -1);
}

// A single No to the first question ends the run before anything is drawn.
TEST_F(SchemaDrawingRunTest, SinglePageStopsWhenNotConfirmed) {
    appState.SinglePageMode = true;
    ui.planAnswer(Answer::No);
    makeRun().run();
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_FALSE(fs::exists(drawings / "EMPSCHM"));
}

// In separate-pages mode one No (do not watch) is the only answer planned, and each entry record
// gets its own file under its schema.
TEST_F(SchemaDrawingRunTest, SeparatePagesDrawEveryEntryRecordIntoTheOneFolderAndMarkItsSchemasNode) {
    loadTree();
    appState.SinglePageMode = false;
    ui.planAnswer(Answer::No);
    makeRun().run();
    EXPECT_TRUE(contains(drawnText(drawingFilePath(drawings, "EMPSCHM", "DEPT")), "EMPLOYEE"));
    EXPECT_TRUE(fs::exists(drawingFilePath(drawings, "OTHER", "DEPT")));
    // The closing message names the folder after a CR-LF, with the stored trailing slash.
    EXPECT_EQ(ui.texts().back(), "Done Drawing. Visio Files saved at folder:\r\n" + drawings.string() + "/");
    // The red marks form a set of names, so both schemas' DEPT nodes collapse into one entry.
    EXPECT_EQ(nodes.red, std::set<std::string>{"DEPT"});
    EXPECT_EQ(nodes.selected, 1);  // OTHER's DEPT, drawn last
    EXPECT_EQ(nodes.shown, (std::vector<std::string>{"DEPT", "DEPT"}));
    EXPECT_EQ(shownDrawings.size(), 2u);
    EXPECT_EQ(appState.CurrentSchemaName, "OTHER");
}

// The stored location is deleted, so the first run must ask for a folder. With chosenFolder still
// empty, it ends with the must-select message and shows nothing.
TEST_F(SchemaDrawingRunTest, SeparatePagesAskForAFolderOnceAndStoreIt) {
    appState.SinglePageMode = false;
    db.execute("DELETE FROM ApplicationSetting WHERE settingname = 'visiolocation'");
    ui.planAnswer(Answer::Yes);
    makeRun().run();
    EXPECT_EQ(ui.texts().back(), "You must select a location to store visio files.");
    EXPECT_TRUE(shownDrawings.empty());

    // The second run gets a folder from the picker, stores it as the setting, and draws both entry
    // records there, while the program's own visio folder stays unmade.
    chosenFolder = drawings.string() + "/";
    ui.planAnswer(Answer::Yes);
    makeRun().run();
    EXPECT_EQ(settings.getvisiolocation(), chosenFolder);
    EXPECT_TRUE(fs::exists(drawingFilePath(drawings, "EMPSCHM", "DEPT")));
    EXPECT_TRUE(fs::exists(drawingFilePath(drawings, "OTHER", "DEPT")));
    EXPECT_FALSE(fs::exists(program.folder().visioFiles()));
}

TEST_F(SchemaDrawingRunTest, FailedSavesAreToldWithThePathAndTheReason) {
    // A folder where the drawing file should go: the file cannot be written.
    const fs::path single = drawingFilePath(drawings, "EMPSCHM", "EMPSCHM");
    const fs::path entry = drawingFilePath(drawings, "OTHER", "DEPT");
    // A non-empty directory at each file's path makes the save fail.
    fs::create_directories(single / "in-the-way");
    fs::create_directories(entry / "in-the-way");

    appState.SinglePageMode = true;
    // The answers are the same five as in the successful single-page run, and the fourth box
    // becomes the error box.
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Ok, Answer::No}) ui.planAnswer(a);
    makeRun().run();
    ASSERT_EQ(ui.boxes().size(), 5u);
    EXPECT_EQ(ui.boxes()[3].title, "Error...");
    // rfind at position 0 tests that the text starts with the path, and the size check below
    // requires a reason to follow the CR-LF.
    EXPECT_EQ(ui.texts()[3].rfind("Drawing could not be saved: " + single.string() + "\r\n", 0), 0u) << ui.texts()[3];
    EXPECT_GT(ui.texts()[3].size(), ("Drawing could not be saved: " + single.string() + "\r\n").size());
    EXPECT_TRUE(contains(errorLog(), single.string()));
    EXPECT_TRUE(shownDrawings.empty());

    // Separate pages: no "Done Drawing" while a file failed; the failures are listed.
    ui = {};
    appState.SinglePageMode = false;
    // The answers are: do not watch, then OK to the closing list of failures.
    for (Answer a : {Answer::No, Answer::Ok}) ui.planAnswer(a);
    makeRun().run();
    const std::string closing = ui.texts().back();
    EXPECT_FALSE(contains(closing, "Done Drawing")) << closing;
    EXPECT_TRUE(contains(closing, entry.string() + ": ")) << closing;
    // EMPSCHM's DEPT was saved, so only the failed OTHER file is listed.
    EXPECT_FALSE(contains(closing, drawingFilePath(drawings, "EMPSCHM", "DEPT").string())) << closing;
    EXPECT_TRUE(fs::exists(drawingFilePath(drawings, "EMPSCHM", "DEPT")));
}

TEST_F(SchemaDrawingRunTest, TheRunRemovesOnlyItsOwnTemporaryFolder) {
    // A file in another run's folder must survive this run's cleanup.
    const fs::path other = program.folder().temp() / "another-run" / "preview.vsdx";
    fs::create_directories(other.parent_path());
    std::ofstream(other) << "x";
    appState.SinglePageMode = false;
    ui.planAnswer(Answer::No);
    makeRun().run();
    EXPECT_TRUE(fs::exists(other));
    // Only another-run remains in temp, so this run's own folder was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(program.folder().temp()), fs::directory_iterator{}), 1);
}

TEST_F(SchemaDrawingRunTest, PreviewsShowTheDrawingAsItGrowsAndGoWithTheRun) {
    const fs::path other = program.folder().temp() / "another-run" / "7.055475.vsdx";
    fs::create_directories(other.parent_path());
    std::ofstream(other) << "x";
    // The text is captured when the preview is shown, because the file is gone by the time the run
    // returns.
    struct Shown {
        fs::path path;
        bool watching;
        std::string text;  // what the preview file held when shown
    };
    std::vector<Shown> previews;
    for (Answer watch : {Answer::Yes, Answer::No}) {
        previews.clear();
        appState.SinglePageMode = true;
        // The third answer sets whether the user watches, and each preview must report the same
        // choice.
        for (Answer a : {Answer::Yes, Answer::Yes, watch, Answer::Ok, Answer::No}) ui.planAnswer(a);
        DrawingRunPorts ports{ui, settings, db, log, appState, nodes, progress, measurer, random, lock,
                              program.folder().visioFiles(), program.folder().temp(),
                              [this](const std::string& path, RenderedDrawing) { shownDrawings.push_back(path); },
                              [] { return std::int16_t{0}; }, {}, {}, {}, library};
        // showPreview is set after the ports are built, and it captures previews by reference.
        ports.showPreview = [&](const std::string& path, bool watching) {
            previews.push_back({path, watching, drawnText(path)});
        };
        DrawVisioDiagram(std::move(ports)).run();

        // After the entry record's walk and after the page's dressing; the
        // finished page is shown as the saved drawing, with no copy of it written.
        ASSERT_EQ(previews.size(), 2u);
        for (const Shown& p : previews) {
            EXPECT_EQ(p.watching, watch == Answer::Yes);
            // Each preview lies in a folder directly under temp, a per-run folder that is not
            // another-run's.
            EXPECT_EQ(p.path.parent_path().parent_path(), program.folder().temp());
            EXPECT_NE(p.path.parent_path(), other.parent_path());
            EXPECT_FALSE(fs::exists(p.path));  // gone with the run
            EXPECT_TRUE(contains(p.text, "DEPT") && contains(p.text, "EMPLOYEE")) << p.text;
        }
        // The first preview comes before the title block is added, so the schema name is not yet
        // on the page.
        EXPECT_FALSE(contains(previews[0].text, "EMPSCHM")) << previews[0].text;  // no title block yet
        EXPECT_TRUE(contains(previews[1].text, "EMPSCHM")) << previews[1].text;
        EXPECT_EQ(shownDrawings.back(), drawingFilePath(drawings, "EMPSCHM", "EMPSCHM").string());
        EXPECT_TRUE(fs::exists(other));
    }
}

TEST_F(SchemaDrawingRunTest, MissingTemplatesOrStencilsAreToldInEveryRun) {
    // Only the borders stencil fails to fill, and every other name is passed to the real
    // fillStencil.
    library.fillStencil = [](std::string_view name, Document& stencil) {
        return name != kBordersStencil && fillStencil(name, stencil);
    };
    for (bool single : {true, false}) {
        ui = {};
        appState.SinglePageMode = single;
        makeRun().run();
        // In both modes, the one message about the missing library is all that is shown, and no
        // answers are planned.
        EXPECT_EQ(ui.texts(), std::vector<std::string>{kLibraryMissingMessage});
    }
    EXPECT_FALSE(fs::exists(drawings / "EMPSCHM"));
}

TEST_F(SchemaDrawingRunTest, ConnectorsThatCannotBeGluedAreLeftOutAndToldOncePerRun) {
    // Connectors that are not lines cannot be glued.
    library.fillStencil = [](std::string_view name, Document& stencil) {
        if (!fillStencil(name, stencil)) return false;
        // The flowchart stencil's dynamic connector is made not one-dimensional, so no set can be
        // glued.
        if (name == kFlowchartStencil) stencil.master("Dynamic connector").shape().setOneD(false);
        return true;
    };
    addSet("EMPSCHM", "DEPT", "EMPLOYEE", "SECOND-SET", "NEXT");
    appState.SinglePageMode = false;
    // The answers are: do not watch, OK to the set message, and OK to the closing message. The
    // three-box count shows the set message appears once, though two sets failed.
    for (Answer a : {Answer::No, Answer::Ok, Answer::Ok}) ui.planAnswer(a);
    makeRun().run();
    const auto texts = ui.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].rfind("A set could not be connected and was left out of the drawing: ", 0), 0u) << texts[1];
    // The log names ConnectShapePair, and the page still has its cards but not the second set's
    // label.
    EXPECT_TRUE(contains(errorLog(), "ConnectShapePair"));
    const std::string text = drawnText(drawingFilePath(drawings, "EMPSCHM", "DEPT"));
    EXPECT_TRUE(contains(text, "EMPLOYEE"));
    EXPECT_FALSE(contains(text, "SECOND-SET"));
}

TEST_F(SchemaDrawingRunTest, ASecondRunIsRefusedWhileAnotherHoldsTheLock) {
    // The Hold keeps the lock as an extraction for the test's scope, so the drawing run is refused
    // with one message.
    const RunLock::Hold extraction(lock, RunLock::Run::Extraction);
    appState.SinglePageMode = true;
    ui.planAnswer(Answer::Ok);
    makeRun().run();
    EXPECT_EQ(ui.texts(),
              std::vector<std::string>{"An extraction is already running. Please wait until it has finished."});
    EXPECT_FALSE(fs::exists(drawings / "EMPSCHM"));
}

TEST_F(SchemaDrawingRunTest, AStopAskedForAsThePageIsLaidOutSavesNothingTellsNothingAndLeavesNoRunFolder) {
    for (bool single : {true, false}) {
        SCOPED_TRACE(single ? "single page" : "separate pages");
        ui = {};
        appState.SinglePageMode = single;
        // Confirm, draw EMPSCHM, not watching; separate pages: not watching.
        for (Answer a : single ? std::vector{Answer::Yes, Answer::Yes, Answer::No} : std::vector{Answer::No})
            ui.planAnswer(a);
        // The user leaves the program as the layout begins.
        DrawVisioDiagram(DrawingRunPorts{ui, settings, db, log, appState, nodes, progress, measurer, random, lock,
                                         program.folder().visioFiles(), program.folder().temp(),
                                         [this](const std::string& path, RenderedDrawing) {
                                             shownDrawings.push_back(path);
                                         },
                                         [this] {
                                             // The style callback is the hook at which the layout
                                             // begins, so the stop is requested there.
                                             lock.requestStop();
                                             return std::int16_t{4};
                                         },
                                         {}, {}, {}, library})
            .run();
        EXPECT_TRUE(ui.allAnswersUsed());
        // Single page leaves exactly its three questions, and separate pages leaves its one.
        EXPECT_EQ(ui.texts().size(), single ? 3u : 1u) << "no closing message, no question for OTHER";
        EXPECT_FALSE(fs::exists(drawings / "EMPSCHM")) << "no file under the final name";
        EXPECT_FALSE(fs::exists(program.folder().temp()));
        EXPECT_TRUE(shownDrawings.empty());
        EXPECT_FALSE(progress.barsVisible);
        // The lock is released even though the run was stopped.
        EXPECT_FALSE(lock.busy());
    }
}

TEST_F(SchemaDrawingRunTest, TheRunHoldsTheLockWhileItDraws) {
    appState.SinglePageMode = false;
    ui.planAnswer(Answer::No);
    bool heldWhileDrawing = false;
    DrawVisioDiagram(DrawingRunPorts{ui, settings, db, log, appState, nodes, progress, measurer, random, lock,
                                     program.folder().visioFiles(), program.folder().temp(),
                                     [&](const std::string&, RenderedDrawing) { heldWhileDrawing = lock.busy(); },
                                     {}, {}, {}, {}})
        .run();
    EXPECT_TRUE(heldWhileDrawing);
    // After the run the lock is free again.
    EXPECT_FALSE(lock.busy());
}

}  // namespace
