// The sample schema report drawn whole with the real fonts, read back and
// painted, with a picture written to the build tree to be looked at.

#include "DrawingRunFixture.h"

#include "core/AppState.h"
#include "core/RunLock.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/render/DrawingPainter.h"
#include "core/DrawingPath.h"
#include "draw/render/DrawingView.h"
#include "draw/render/QtTextMeasurer.h"
#include "diagram/SchemaDrawingRun.h"
#include "draw/model/TextCodec.h"
#include "extract/ExtractionProgress.h"
#include "extract/ExtractionRun.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>

using namespace qm;
using namespace qm::draw;
namespace fs = std::filesystem;

namespace {

// The fixture supplies the db, settings, ui, log, random and program members used below; this test
// adds no state of its own.
class SampleSchemaDrawingTest : public ::testing::Test, public draw::test::DrawingRunFixture {};

TEST_F(SampleSchemaDrawingTest, SampleSchemaIsDrawnReadBackAndPainted) {
    extract::NoProgress quiet;
    // The sample report is extracted into the test database first, because the drawing run below
    // reads only the tables this fills; the test stops at once unless the status is Extracted.
    const auto outcome = extract::ExtractSchemaReport(db, fs::path(QM_TEST_DATA) / "../../assets/reportfiles/empschm.text",
                                                      extract::ExtractionOptions::batch(), quiet);
    ASSERT_EQ(outcome.status, extract::ExtractionStatus::Extracted);
    // The first Parents row names the schema, and the fake tree mimics the tree window: the
    // schema's node is keyed with "**0" and each record's node with "**1".
    const std::string schema = db.query("SELECT schemaname FROM Parents ORDER BY rowid").front().text("schemaname");
    draw::test::FakeTreeNodes nodes;
    nodes.add(schema, schema + "**0");
    for (const auto& row : db.query("SELECT Recordname FROM Parents ORDER BY rowid"))
        nodes.add(row.text("Recordname"), schema + "**1");
    const fs::path folder = program.root() / "drawings";
    fs::create_directories(folder);
    // The stored location ends in a slash, and colour drawing is switched on so the painted
    // picture shows the coloured page.
    settings.savevisiolocation(folder.string() + "/");
    settings.savediagramcolor("True");

    AppState appState;
    appState.SinglePageMode = true;
    draw::test::FakeProgress progress;
    QtTextMeasurer fonts;
    // The planned answers are used in order: confirm, draw this schema, and do not watch the
    // drawing grow.
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::No}) ui.planAnswer(a);
    RunLock lock;
    // Style 0 comes from the style callback, and the empty callbacks leave those ports unset.
    DrawVisioDiagram(DrawingRunPorts{ui, settings, db, log, appState, nodes, progress, fonts, random, lock,
                                     program.folder().visioFiles(), program.folder().temp(), {},
                                     [] { return std::int16_t{0}; }, {}, {}, {}})
        .run();

    // In single-page mode the file is named from the schema twice, so the path here is built with
    // the schema as both parts.
    const RenderedDrawing drawing = readDrawingFile(drawingFilePath(folder, schema, schema));
    ASSERT_EQ(drawing.pages.size(), 1u);
    // Every run of every text box is gathered into one string and converted to UTF-8 once, so each
    // record below is searched for over the whole page.
    std::u32string text;
    for (const auto& item : drawing.pages[0].items)
        if (const auto* box = std::get_if<TextBox>(&item))
            for (const auto& p : box->paragraphs)
                for (const auto& r : p.runs) text += r.text;
    // Each row of type Record must appear somewhere on the page, and a miss prints that record's
    // name.
    for (const auto& row : db.query("SELECT Recordname FROM Record_Details WHERE recordtype = 'Record'"))
        EXPECT_NE(toUtf8(text).find(row.text("Recordname")), std::string::npos) << row.text("Recordname");

    DrawingView view;
    ASSERT_TRUE(view.setSrc(QString::fromStdString(drawingFilePath(folder, schema, schema).string())));
    const RenderedPage& page = view.drawing().pages.front();
    // The image has 96 pixels per unit of page size, so a page 11 units wide gives 1056 pixels.
    QImage image(static_cast<int>(page.width * 96), static_cast<int>(page.height * 96), QImage::Format_RGB32);
    QPainter painter(&image);
    paintDrawingPage(painter, page, QRectF(0, 0, image.width(), image.height()));
    // The painter is ended before the save, so the image holds the finished painting.
    painter.end();
    fs::create_directories(QM_SCREENSHOT_DIR);
    // Only the save's success is checked; the picture is left in QM_SCREENSHOT_DIR to be looked
    // at.
    EXPECT_TRUE(image.save(QString(QM_SCREENSHOT_DIR) + "/schema-drawing.png"));
}

}  // namespace
