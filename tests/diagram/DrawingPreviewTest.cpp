// Previews of a drawing being made: copies saved into the run's folder and
// shown, and what a copy that cannot be saved leaves.

#include "diagram/DrawingPreview.h"

#include "DrawingRunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace qm::draw {
namespace {

using ::testing::ElementsAre;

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

TEST_F(DrawingPreviewTest, ACopyThatCannotBeSavedIsNotShown) {
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the folder should be";
    EXPECT_TRUE(preview.ShowDrawingPreview(page).empty());
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace qm::draw
