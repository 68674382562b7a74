// A whole-schema run hands the windows the drawing it has just saved, made
// from the page in memory, and that drawing is the one the saved file reads
// back as: on a generated 200-record schema shaped like real ones and on a
// dense dictionary's shape, in the default style and in a circular one whose
// lines have rounded corners. Under the sanitizers the schemas have 120
// records (SanitizedBuild.h): every kind of page item is still there.

#include "DenseSchema.h"
#include "DrawingDifferences.h"
#include "GeneratedSchema.h"

#include "DrawingRunFixture.h"
#include "SanitizedBuild.h"

#include "core/AppState.h"
#include "core/RunLock.h"
#include "diagram/HeadlessRunPorts.h"
#include "diagram/SchemaDrawingRun.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/render/QtTextMeasurer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;

namespace {

struct Shown {
    std::string path;
    RenderedDrawing drawing;
    int times = 0;
};

class ShownDrawingTest : public ::testing::Test, public draw::test::DrawingRunFixture {
protected:
    Shown draw(const std::string& schema, std::int16_t style) {
        Shown shown;
        const fs::path file = program.root() / (schema + "-style" + std::to_string(style) + ".vsdx");
        DrawVisioDiagram run({ui, settings, db, log, appState, tree, progress, fonts, random, lock,
                              program.folder().visioFiles(), program.folder().temp(),
                              [&shown](const std::string& path, RenderedDrawing drawing) {
                                  shown.path = path;
                                  shown.drawing = std::move(drawing);
                                  ++shown.times;
                              },
                              [style] { return style; }, {}, {}, {}});
        EXPECT_EQ(run.drawSchemaFile(schema, file, false).failure, "");
        EXPECT_EQ(shown.path, file.string());
        return shown;
    }

    AppState appState;
    RunLock lock;
    NoTreeNodes tree;
    NoDrawingProgress progress;
    QtTextMeasurer fonts;
};

bool hasCurves(const RenderedDrawing& drawing) {
    for (const auto& item : drawing.pages.front().items)
        if (const auto* path = std::get_if<PathItem>(&item))
            for (const auto& s : path->segments)
                if (s.kind == PathSegment::Kind::Cubic) return true;
    return false;
}

TEST_F(ShownDrawingTest, TheRunShowsTheDrawingItSavedAsTheFileReadsBack) {
    constexpr std::size_t records = qm::test::schemaSize(200, 120);
    bench::writeGeneratedSchema(db, "GEN200", records);
    bench::writeDenseSchema(db, "DENSE200", records);
    for (const char* schema : {"GEN200", "DENSE200"})
        for (std::int16_t style : {0, 6}) {
            SCOPED_TRACE(std::string(schema) + " style " + std::to_string(style));
            const Shown shown = draw(schema, style);
            EXPECT_EQ(shown.times, 1);
            ASSERT_EQ(shown.drawing.pages.size(), 1u);
            // Cards, lines, arrowheads, labels, callouts, background and title:
            // more than five items a record.
            EXPECT_GT(shown.drawing.pages.front().items.size(), 5 * records);
            if (style == 6) {
                EXPECT_TRUE(hasCurves(shown.drawing));
            }
            EXPECT_EQ(draw::test::differences(shown.drawing, readDrawingFile(shown.path)), "");
        }
}

}  // namespace
