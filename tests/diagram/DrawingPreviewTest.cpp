// Previews of a drawing being made: copies saved into the run's folder and
// shown, and what a copy that cannot be saved leaves.

#include "diagram/DrawingPreview.h"
#include "diagram/RecordShapes.h"

#include "DrawingRunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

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

TEST_F(DrawingPreviewTest, TheFinishedPagesPreviewAndTheDrawingHoldTheSame) {
    addRecord("EMPSCHM", "EMPLOYEE");
    DrawRecordTree(ctx, page, "EMPLOYEE");
    const std::filesystem::path drawing = program.root() / "drawings" / "EMPSCHM" / "EMPSCHM.vsdx";
    preview.ShowPreviewAndSave(page, drawing);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::filesystem::path(shown[0]).parent_path(), folder);
    EXPECT_THAT(drawnText(drawing), ::testing::HasSubstr("EMPLOYEE"));
    EXPECT_EQ(drawnText(shown[0]), drawnText(drawing));
    EXPECT_LT(std::filesystem::file_size(drawing), std::filesystem::file_size(shown[0]));  // the drawing is packed

    // A drawing that cannot be saved: the preview came first, as at every point.
    std::filesystem::create_directories(program.root() / "blocked" / "EMPSCHM.vsdx" / "inside");
    EXPECT_THROW(preview.ShowPreviewAndSave(page, program.root() / "blocked" / "EMPSCHM.vsdx"), std::exception);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(DrawingPreviewTest, ACopyThatCannotBeSavedIsNotShown) {
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the folder should be";
    EXPECT_TRUE(preview.ShowDrawingPreview(page).empty());
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace qm::draw
