// Pictures of the demo windows and of the progress bar's faces, written to
// the build tree to be looked at.

#include "DemoWindows.h"
#include "look/chrome/ChromeFonts.h"
#include "look/controls/vbalProgressBar.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace qm::look;
using namespace qm::look::test;

namespace {

// Creates the output folder each time so a fresh build tree works, then returns the PNG path for
// the name.
QString screenshot(const QString& name) {
    QDir().mkpath(QM_SCREENSHOT_DIR);
    return QString(QM_SCREENSHOT_DIR) + "/" + name + ".png";
}

}  // namespace

// Both windows are loaded into the same bench area, so the main window's picture shows them
// together.
TEST(ScreenshotTest, DemoWindows) {
    LookBench bench;
    SkinnedWindow* large = makeLargeDemo(bench);
    ASSERT_TRUE(large->load(*bench.area));
    SkinnedWindow* small = makeSmallDemo(bench);
    ASSERT_TRUE(small->load(*bench.area));

    const QImage largeShot = large->grab().toImage();
    const QImage smallShot = small->grab().toImage();
    EXPECT_EQ(largeShot.size(), QSize(850, 510));
    EXPECT_EQ(smallShot.size(), QSize(500, 300));
    EXPECT_TRUE(largeShot.save(screenshot("window-850x510")));
    EXPECT_TRUE(smallShot.save(screenshot("window-500x300")));
    EXPECT_TRUE(bench.mainWindow->grab().save(screenshot("main-window")));

    // One picture button held down, the others up.
    QWidget* search = large->findChild<QWidget*>("BrisleButton1");
    // A press with no release leaves the button drawn held down for the grab that follows; the
    // global point comes from mapToGlobal so the event is consistent.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), search->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(search, &down);
    // Grabs the 460 × 80 strip of buttons and doubles it for viewing.
    EXPECT_TRUE(large->grab(QRect(300, 60, 460, 80)).scaled(920, 160).save(screenshot("buttons-one-pressed")));

    small->minimize();
    // Lets the minimise take effect before the main window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(bench.mainWindow->grab().save(screenshot("main-window-minimised")));
}

TEST(ScreenshotTest, ProgressBars) {
    struct Face {
        const char* name;
        QSize size;
        int value;
        bool segments;
        bool design;
    } faces[] = {
        {"progress-empty", {337, 17}, 0, false, true},      {"progress-half", {337, 17}, 50, false, true},
        {"progress-full", {337, 17}, 100, false, true},     {"progress-segmented", {337, 17}, 37, true, false},
        {"progress-vertical", {24, 120}, 65, false, false},
    };
    // Only faces marked design get the font and the caption text; the others keep the bar's
    // defaults.
    for (const Face& f : faces) {
        vbalProgressBar bar;
        bar.resize(f.size);
        if (f.design) {
            applyProgressDesign(bar, verdanaFont(6.75, true));
            bar.setText("Loading......Please wait....");
        }
        bar.setSegments(f.segments);
        bar.setValue(f.value);
        bar.show();
        // face() has to match the widget's size once shown; it is saved at three times its size.
        EXPECT_EQ(bar.face().size(), f.size) << f.name;
        EXPECT_TRUE(bar.face().scaled(f.size * 3).save(screenshot(f.name))) << f.name;
    }
}
