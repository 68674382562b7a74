// The drawing made from a document in memory against the one its saved file
// reads back as: the same page, the same items in the same order, the same
// paths, text and styles.

#include "DrawingDifferences.h"
#include "SampleDrawing.h"
#include "TestFolder.h"

#include "draw/format/DrawingAsSaved.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Document.h"
#include "draw/model/DrawError.h"
#include "draw/model/Page.h"

#include <gtest/gtest.h>

using namespace qm::draw;

namespace {

void expectSameAsReadBack(Document& document, const std::filesystem::path& file) {
    document.saveAs(file);
    const RenderedDrawing read = readDrawingFile(file);
    const RenderedDrawing made = drawingAsSaved(document);
    ASSERT_FALSE(made.pages.empty());
    EXPECT_EQ(test::differences(made, read), "") << file;
}

}  // namespace

TEST(DrawingAsSavedTest, EveryKindOfShapeIsAsTheSavedFileReadsBack) {
    qm::test::TempFolder folder;
    FixedTextMeasurer measurer;
    Application app(measurer);
    Document& doc = test::buildSampleDrawing(app);
    expectSameAsReadBack(doc, folder.path() / "sample.vsdx");
}

TEST(DrawingAsSavedTest, EveryBackgroundIsAsTheSavedFileReadsBack) {
    // Filled and unfilled outlines, lines, ellipses and arcs, or nothing at all.
    qm::test::TempFolder folder;
    FixedTextMeasurer measurer;
    for (const std::string& name : backgroundNames()) {
        SCOPED_TRACE(name);
        Application app(measurer);
        Document& doc = app.documents().add(kFlowchartTemplate);
        Document& backgrounds = app.documents().openEx(kBackgroundsStencil, 6);
        doc.page(1).drop(doc.drop(backgrounds.master(name)), 0, 0);
        expectSameAsReadBack(doc, folder.path() / (name + ".vsdx"));
    }
}

TEST(DrawingAsSavedTest, ShapesDrawnInWaysNotMadeHereAreRefused) {
    // The caller reads the saved file instead.
    const std::pair<const char*, const char*> cases[] = {
        {"Angle", "0.5"}, {"FlipX", "1"}, {"FlipY", "1"}, {"LinePattern", "2"}, {"BeginArrow", "1"},
        {"EndArrow", "13"}, {"FillPattern", "2"},
    };
    FixedTextMeasurer measurer;
    for (const auto& [cell, formula] : cases) {
        SCOPED_TRACE(cell);
        Application app(measurer);
        Document& doc = test::buildSampleDrawing(app);
        EXPECT_NO_THROW(drawingAsSaved(doc));
        doc.page(1).item(1).cell(cell).setFormula(formula);
        EXPECT_THROW(drawingAsSaved(doc), DrawError);
    }
}
