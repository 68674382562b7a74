// The isolation window's drawing: the isolated record (or the whole schema)
// on one page, saved in the schema's folder and shown in the window only.

#include "DrawingRunFixture.h"

#include "core/DrawingPath.h"
#include "core/RunLock.h"
#include "diagram/IsolatedRecordDrawing.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/model/TextCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using draw::test::drawnText;

namespace {

class IsolatedRecordDrawingTest : public ::testing::Test, public draw::test::DrawingRunFixture {
protected:
    IsolatedRecordDrawingTest() {
        // EMPSCHM: DEPT owns EMPLOYEE; OFFICE is an entry record of its own.
        addEntry("EMPSCHM", "DEPT");
        addEntry("EMPSCHM", "OFFICE");
        addRecord("EMPSCHM", "DEPT", "EMPLOYEE");
        addRecord("EMPSCHM", "EMPLOYEE");
        addRecord("EMPSCHM", "OFFICE");
        addSet("EMPSCHM", "DEPT", "EMPLOYEE", "DEPT-EMPLOYEE", "NEXT PRIOR");
        db.execute("INSERT INTO Index_Details (schemaname, Recordname, next_step, sortkey1, sortorder1) "
                   "VALUES ('EMPSCHM', 'EMP-NDX', 'EMPLOYEE', 'EMP-ID', 'ASCENDING')");
        fs::create_directories(drawings);
        settings.savevisiolocation(drawings.string() + "/");
    }

    browse::IsolatedDrawing request(const std::string& record, bool wholeSchema = false) {
        browse::IsolatedDrawing r;
        r.record = record;
        r.schema = "EMPSCHM";
        r.wholeSchema = wholeSchema;
        r.layoutStyle = 4;
        r.branch = &branch;
        r.status = [this](const std::string& t) { statuses.push_back(t); };
        r.statusVisible = [this](bool v) { statusShown = v; };
        r.show = [this](const std::string& path) {
            shown.push_back(path);
            shownExisted.push_back(fs::exists(path));
        };
        return r;
    }

    fs::path draw(const browse::IsolatedDrawing& r, Answer watch = Answer::No) {
        if (lock.busy() == false) ui.planAnswer(watch);
        return IsolatedRecordDrawing({ui, settings, db, log, lock, measurer, random, program.folder().temp(),
                                      [this] { return chosenFolder; }, [] {},
                                      [this](const std::string& path) { watched.push_back(path); }, {}})
            .ProcessSingle(r);
    }

    fs::path drawings = program.root() / "drawings";
    RunLock lock;
    draw::test::FakeTreeNodes branch;
    std::vector<std::string> statuses, shown, watched;
    std::vector<bool> shownExisted;
    bool statusShown = true;
    std::string chosenFolder;
};

TEST_F(IsolatedRecordDrawingTest, ARecordIsDrawnWithEverythingBelowItAndShownInTheWindowOnly) {
    branch.add("DEPT", "EMPSCHM**1");
    branch.add("EMPLOYEE", "EMPSCHM**2");
    const fs::path file = draw(request("DEPT"));

    EXPECT_EQ(file, drawingFilePath(drawings, "EMPSCHM", "DEPT"));
    const std::string text = drawnText(file);
    for (const char* part : {"DEPT", "EMPLOYEE", "DEPT-EMPLOYEE", "EMP-NDX"}) EXPECT_THAT(text, HasSubstr(part));
    EXPECT_THAT(text, Not(HasSubstr("OFFICE")));
    // The only box is the question; no closing message.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, "Hide or Show Visio");
    // The page routines' own texts go to the window's status line too.
    EXPECT_THAT(statuses, ElementsAre("Preparing to Draw, Please Wait..", "Creating Shapes......",
                                      "Now Connecting Shapes..", "Connecting shapes..", "Formating Page DEPT",
                                      "Arranging Shapes..", "Annotating shapes..", "Annotating shape EMPLOYEE",
                                      "Done.."));
    EXPECT_FALSE(statusShown);
    // A preview while drawing, then the saved drawing (no copy of the
    // finished page: the saved drawing takes its place); the preview is gone.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back(), file.string());
    EXPECT_TRUE(shownExisted[0]);
    EXPECT_FALSE(fs::exists(shown[0]));
    EXPECT_FALSE(fs::exists(program.folder().temp()));
    EXPECT_TRUE(watched.empty());  // the user did not ask to watch
}

TEST_F(IsolatedRecordDrawingTest, TheSchemaRootDrawsEveryEntryRecordAndMarksTheirNodes) {
    branch.add("EMPSCHM", "EMPSCHM**0");
    branch.add("DEPT", "EMPSCHM**1");
    branch.add("EMPLOYEE", "EMPSCHM**2");  // OFFICE has no node in the branch
    const fs::path file = draw(request("EMPSCHM", true), Answer::Yes);

    EXPECT_EQ(file, drawingFilePath(drawings, "EMPSCHM", "EMPSCHM"));
    const std::string text = drawnText(file);
    for (const char* part : {"DEPT", "EMPLOYEE", "OFFICE", "DEPT-EMPLOYEE", "EMP-NDX", "EMPSCHM"})
        EXPECT_THAT(text, HasSubstr(part));
    EXPECT_EQ(branch.red, (std::set<std::string>{"DEPT"}));
    EXPECT_EQ(branch.selected, 1);
    // Watching: every preview and the saved drawing also went to the viewer.
    EXPECT_EQ(watched, shown);
}

TEST_F(IsolatedRecordDrawingTest, ASchemaWithoutEntryRecordsEndsWithoutAFile) {
    db.execute("DELETE FROM Parents");
    branch.add("EMPSCHM", "EMPSCHM**0");
    EXPECT_TRUE(draw(request("EMPSCHM", true)).empty());
    EXPECT_FALSE(fs::exists(drawingFilePath(drawings, "EMPSCHM", "EMPSCHM")));
    EXPECT_FALSE(statusShown);
    EXPECT_EQ(ui.boxes().size(), 1u);  // the question only
}

TEST_F(IsolatedRecordDrawingTest, WhatStopsTheDrawingBeforeItStartsIsTold) {
    const auto told = [&](const browse::IsolatedDrawing& r) {
        const std::size_t before = ui.boxes().size();
        EXPECT_TRUE(IsolatedRecordDrawing({ui, settings, db, log, lock, measurer, random, program.folder().temp(),
                                           [this] { return chosenFolder; }, [] {}, {}, {}})
                        .ProcessSingle(r)
                        .empty());
        return ui.boxes().size() == before + 1 ? ui.boxes().back().text : std::string("(nothing told)");
    };
    // Nothing isolated.
    EXPECT_EQ(told(request("DEPT")), "There is no record to draw. Isolate a record in the schema tree first.");
    branch.add("DEPT", "EMPSCHM**1");
    // The schema's folder cannot be made: a file stands in its way.
    std::ofstream(drawings / "EMPSCHM") << "x";
    EXPECT_THAT(told(request("DEPT")), HasSubstr("The drawing folder could not be created: "));
    fs::remove(drawings / "EMPSCHM");
    // Another run holds the lock.
    {
        const RunLock::Hold other(lock, RunLock::Run::ScheduledJob);
        EXPECT_EQ(told(request("DEPT")), "A scheduled run is in progress. Please wait until it has finished.");
    }
    // No drawing folder, and none chosen.
    db.execute("DELETE FROM ApplicationSetting WHERE settingname = 'visiolocation'");
    EXPECT_EQ(told(request("DEPT")), "You must select a location to store visio files.");
    EXPECT_FALSE(fs::exists(drawingFilePath(drawings, "EMPSCHM", "DEPT")));
}

}  // namespace
