// The drawing viewer window, offscreen, with a scripted file dialog.

#include "browse/drawing/ViewVisioFile.h"
#include "draw/render/LaidOutDrawing.h"
#include "draw/render/DrawingView.h"

#include "SampleDrawingFile.h"
#include "BrowseWindowFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <fstream>
#include <vector>

using namespace qm;
using namespace qm::browse;
using ::testing::ElementsAre;

namespace {

// Each test starts with the viewer loaded into the fixture's area. The file dialog is scripted: it
// returns chosen, and the folder each dialog starts in is recorded.
class ViewVisioFileTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    std::string chosen;                      // what the file dialog gives
    std::vector<std::string> dialogFolders;  // where each dialog started
    // The drawings folder under the program root is given as the dialog's default start, which
    // OpenFileStartsInTheDrawingFolder relies on.
    ViewVisioFile* viewer = new ViewVisioFile(lookContext, {ui, settings, program.root() / "visio files",
                                                            [this](const std::string& startFolder) {
                                                                dialogFolders.push_back(startFolder);
                                                                return chosen;
                                                            },
                                                            {}});
    // The sample is written into the drawings folder, so that folder exists before any dialog
    // opens.
    std::filesystem::path sample = test::writeSampleDrawing(program.root() / "visio files" / "EMPSCHM" / "EMPSCHM.vsdx");

    ViewVisioFileTest() { viewer->Form_Load(*area); }
};

TEST_F(ViewVisioFileTest, LoadsHiddenAtTheTopLeftWithATitleBarAndAnEmptyView) {
    QMdiSubWindow* frame = viewer->frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // The view starts at 75% zoom with no drawing loaded.
    EXPECT_DOUBLE_EQ(viewer->DrawingControl2().zoom(), 0.75);
    EXPECT_FALSE(viewer->DrawingControl2().hasDrawing());

    // Showing brings the frame up and makes it the area's active sub-window.
    viewer->showInFront();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(area->activeSubWindow(), frame);
}

// Where the frame's title bar has its close box, as the style draws it.
QRect closeBoxOf(QMdiSubWindow& frame) {
    // Rebuilds the title bar's style option from the frame's own flags and state. The bar is taken
    // as the strip above the content widget, so its height is the widget's top edge.
    QStyleOptionTitleBar bar;
    bar.initFrom(&frame);
    bar.titleBarFlags = frame.windowFlags();
    bar.titleBarState = frame.windowState();
    bar.subControls = QStyle::SC_All;
    bar.rect = QRect(0, 0, frame.width(), frame.widget()->geometry().top());
    return frame.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, &frame);
}

TEST_F(ViewVisioFileTest, TheCloseBoxIsDrawnAndAClickOnItClosesTheWindow) {
    viewer->showInFront();
    QPointer<QMdiSubWindow> frame = viewer->frame();
    QPointer<ViewVisioFile> shown = viewer;
    QApplication::processEvents();
    const QRect box = closeBoxOf(*frame);
    // An empty rectangle would mean the style puts no close box on a bar with these flags.
    ASSERT_FALSE(box.isEmpty());
    ASSERT_LT(box.bottom(), frame->widget()->geometry().top());  // in the title bar

    // Something is drawn there: the box is not the bare title bar.
    const QImage title = frame->grab(box).toImage();
    // Counts the pixels that differ from the top-left one; more than four means something is drawn
    // in the box rather than plain bar colour.
    int unlike = 0;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x) unlike += title.pixel(x, y) != title.pixel(0, 0);
    EXPECT_GT(unlike, 4);

    QTest::mouseMove(frame, box.center());  // the box lights up under the pointer
    QTest::mouseClick(frame, Qt::LeftButton, {}, box.center());
    // The close only queues the deletion; flushing DeferredDelete events lets both QPointers see
    // the frame and the viewer destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(shown.isNull());
}

TEST_F(ViewVisioFileTest, CtrlF4InTheDrawingClosesTheWindow) {
    viewer->showInFront();
    QPointer<QMdiSubWindow> frame = viewer->frame();
    // The key click has to reach the drawing view itself; processEvents lets the focus change take
    // effect first.
    viewer->DrawingControl2().setFocus();
    QApplication::processEvents();
    QTest::keyClick(&viewer->DrawingControl2(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

TEST_F(ViewVisioFileTest, ARunsPreviewsBringTheWindowUpAndARunThatSavesNothingTakesItDown) {
    const draw::LaidOutDrawing drawing = draw::readLaidOutDrawing(sample.string());
    viewer->showPreview("preview-1.vsdx", drawing);
    EXPECT_TRUE(viewer->frame()->isVisible());
    EXPECT_EQ(area->activeSubWindow(), viewer->frame());
    // No src was set during the run, so ending the previews hides the window again.
    viewer->endPreviews(draw::readLaidOutDrawing);  // nothing saved: nothing to show
    EXPECT_FALSE(viewer->frame()->isVisible());

    // A run that saves its drawing leaves it shown.
    viewer->showPreview("preview-2.vsdx", drawing);
    // Setting src during the run counts as saving a drawing, so ending the previews keeps the
    // window up and src unchanged.
    viewer->setSrc(sample.string());
    viewer->endPreviews(draw::readLaidOutDrawing);
    EXPECT_TRUE(viewer->frame()->isVisible());
    EXPECT_EQ(viewer->src(), sample.string());

    // A window the user had up stays up.
    viewer->setSrc("");
    // The frame is still visible from the step before, so the run ends without hiding it even
    // though src is empty.
    viewer->showPreview("preview-3.vsdx", drawing);
    viewer->endPreviews(draw::readLaidOutDrawing);
    EXPECT_TRUE(viewer->frame()->isVisible());
}

TEST_F(ViewVisioFileTest, OpenFileAcceptsDrawingsAndRefusesEverythingElse) {
    const std::filesystem::path folder = sample.parent_path();
    const std::filesystem::path upper = folder / "COPY.VsD";  // any letter case, either extension
    std::filesystem::copy_file(sample, upper);
    const std::filesystem::path damaged = folder / "damaged.vsdx";
    std::ofstream(damaged) << "not a drawing";
    std::ofstream(folder / "stencil.vss") << "x";

    struct Case {
        std::string name;
        std::string message;  // "" for none
        bool shows;           // the view shows a drawing afterwards
        std::string src;      // the drawing shown afterwards
    };
    const std::string refused = "Request denied. Must be a VISIO (.VSD or .VSDX) file.";
    // The cases run in sequence on one viewer, so each expected src is what the earlier cases
    // left. Refused, empty or missing choices keep the sample, the upper-case copy replaces it,
    // and the damaged file then leaves the copy shown.
    const std::vector<Case> cases = {
        {sample.string(), "", true, sample.string()},
        {"", "Request denied. File not selected", true, sample.string()},
        {(folder / "stencil.vss").string(), refused, true, sample.string()},
        {(folder / "EMPSCHM").string(), refused, true, sample.string()},
        {"vsd", refused, true, sample.string()},
        {(folder / "gone.vsdx").string(), "", true, sample.string()},  // no such file: the view stays
        {upper.string(), "", true, upper.string()},
        // A file that cannot be read is told; the drawing shown stays.
        {damaged.string(), "The drawing file could not be read: " + damaged.string(), true, upper.string()},
    };
    for (const Case& c : cases) {
        chosen = c.name;
        const std::size_t before = ui.boxes().size();
        viewer->BrisleButton4_Click();
        // Only a box raised during this click counts as its message; "" means none.
        const std::string message = ui.boxes().size() > before ? ui.boxes().back().text : "";
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_EQ(viewer->DrawingControl2().hasDrawing(), c.shows) << c.name;
        EXPECT_EQ(viewer->src(), c.src) << c.name;
    }
}

TEST_F(ViewVisioFileTest, OpenFileStartsInTheDrawingFolder) {
    const std::filesystem::path defaultFolder = program.root() / "visio files";
    const std::filesystem::path set = program.root() / "drawings";
    std::filesystem::create_directories(set);

    // Four clicks, each recording where its dialog starts: the default drawings folder, then the
    // folder set in settings with its trailing slash kept, then the default again once the set
    // folder is gone, and finally an empty start once the default folder is also removed.
    viewer->BrisleButton4_Click();  // no folder set: where the runs then save
    settings.savevisiolocation(set.string() + "/");
    viewer->BrisleButton4_Click();
    std::filesystem::remove(set);  // a folder set but gone
    viewer->BrisleButton4_Click();
    std::filesystem::remove_all(defaultFolder);  // nowhere to go: the dialog decides
    viewer->BrisleButton4_Click();
    EXPECT_THAT(dialogFolders, ElementsAre(defaultFolder.string(), set.string() + "/", defaultFolder.string(), ""));
}

TEST_F(ViewVisioFileTest, ScreenshotOfADrawingShown) {
    viewer->showInFront();
    // setSrc reports whether the drawing could be shown, so the screenshot is only taken of a
    // loaded drawing.
    ASSERT_TRUE(viewer->setSrc(sample.string()));
    EXPECT_TRUE(screenshot(*viewer->frame(), "viewer-window"));
}

}  // namespace
