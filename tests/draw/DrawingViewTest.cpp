// The drawing view, offscreen: written drawings read back and painted (not
// blank, text on separate baselines, arrowheads drawn), Src and zoom, and
// printing to a PDF file.

#include "LayoutFixtures.h"
#include "SampleDrawing.h"
#include "ShellCommand.h"
#include "TestFolder.h"

#include "draw/render/DrawingPainter.h"
#include "draw/render/DrawingView.h"
#include "draw/layout/LayoutStyle.h"
#include "draw/render/QtTextMeasurer.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <gtest/gtest.h>


using namespace qm::draw;
using qm::test::TempFolder;

namespace {

constexpr std::uint32_t kConnectorColour = 0x145A28;  // RGB(20,90,40) of the sample's connector

const TextBox* textBoxHolding(const RenderedPage& page, const std::u32string& text) {
    for (const auto& item : page.items)
        if (const auto* box = std::get_if<TextBox>(&item))
            for (const auto& line : box->lines)
                for (const auto& run : line.runs)
                    if (run.text.find(text) != std::u32string::npos) return box;
    return nullptr;
}

int pixelsNotOf(const QImage& image, QColor background) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != background.rgb()) ++count;
    return count;
}

// The page painted at 96 dots an inch, as the view paints it.
QImage pageImage(const RenderedPage& page) {
    QImage image(static_cast<int>(page.width * 96), static_cast<int>(page.height * 96), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    paintDrawingPage(painter, page, QRectF(0, 0, image.width(), image.height()));
    return image;
}

bool holdsColour(const QImage& image, std::uint32_t rgb) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == rgb) return true;
    return false;
}

class DrawingViewTest : public ::testing::Test {
protected:
    QtTextMeasurer measurer;
    Application app{measurer};
    TempFolder folder;

    // The sample drawing laid out as a drawing run leaves it, saved.
    std::filesystem::path writtenSample() {
        Document& doc = test::buildSampleDrawing(app);
        applyLayoutStyle(doc.page(1), 0);
        auto path = folder / "sample.vsdx";
        doc.saveAs(path);
        return path;
    }
};

TEST_F(DrawingViewTest, WrittenDrawingIsPaintedWithItsLinesAndArrowheads) {
    auto path = writtenSample();
    DrawingView view;
    view.resize(900, 700);
    ASSERT_TRUE(view.setSrc(QString::fromStdString(path.string())));
    ASSERT_EQ(view.drawing().pages.size(), 1u);
    const RenderedPage& page = view.drawing().pages.front();

    // The record card: one line per paragraph, each on a baseline of its own.
    const TextBox* card = textBoxHolding(page, U"EMPLOYEE");
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->lines.size(), 7u);
    for (std::size_t i = 1; i < card->lines.size(); ++i)
        EXPECT_GT(card->lines[i].baseline, card->lines[i - 1].baseline + 0.05) << i;
    EXPECT_EQ(card->lines.front().runs.front().text, U"EMPLOYEE");
    // Centred: the short name starts further right than the long rule below it.
    EXPECT_GT(card->lines[0].runs.front().x, card->lines[1].runs.front().x + 0.5);

    // The connector's arrowhead: a filled outline in the line's colour.
    int heads = 0;
    for (const auto& item : page.items)
        if (const auto* p = std::get_if<PathItem>(&item))
            if (p->fill.visible && p->fill.rgb == kConnectorColour && p->segments.size() >= 3) ++heads;
    EXPECT_EQ(heads, 1);

    // Painted: the page is not blank, the arrowhead's colour is on it, and the
    // card's text makes separate dark bands.
    const QImage image = pageImage(page);
    EXPECT_GT(pixelsNotOf(image, Qt::white), image.width() * image.height() / 20);
    EXPECT_TRUE(holdsColour(image, kConnectorColour));

    // Inside the shape's outline, which the text box shares.
    int left = static_cast<int>((card->x + card->padLeft) * 96), right = static_cast<int>((card->x + card->width - card->padRight) * 96);
    int top = static_cast<int>((card->y + card->padTop) * 96), bottom = static_cast<int>((card->y + card->height - card->padBottom) * 96);
    int bands = 0;
    bool inBand = false;
    for (int y = top; y < bottom && y < image.height(); ++y) {
        bool dark = false;
        for (int x = left; x < right && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 120) dark = true;
        if (dark && !inBand) ++bands;
        inBand = dark;
    }
    EXPECT_GE(bands, 6);

    // Through the view, the whole page in sight: drawn, arrowhead and all.
    view.setZoom(0.6);
    const QImage shown = view.viewport()->grab().toImage();
    EXPECT_GT(pixelsNotOf(shown, shown.pixelColor(0, 0)), shown.width() * shown.height() / 10);
    EXPECT_TRUE(holdsColour(shown, kConnectorColour));
}

TEST_F(DrawingViewTest, EmptyMissingOrForeignSrcShowsNothing) {
    auto foreign = folder.write("notes.vsd", "not a drawing at all");
    DrawingView view;
    view.resize(400, 300);
    for (const QString& src : {QString(), QString("   "), QString::fromStdString((folder / "missing.vsd").string()),
                               QString::fromStdString(foreign.string())}) {
        EXPECT_FALSE(view.setSrc(src)) << src.toStdString();
        EXPECT_EQ(view.src(), src);
        EXPECT_FALSE(view.hasDrawing());
        const QImage shown = view.viewport()->grab().toImage();
        EXPECT_EQ(pixelsNotOf(shown, shown.pixelColor(0, 0)), 0) << src.toStdString();
    }
}

TEST_F(DrawingViewTest, ZoomSetsHowMuchThereIsToScroll) {
    DrawingView view;
    view.resize(400, 300);
    ASSERT_TRUE(view.setSrc(QString::fromStdString(writtenSample().string())));
    view.setZoom(0.75);
    int small = view.verticalScrollBar()->maximum();
    view.setZoom(1.5);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.5);
    EXPECT_GT(view.verticalScrollBar()->maximum(), small + 200);
    view.setZoom(0);  // refused
    EXPECT_DOUBLE_EQ(view.zoom(), 1.5);
    view.setSrc("");
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST_F(DrawingViewTest, PrintsToAPdfFileHoldingTheRecordNames) {
    DrawingView view;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    auto pdf = folder / "printed.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    EXPECT_FALSE(view.print(printer));  // nothing shown

    ASSERT_TRUE(view.setSrc(QString::fromStdString(writtenSample().string())));
    ASSERT_TRUE(view.print(printer));
    std::string text = qm::test::runCommand(std::string(PDFTOTEXT_PATH) + " " + qm::test::quoted(pdf) + " -").output;
    for (const char* name : {"EMPLOYEE", "DEPARTMENT", "EMPDEMO", "EMP-DEPT"}) EXPECT_NE(text.find(name), std::string::npos) << name;

    printer.setOutputFileName(QString::fromStdString((folder / "no-such-folder" / "printed.pdf").string()));
    EXPECT_FALSE(view.print(printer));
}

// Pictures of a laid-out schema in three styles, written to the build tree to be looked at.
TEST_F(DrawingViewTest, ScreenshotsOfThreeStyles) {
    std::filesystem::create_directories(QM_SCREENSHOT_DIR);
    for (auto [style, name] : {std::pair{0, "layout-default"}, std::pair{1, "layout-radial"}, std::pair{6, "layout-circular"}}) {
        Application drawingApp(measurer);
        Page& page = test::buildGraphPage(drawingApp, test::treeGraph());
        applyLayoutStyle(page, static_cast<std::int16_t>(style));
        page.resizeToFitContents();
        page.centerDrawing();
        auto path = folder / (std::string(name) + ".vsdx");
        page.document().saveAs(path);

        DrawingView view;
        ASSERT_TRUE(view.setSrc(QString::fromStdString(path.string())));
        const QImage image = pageImage(view.drawing().pages.front());
        EXPECT_GT(pixelsNotOf(image, Qt::white), 1000) << name;
        EXPECT_TRUE(image.save(QString(QM_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    }
    // The view itself as the viewer window shows a drawing.
    DrawingView view;
    view.resize(800, 600);
    view.setZoom(0.75);
    ASSERT_TRUE(view.setSrc(QString::fromStdString(writtenSample().string())));
    EXPECT_TRUE(view.grab().save(QString(QM_SCREENSHOT_DIR) + "/drawing-view.png"));
}

}  // namespace
