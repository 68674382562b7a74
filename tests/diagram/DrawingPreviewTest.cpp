// Previews of a drawing being made: copies saved into the run's folder and
// shown, and what a copy that cannot be saved leaves.

#include "diagram/DrawingPreview.h"
#include "diagram/DrawingSteps.h"
#include "diagram/RecordShapes.h"

#include "DrawingRunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace qm::draw {
namespace {

using ::testing::ElementsAre;
using test::drawnText;

TEST(PreviewFileNameTest, IsARandomNumberUpToTenWithSevenDigits) {
    EXPECT_EQ(previewFileName(0.7055475), "7.055475.vsdx");
    EXPECT_EQ(previewFileName(0.0), "0.vsdx");
    EXPECT_EQ(previewFileName(0.5), "5.vsdx");
    EXPECT_EQ(previewFileName(0.01234567891), "0.1234568.vsdx");
}

class DrawingPreviewTest : public ::testing::Test, public test::DrawingRunFixture {
protected:
    std::vector<std::string> shown;
    std::filesystem::path folder = program.root() / "Temp" / "run-1";
    DrawingPreview preview{folder, random, [this](const std::string& path) { shown.push_back(path); }};
};

TEST_F(DrawingPreviewTest, SavesACopyIntoTheRunsFolderAndShowsIt) {
    doc.saveAs(program.root() / "own.vsdx");
    const std::filesystem::path first = preview.ShowDrawingPreview(page);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.parent_path(), folder);
    EXPECT_GT(std::filesystem::file_size(first), 0u);
    EXPECT_THAT(shown, ElementsAre(first.string()));
    EXPECT_EQ(doc.fullName(), program.root() / "own.vsdx");  // the drawing keeps its own path
}

TEST_F(DrawingPreviewTest, APreviewAndTheDrawingHoldTheSame) {
    addRecord("EMPSCHM", "EMPLOYEE");
    DrawRecordTree(ctx, page, "EMPLOYEE");
    const std::filesystem::path drawing = program.root() / "drawings" / "EMPSCHM" / "EMPSCHM.vsdx";
    const std::filesystem::path copy = preview.ShowDrawingPreview(page);
    saveDrawing(page, drawing);
    EXPECT_THAT(drawnText(drawing), ::testing::HasSubstr("EMPLOYEE"));
    EXPECT_EQ(drawnText(copy), drawnText(drawing));
    // Packed as the drawing is: two previews never take more room than two drawings.
    EXPECT_EQ(std::filesystem::file_size(drawing), std::filesystem::file_size(copy));

    std::filesystem::create_directories(program.root() / "blocked" / "EMPSCHM.vsdx" / "inside");
    EXPECT_THROW(saveDrawing(page, program.root() / "blocked" / "EMPSCHM.vsdx"), std::exception);
}

// A large page takes seconds to write: it and its preview are written aside
// while the caller's yield keeps the windows answering.
TEST_F(DrawingPreviewTest, ALargeDrawingAndItsPreviewAreWrittenAsideWhileTheCallerYields) {
    for (int i = 0; i < 2000; ++i)
        ASSERT_NE(DropMasterShape(page, MasterForStepType("Process"), kFlowchartStencil, i % 50, i / 50, ui), nullptr);
    const std::thread::id caller = std::this_thread::get_id();
    int yields = 0;
    const auto yield = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++yields;
    };
    const std::filesystem::path drawing = program.root() / "EMPSCHM.vsdx";
    saveDrawing(page, drawing, yield);
    EXPECT_GT(yields, 0);
    EXPECT_GT(std::filesystem::file_size(drawing), 0u);

    yields = 0;
    DrawingPreview watched(folder, random, [this](const std::string& path) { shown.push_back(path); }, {}, yield);
    const std::filesystem::path copy = watched.ShowDrawingPreview(page);
    EXPECT_GT(yields, 0);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(std::filesystem::file_size(copy), std::filesystem::file_size(drawing));
}

TEST_F(DrawingPreviewTest, NoCopyIsMadeWhileTheLastIsUnreadAndAtMostTwoFilesEverExist) {
    addRecord("EMPSCHM", "EMPLOYEE");
    DrawRecordTree(ctx, page, "EMPLOYEE");
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{});
    };
    bool unread = false;
    std::vector<std::string> seen;
    std::vector<long> filesWhenShown;
    const auto show = [&](const std::string& path) {
        seen.push_back(path);
        filesWhenShown.push_back(files());
        unread = true;
    };
    {
        DrawingPreview previews(folder, random, show, [&] { return unread; });
        ASSERT_FALSE(previews.ShowDrawingPreview(page).empty());
        // The window has not read it yet: no preview is made.
        EXPECT_TRUE(previews.ShowDrawingPreview(page).empty());
        EXPECT_EQ(seen.size(), 1u);

        // Read each time: every one is made, and the one it replaces goes.
        for (int i = 0; i < 6; ++i) {
            unread = false;
            ASSERT_FALSE(previews.ShowDrawingPreview(page).empty());
            EXPECT_EQ(files(), 1) << "only the one shown is left";
            EXPECT_TRUE(std::filesystem::exists(seen.back()));
        }
    }
    // The next drawing of the run replaces the last one's preview in turn.
    unread = false;
    DrawingPreview next(folder, random, show, [&] { return unread; });
    ASSERT_FALSE(next.ShowDrawingPreview(page).empty());
    EXPECT_EQ(files(), 1);
    EXPECT_EQ(seen.size(), 8u);
    for (long n : filesWhenShown) EXPECT_LE(n, 2) << "the one shown and the one written";
}

TEST_F(DrawingPreviewTest, ACopyThatCannotBeSavedIsNotShown) {
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the folder should be";
    EXPECT_TRUE(preview.ShowDrawingPreview(page).empty());
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace qm::draw
