// The drawing viewer window, offscreen, with a scripted file dialog.

#include "browse/drawing/ViewVisioFile.h"
#include "draw/render/DrawingView.h"

#include "SampleDrawingFile.h"
#include "BrowseWindowFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiSubWindow>

#include <fstream>

using namespace qm;
using namespace qm::browse;
using ::testing::ElementsAre;

namespace {

class ViewVisioFileTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    std::string chosen;  // what the file dialog gives
    ViewVisioFile* viewer = new ViewVisioFile(lookContext, {ui, [this] { return chosen; }});
    std::filesystem::path sample = test::writeSampleDrawing(program.root() / "visio files" / "EMPSCHM" / "EMPSCHM.vsdx");

    ViewVisioFileTest() { viewer->Form_Load(*area); }
};

TEST_F(ViewVisioFileTest, LoadsHiddenAtTheTopLeftWithATitleBarAndAnEmptyView) {
    QMdiSubWindow* frame = viewer->frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowTitleHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_DOUBLE_EQ(viewer->DrawingControl2().zoom(), 0.75);
    EXPECT_FALSE(viewer->DrawingControl2().hasDrawing());

    viewer->showInFront();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(area->activeSubWindow(), frame);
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
    const std::vector<Case> cases = {
        {sample.string(), "", true, sample.string()},
        {"", "Request denied. File not selected", true, sample.string()},
        {(folder / "stencil.vss").string(), refused, true, sample.string()},
        {(folder / "EMPSCHM").string(), refused, true, sample.string()},
        {"vsd", refused, true, sample.string()},
        {(folder / "gone.vsdx").string(), "", true, sample.string()},  // no such file: the view stays
        {upper.string(), "", true, upper.string()},
        {damaged.string(), "The drawing file could not be read: " + damaged.string(), false, damaged.string()},
    };
    for (const Case& c : cases) {
        chosen = c.name;
        const std::size_t before = ui.boxes().size();
        viewer->BrisleButton4_Click();
        const std::string message = ui.boxes().size() > before ? ui.boxes().back().text : "";
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_EQ(viewer->DrawingControl2().hasDrawing(), c.shows) << c.name;
        EXPECT_EQ(viewer->src(), c.src) << c.name;
    }
}

TEST_F(ViewVisioFileTest, ScreenshotOfADrawingShown) {
    viewer->showInFront();
    ASSERT_TRUE(viewer->setSrc(sample.string()));
    EXPECT_TRUE(screenshot(*viewer->frame(), "viewer-window"));
}

}  // namespace
