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
#include "draw/render/TextBoxLayout.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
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

// A wide page as large schemas give: the title block in its top-left
// corner, the cards far from it.
RenderedDrawing widePage() {
    using K = PathSegment::Kind;
    RenderedPage page{"JOB", 205, 66, {}};
    const auto shape = [&page](double x, double y, double w, double h, int lines) {
        PathItem outline;
        outline.segments = {{K::Move, {}, {}, {x, y}},     {K::Line, {}, {}, {x + w, y}}, {K::Line, {}, {}, {x + w, y + h}},
                            {K::Line, {}, {}, {x, y + h}}, {K::Close, {}, {}, {}}};
        outline.fill.visible = true;
        outline.fill.rgb = 0xEAF1FB;
        page.items.push_back(outline);
        TextBox text{x, y, w, h};
        TextParagraph line;
        line.runs = {{U"CARD", {}}};
        text.paragraphs.assign(static_cast<std::size_t>(lines), line);
        page.items.push_back(text);
    };
    shape(0.5, 0.2, 3, 0.6, 1);  // the title block
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 40; ++column) shape(60 + column * 3.5, 20 + row * 3, 2.03, 1, 7);
    return {{page}};
}

class DrawingViewControlsTest : public ::testing::Test {
protected:
    DrawingView view;

    DrawingViewControlsTest() {
        view.resize(640, 434);
        view.setOpeningZoom(0.75);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        view.showLaidOut("wide.vsdx", layOutDrawing(widePage()));
    }
    void wheel(QPoint at, int turn, Qt::KeyboardModifiers keys) {
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), {}, {0, turn}, Qt::NoButton, keys, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view.viewport(), &event);
    }
    int across() const { return view.horizontalScrollBar()->value(); }
    int down() const { return view.verticalScrollBar()->value(); }
};

TEST_F(DrawingViewControlsTest, ADrawingOpensOnItsFirstCardAtTheOpeningZoom) {
    EXPECT_DOUBLE_EQ(view.zoom(), 0.75);
    // The first card, at 60 x 20 inches, is near the view's top-left corner.
    const QPointF corner = view.pageAt(QPointF(0, 0));
    EXPECT_NEAR(corner.x(), 60, 0.5);
    EXPECT_NEAR(corner.y(), 20, 0.5);

    // Another drawing opens at the opening zoom again, whatever the user did.
    view.setZoom(2);
    view.showLaidOut("wide.vsdx", layOutDrawing(widePage()));
    EXPECT_DOUBLE_EQ(view.zoom(), 0.75);
    EXPECT_NEAR(view.pageAt(QPointF(0, 0)).x(), 60, 0.5);
}

TEST_F(DrawingViewControlsTest, CtrlAndTheWheelZoomAboutThePointerShiftAndTheWheelScrollSideways) {
    const QPoint pointer(200, 150);
    const QPointF under = view.pageAt(pointer);
    wheel(pointer, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.zoom(), 0.75 * 1.25);
    EXPECT_NEAR(view.pageAt(pointer).x(), under.x(), 0.02);
    EXPECT_NEAR(view.pageAt(pointer).y(), under.y(), 0.02);
    wheel(pointer, -240, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.zoom(), 0.75 / 1.25);

    struct Turn {
        Qt::KeyboardModifiers keys;
        int across, down;  // which way the view moves on a turn towards the user
    };
    for (const Turn& t : {Turn{Qt::NoModifier, 0, 1}, Turn{Qt::ShiftModifier, 1, 0}}) {
        const int x = across(), y = down();
        wheel(pointer, -120, t.keys);
        EXPECT_EQ(across() > x, t.across == 1) << t.keys.toInt();
        EXPECT_EQ(down() > y, t.down == 1) << t.keys.toInt();
        EXPECT_EQ(across() == x, t.across == 0) << t.keys.toInt();
        EXPECT_EQ(down() == y, t.down == 0) << t.keys.toInt();
    }
}

TEST_F(DrawingViewControlsTest, CtrlKeysZoomAndShowTheWholePage) {
    view.setFocus();
    const double start = view.zoom();
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.zoom(), start * 1.25);
    QTest::keyClick(&view, Qt::Key_Equal, Qt::ControlModifier);  // + without Shift
    EXPECT_DOUBLE_EQ(view.zoom(), start * 1.25 * 1.25);
    QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.zoom(), start);

    QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
    // The whole 205 x 66 inch page fits: its corners are in sight.
    const QRectF seen(view.pageAt(QPointF(0, 0)), view.pageAt(QPointF(view.viewport()->rect().bottomRight())));
    EXPECT_LE(seen.left(), 0);
    EXPECT_LE(seen.top(), 0);
    EXPECT_GE(seen.right(), 205);
    EXPECT_GE(seen.bottom(), 66);
    EXPECT_LT(seen.width(), 205 * 1.1);  // and fills the view across
}

TEST_F(DrawingViewControlsTest, WholePageFitsPagesOfEveryDenseSchema) {
    // Pages as the densest schemas give, down to ones that need a zoom far
    // below what the wheel reaches on a smaller page.
    for (const QSizeF inches : {QSizeF(531, 988), QSizeF(4000, 300), QSizeF(2500, 2500)}) {
        RenderedDrawing tall = widePage();
        tall.pages.front().width = inches.width();
        tall.pages.front().height = inches.height();
        view.showLaidOut("dense.vsdx", layOutDrawing(std::move(tall)));
        view.showWholePage();
        const QRectF seen(view.pageAt(QPointF(0, 0)), view.pageAt(QPointF(view.viewport()->rect().bottomRight())));
        EXPECT_LE(seen.left(), 0) << inches.width();
        EXPECT_LE(seen.top(), 0) << inches.width();
        EXPECT_GE(seen.right(), inches.width()) << inches.width();
        EXPECT_GE(seen.bottom(), inches.height()) << inches.width();
        // Zooming out stops at the whole page; zooming in again comes back from it.
        const double whole = view.zoom();
        view.zoomOut();
        EXPECT_DOUBLE_EQ(view.zoom(), whole) << inches.width();
        view.zoomIn();
        EXPECT_DOUBLE_EQ(view.zoom(), whole * 1.25) << inches.width();
    }
}

// Pictures of a laid-out schema in three styles, written to the build tree to be looked at.
// A page whose items reach past what their boxes and end points say: text
// running out of its box, a turned box, a curve bulging past its ends, a
// thick line; and a crowd of cards.
RenderedPage reachingPage(const TextMeasurer& measurer) {
    RenderedPage page;
    page.width = 20;
    page.height = 15;
    const auto text = [&](double x, double y, double w, double h, std::u32string words, double turn = 0) {
        TextBox box;
        box.x = x, box.y = y, box.width = w, box.height = h, box.rotateDegrees = turn;
        TextParagraph paragraph;
        paragraph.runs.push_back({std::move(words), TextStyle{"Arial", 14, true}});
        box.paragraphs.push_back(paragraph);
        layoutTextBox(box, measurer);
        page.items.emplace_back(std::move(box));
    };
    const auto path = [&](std::vector<PathSegment> segments, double width) {
        PathItem item;
        item.segments = std::move(segments);
        item.stroke.width = width;
        item.stroke.rgb = 0x3050A0;
        page.items.emplace_back(std::move(item));
    };
    text(1, 1, 0.6, 0.3, U"ELEMENT-SYNONYM-ACTIVITY-OWNER-SET");
    text(6, 4, 3.5, 0.4, U"PROG-ELEMACT NEXT PRIOR", 90);
    path({{PathSegment::Kind::Move, {}, {}, {2, 8}}, {PathSegment::Kind::Cubic, {3, 12.5}, {5, 12.5}, {6, 8}}}, 0.02);
    path({{PathSegment::Kind::Move, {}, {}, {12, 0.5}}, {PathSegment::Kind::Line, {}, {}, {12, 14.5}}}, 0.25);
    for (int i = 0; i < 300; ++i) text(13 + (i % 20) * 0.35, 1 + (i / 20) * 0.9, 0.3, 0.5, U"CARD\nLINE");
    return page;
}

TEST_F(DrawingViewTest, APartOfThePageIsPaintedAsTheWholePagePaintsItAndNothingElse) {
    const RenderedPage page = reachingPage(measurer);
    const QRectF target(0, 0, page.width * 96, page.height * 96);
    const auto image = [&] {
        QImage out(target.size().toSize(), QImage::Format_RGB32);
        out.setDotsPerMeterX(3780);
        out.setDotsPerMeterY(3780);
        out.fill(Qt::gray);
        return out;
    };
    QImage whole = image();
    {
        QPainter painter(&whole);
        paintDrawingPage(painter, page, target);
    }
    // In tiles, each clipped to itself as a view's exposed part is.
    QImage tiled = image();
    {
        QPainter painter(&tiled);
        constexpr int kTile = 137;
        for (int y = 0; y < tiled.height(); y += kTile)
            for (int x = 0; x < tiled.width(); x += kTile) {
                const QRect tile(x, y, kTile, kTile);
                painter.setClipRect(tile);
                paintDrawingPage(painter, page, target, tile);
            }
    }
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) differing += whole.pixel(x, y) != tiled.pixel(x, y);
    EXPECT_EQ(differing, 0);

    // A small part of the crowd is painted alone: the commands recorded for
    // it are a small share of the whole page's.
    const auto recorded = [&](const QRectF& exposed) {
        QPicture picture;
        QPainter painter(&picture);
        paintDrawingPage(painter, page, target, exposed);
        painter.end();
        return picture.size();
    };
    EXPECT_LT(recorded(QRectF(13 * 96, 1 * 96, 96, 96)) * 20, recorded(target));
}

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
    view.setOpeningZoom(0.75);
    ASSERT_TRUE(view.setSrc(QString::fromStdString(writtenSample().string())));
    EXPECT_TRUE(view.grab().save(QString(QM_SCREENSHOT_DIR) + "/drawing-view.png"));
}

}  // namespace
