// A generated 200-record schema shaped like real ones, drawn whole with the
// real fonts and measured from the saved file: the levelled styles keep
// lines off foreign cards, labels on their lines and apart, callouts clear,
// and the default page no more than four times as long as it is wide; the
// ring and circle styles keep lines off foreign cards and apart. The default,
// a radial and a circular drawing are painted for people to look at, and so
// are the default and a circular drawing of a dense dictionary's shape (3.4
// sets a record, four-line set labels, records with up to nine indexes).
// Under the sanitizers both schemas have 120 records (SanitizedBuild.h):
// still owners of about twenty members, several sets between a pair and
// every kind of line, label and callout.

#include "DenseSchema.h"
#include "GeneratedSchema.h"

#include "DrawingRunFixture.h"
#include "SanitizedBuild.h"

#include "core/AppState.h"
#include "core/RunLock.h"
#include "diagram/HeadlessRunPorts.h"
#include "diagram/SchemaDrawingRun.h"
#include "draw/render/DrawingPainter.h"
#include "draw/render/DrawingView.h"
#include "draw/render/QtTextMeasurer.h"
#include "drawcheck/DrawingCheck.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;

namespace {

class GeneratedSchemaDrawingTest : public ::testing::Test, public draw::test::DrawingRunFixture {
protected:
    GeneratedSchemaDrawingTest() { generated = bench::writeGeneratedSchema(db, "GEN200", kRecords); }

    fs::path draw(std::int16_t style, const std::string& schema = "GEN200") {
        const fs::path file = program.root() / (schema + "-style" + std::to_string(style) + ".vsdx");
        DrawVisioDiagram run({ui, settings, db, log, appState, tree, progress, fonts, random, lock,
                              program.folder().visioFiles(), program.folder().temp(), {},
                              [style] { return style; }, {}, {}, {}});
        EXPECT_EQ(run.drawSchemaFile(schema, file, false).failure, "");
        return file;
    }

    void paint(const fs::path& file, const QString& name) {
        DrawingView view;
        ASSERT_TRUE(view.setSrc(QString::fromStdString(file.string())));
        const RenderedPage& page = view.drawing().pages.front();
        // About 25 pixels to the inch: the whole page in one picture.
        const double scale = 25;
        QImage image(static_cast<int>(page.width * scale), static_cast<int>(page.height * scale), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintDrawingPage(painter, page, QRectF(0, 0, image.width(), image.height()));
        painter.end();
        fs::create_directories(QM_SCREENSHOT_DIR);
        EXPECT_TRUE(image.save(QString(QM_SCREENSHOT_DIR) + "/" + name));
    }

    static constexpr std::size_t kRecords = qm::test::schemaSize(200, 120);
    bench::GeneratedSchemaShape generated;
    AppState appState;
    RunLock lock;
    NoTreeNodes tree;
    NoDrawingProgress progress;
    QtTextMeasurer fonts;
};

TEST_F(GeneratedSchemaDrawingTest, LevelledStylesAreReadableAndTheDefaultPageKeepsItsShape) {
    for (std::int16_t style : {0, 4, 5}) {
        SCOPED_TRACE("style " + std::to_string(style));
        const drawcheck::DrawingFigures f = drawcheck::checkDrawing(draw(style));
        EXPECT_EQ(f.cards, static_cast<int>(kRecords));
        EXPECT_EQ(static_cast<std::size_t>(f.callouts), generated.indexes);
        EXPECT_EQ(f.segmentsThroughCards, 0);
        EXPECT_EQ(f.sharedStretches, 0);
        EXPECT_EQ(f.labelLabelOverlaps, 0);
        EXPECT_EQ(f.labelCardOverlaps, 0);
        EXPECT_EQ(f.labelsAway, 0);
        EXPECT_EQ(f.calloutOverlaps, 0);
        // Each callout stands beside its own card.
        EXPECT_EQ(f.leadersThroughCards, 0);
        EXPECT_LT(f.longestLeader, 1.5);
        EXPECT_EQ(f.cardOverlaps, 0);
        EXPECT_EQ(f.unglued, 0);
        EXPECT_EQ(f.arrowsWrong, 0);
        EXPECT_LE(f.longSide(), 4 * f.shortSide());
    }
}

TEST_F(GeneratedSchemaDrawingTest, RingAndCircleStylesKeepLinesOffCardsAndApartAndLabelsOnTheirLines) {
    for (std::int16_t style : {1, 2, 3, 6, 7}) {
        SCOPED_TRACE("style " + std::to_string(style));
        const drawcheck::DrawingFigures f = drawcheck::checkDrawing(draw(style));
        EXPECT_EQ(f.cards, static_cast<int>(kRecords));
        EXPECT_EQ(static_cast<std::size_t>(f.callouts), generated.indexes);
        EXPECT_EQ(f.segmentsThroughCards, 0);
        EXPECT_EQ(f.cardOverlaps, 0);
        EXPECT_EQ(f.calloutOverlaps, 0);
        EXPECT_EQ(f.leadersThroughCards, 0);
        EXPECT_LT(f.longestLeader, 1.5);
        EXPECT_EQ(f.unglued, 0);
        EXPECT_EQ(f.arrowsWrong, 0);
        EXPECT_EQ(f.sharedStretches, 0);
        EXPECT_EQ(f.labelLabelOverlaps, 0);
        EXPECT_EQ(f.labelCardOverlaps, 0);
        EXPECT_EQ(f.labelsAway, 0);
        EXPECT_LE(f.longSide(), 1.5 * f.shortSide());
    }
}

TEST_F(GeneratedSchemaDrawingTest, DefaultRadialAndCircularDrawingsArePainted) {
    paint(draw(0), "generated-200-default.png");
    paint(draw(1), "generated-200-radial.png");
    paint(draw(6), "generated-200-circular.png");
}

TEST_F(GeneratedSchemaDrawingTest, DenseDictionaryDrawingsArePaintedWithEveryCardClear) {
    const auto shape = bench::writeDenseSchema(db, "DENSE200", kRecords);
    for (const auto& [style, name] : {std::pair{0, "dense-200-default.png"}, {6, "dense-200-circular.png"}}) {
        SCOPED_TRACE("style " + std::to_string(style));
        const fs::path file = draw(static_cast<std::int16_t>(style), "DENSE200");
        const drawcheck::DrawingFigures f = drawcheck::checkDrawing(file);
        EXPECT_EQ(f.cards, static_cast<int>(kRecords));
        EXPECT_EQ(static_cast<std::size_t>(f.callouts), shape.indexes);
        EXPECT_EQ(f.cardOverlaps, 0);
        EXPECT_EQ(f.segmentsThroughCards, 0);
        EXPECT_EQ(f.unglued, 0);
        paint(file, name);
    }
}

// The benchmark measures the drawings at any size: a larger dictionary must
// be a larger one, not a smaller one whose record and set names ran out and
// merged (the names' digits once repeated beyond 2,000 records and 10,000 sets).
TEST_F(GeneratedSchemaDrawingTest, DenseDictionaryOfManyRecordsKeepsEveryRecordAndSetApart) {
    constexpr std::size_t kLarge = 3200;
    const auto shape = bench::writeDenseSchema(db, "DENSE3200", kLarge);
    ASSERT_GT(shape.sets, 10000u);
    auto count = [&](const std::string& sql) { return db.query(sql, {std::string("DENSE3200")}).front().text("n"); };
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Recordname) AS n FROM Record_Details WHERE schemaname = ?"), std::to_string(kLarge));
    EXPECT_EQ(count("SELECT COUNT(DISTINCT \"set\") AS n FROM Connection_Details WHERE schemaname = ?"),
              std::to_string(shape.sets));
}

}  // namespace
