// The progress bar's face, read pixel by pixel.

#include "look/chrome/BuiltInPictures.h"
#include "look/chrome/ChromeFonts.h"
#include "look/controls/vbalProgressBar.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

using namespace qm::look;

namespace {

// The bar colour a plain face draws. columns() compares pixels to it exactly, so any shading would
// read as '.'.
const QColor kBar(0, 0, 128);

// A flat, framed bar without pictures: white face, dark blue bar.
void plainFace(vbalProgressBar& bar, QSize size) {
    // Appearance 0 gives the flat face with a one-pixel black frame. With the default border
    // style, the bar therefore fills a width two pixels narrower than the control.
    bar.resize(size);
    bar.setBackColor(Qt::white);
    bar.setAppearance(0);
}

QColor at(const vbalProgressBar& bar, int x, int y) { return bar.face().pixelColor(x, y); }

// Columns (at the middle row) that show the colour, as a string of '#' and '.'.
std::string columns(const vbalProgressBar& bar, const QColor& colour) {
    std::string row;
    // Only the middle row is read, height / 2, so a 17-pixel face is sampled at row 8.
    for (int x = 0; x < bar.face().width(); ++x) row += at(bar, x, bar.face().height() / 2) == colour ? '#' : '.';
    return row;
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    // Paint events are only counted. Returning false lets every paint still reach the control.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

TEST(ProgressBarTest, ANewControlIsEmptyOnButtonFaceWithASunkenBorder) {
    vbalProgressBar bar;
    bar.resize(100, 20);
    bar.show();
    EXPECT_EQ((std::array{bar.Min(), bar.Max(), bar.Value()}), (std::array{0, 100, 0}));
    EXPECT_EQ((std::array{bar.Appearance(), bar.BorderStyle(), bar.BarPictureMode(), bar.TextAlignX()}),
              (std::array{1, 1, 1, 1}));
    EXPECT_FALSE(bar.ShowText());
    EXPECT_EQ(bar.BackColor(), bar.palette().color(QPalette::Button));
    EXPECT_EQ(at(bar, 50, 10).rgb(), bar.BackColor().rgb());
    // The sunken default draws Dark along the top and left and Light along the bottom and right.
    // The corner checks show that the bottom-left and top-right corners both take Dark.
    EXPECT_EQ(at(bar, 50, 0).rgb(), bar.palette().color(QPalette::Dark).rgb()) << "shadow along the top";
    EXPECT_EQ(at(bar, 50, 19).rgb(), bar.palette().color(QPalette::Light).rgb()) << "highlight along the bottom";
    EXPECT_EQ(at(bar, 0, 19).rgb(), bar.palette().color(QPalette::Dark).rgb()) << "bottom-left corner";
    EXPECT_EQ(at(bar, 99, 0).rgb(), bar.palette().color(QPalette::Dark).rgb()) << "top-right corner";
    EXPECT_EQ(at(bar, 99, 19).rgb(), bar.palette().color(QPalette::Light).rgb());

    bar.setBorderStyle(2);  // raised: the other way round
    EXPECT_EQ(at(bar, 0, 19).rgb(), bar.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(at(bar, 0, 0).rgb(), bar.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(at(bar, 99, 0).rgb(), bar.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(bar.Percent(), 0);
}

TEST(ProgressBarTest, HalfABarOf337PixelsEndsAt168) {
    vbalProgressBar bar;
    plainFace(bar, {337, 17});
    bar.setValue(50);
    const std::string row = columns(bar, kBar);
    // Inside the frame 335 columns remain. Half of that is 167.5, and 167 columns are filled, x 1
    // to 167, so the first column past the bar is 168.
    EXPECT_EQ(row, "." + std::string(167, '#') + std::string(169, '.'));
    EXPECT_EQ(at(bar, 0, 8), QColor(Qt::black)) << "flat one-pixel frame";
    EXPECT_EQ(at(bar, 336, 8), QColor(Qt::black));

    // Out-of-range values are stored as given, but Percent clamps to 0..100. So 250 fills all 335
    // inner columns and -3 fills none.
    bar.setValue(250);
    EXPECT_EQ(bar.Value(), 250) << "the value is kept as set";
    EXPECT_EQ(bar.Percent(), 100);
    EXPECT_EQ(columns(bar, kBar), "." + std::string(335, '#') + ".");
    bar.setValue(-3);
    EXPECT_EQ(bar.Percent(), 0);
    EXPECT_EQ(columns(bar, kBar), std::string(337, '.'));

    bar.setMin(100);
    bar.setMax(0);
    bar.setValue(25);
    // With min 100 and max 0, value 25 lies three quarters of the way along. 335 * 0.75 = 251.25
    // fills x 1 to 251, so the first gap after column 0 is at 252.
    EXPECT_EQ(columns(bar, kBar).find('.', 1), 252u) << "a reversed range fills three quarters";
}

TEST(ProgressBarTest, EqualMinAndMaxKeepThePreviousFace) {
    vbalProgressBar bar;
    plainFace(bar, {200, 17});
    bar.setValue(40);
    const QImage before = bar.face();
    // Min and max are now both 0. Percent reads 0, and the text changes below leave the face
    // untouched until the range differs again.
    bar.setMax(0);
    EXPECT_EQ(bar.Max(), 0);
    EXPECT_EQ(bar.Percent(), 0);
    bar.setText("changed");
    bar.setShowText(true);
    EXPECT_EQ(bar.face(), before);
    bar.setMax(100);
    EXPECT_NE(bar.face(), before);
}

TEST(ProgressBarTest, CaptionTakesTheBarsTextColourOverTheBar) {
    vbalProgressBar bar;
    plainFace(bar, {240, 24});
    bar.setFont(verdanaFont(12, true));
    bar.setForeColor(Qt::red);
    bar.setBarForeColor(Qt::yellow);
    bar.setShowText(true);
    // The wide bold caption crosses the end of the bar, so both colours must appear.
    bar.setText("WWWWWWWWWWWWWW");
    bar.setValue(50);
    // 238 inner columns at 50% fill x 1 to 119, so 120 is the first column past the bar. The loops
    // skip the frame.
    const int split = 120;
    int yellowOnBar = 0, redOnBar = 0, redBeyond = 0, yellowBeyond = 0;
    for (int y = 1; y < 23; ++y)
        for (int x = 1; x < 239; ++x) {
            const QColor c = at(bar, x, y);
            const bool onBar = x < split;
            if (c == QColor(Qt::yellow)) (onBar ? yellowOnBar : yellowBeyond)++;
            if (c == QColor(Qt::red)) (onBar ? redOnBar : redBeyond)++;
        }
    EXPECT_GT(yellowOnBar, 20);
    EXPECT_GT(redBeyond, 20);
    EXPECT_EQ(redOnBar, 0);
    EXPECT_EQ(yellowBeyond, 0);
}

TEST(ProgressBarTest, SegmentsShowBlocksWithGapsInTheBackColour) {
    vbalProgressBar bar;
    plainFace(bar, {100, 17});
    bar.setBorderStyle(0);
    bar.setSegments(true);
    bar.setValue(37);
    // With no border the bar starts at column 0. The 37 filled columns hold three 8-pixel blocks
    // with 2-pixel gaps, ending at 27. A fourth block, 30 to 37, would pass the fill, so it is not
    // drawn.
    EXPECT_EQ(columns(bar, kBar).substr(0, 40), "########..########..########............");
}

TEST(ProgressBarTest, ASquareControlGrowsUpward) {
    vbalProgressBar bar;
    plainFace(bar, {20, 20});
    bar.setValue(50);
    std::string column;
    for (int y = 0; y < 20; ++y) column += at(bar, 10, y) == kBar ? '#' : '.';
    // A square control fills from the bottom. Of the 18 rows inside the frame, half, 9 rows, are
    // filled: rows 10 to 18.
    EXPECT_EQ(column, std::string(10, '.') + std::string(9, '#') + ".");
}

TEST(ProgressBarTest, AStretchedBarPictureIsUncoveredAsTheBarGrows) {
    vbalProgressBar bar;
    plainFace(bar, {200, 28});
    bar.setBarPictureMode(0);
    const QPixmap picture = builtInBarPicture();
    bar.setBarPicture(picture);
    bar.setValue(50);

    // The reference stretches the same picture over the whole 200 by 28 control. The filled half
    // must match it pixel for pixel, so the picture stays in place and is uncovered rather than
    // squeezed into the bar.
    QImage whole(200, 28, QImage::Format_RGB32);
    QPainter painter(&whole);
    painter.drawPixmap(QRect(0, 0, 200, 28), picture);
    painter.end();
    for (int x = 1; x < 100; x += 7)
        for (int y = 1; y < 27; y += 5) EXPECT_EQ(at(bar, x, y), whole.pixelColor(x, y)) << x << "," << y;
    EXPECT_EQ(at(bar, 150, 14), QColor(Qt::white));
}

TEST(ProgressBarTest, CaptionAlignsToTheBottomRight) {
    vbalProgressBar bar;
    plainFace(bar, {200, 40});
    bar.setShowText(true);
    bar.setText("X");
    bar.setTextAlignX(2);
    bar.setTextAlignY(2);
    // At value 0 there is no bar, so the only non-white pixels inside the frame belong to the
    // caption. Its top-left corner must lie in the bottom-right part.
    int left = 200, top = 40;
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 199; ++x)
            if (at(bar, x, y) != QColor(Qt::white)) left = std::min(left, x), top = std::min(top, y);
    EXPECT_GT(left, 170);
    EXPECT_GT(top, 20);
}

TEST(ProgressBarTest, SettingAPropertyRepaintsAtOnce) {
    vbalProgressBar bar;
    plainFace(bar, {120, 17});
    bar.show();
    // Flushes the paint caused by showing before the counter is installed, so only paints caused
    // by the setters are counted.
    QApplication::processEvents();
    PaintCounter counter;
    bar.installEventFilter(&counter);
    bar.setValue(30);
    EXPECT_EQ(counter.paints, 1) << "painted before the next step, without the event loop";
    bar.setText("step");
    EXPECT_EQ(counter.paints, 2);
    bar.setTag("17");
    EXPECT_EQ(bar.Tag(), "17");
}

TEST(ProgressBarTest, BufferIsKeptWhenSmallerAndMadeAnewWhenLarger) {
    vbalProgressBar bar;
    bar.resize(300, 20);
    bar.show();  // a hidden control hears of its new size when it is shown
    EXPECT_EQ(bar.bufferSize(), QSize(300, 20));
    bar.resize(200, 10);
    // Shrinking keeps the larger buffer, while the face is cut to the control's new size.
    EXPECT_EQ(bar.bufferSize(), QSize(300, 20));
    EXPECT_EQ(bar.face().size(), QSize(200, 10));
    bar.resize(250, 25);
    // 250 by 25 is taller than the 300 by 20 buffer, so the buffer is made again at exactly the
    // new size, even though it is narrower than before.
    EXPECT_EQ(bar.bufferSize(), QSize(250, 25));
}
