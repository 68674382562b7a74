// The record and schema pop-up windows: made on first touch, kept by Hide,
// ended by unloading.

#include "browse/widgets/PopupWindows.h"

#include <gtest/gtest.h>

#include <QMdiArea>

using namespace qm::browse;

namespace {

// The pop-ups are made lazily: asking for frmToolTip creates it, even when the only call is Hide.
TEST(PopupWindowsTest, AreMadeOnFirstTouchKeptByHideAndEmptyAfterAnUnload) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    PopupWindows popups(area);
    EXPECT_FALSE(popups.isToolTipLoaded());

    popups.frmToolTip().Hide();  // touching only to hide makes it, hidden
    ASSERT_TRUE(popups.isToolTipLoaded());
    EXPECT_FALSE(popups.frmToolTip().isVisible());
    EXPECT_EQ(popups.frmToolTip().size(), QSize(207, 129));

    popups.frmToolTip().label("lblRecordname")->setText("EMPLOYEE");
    // The place in twips comes back unchanged. On screen, 1500,3000 twips land at 100,200 in the
    // viewport, which is 15 twips per pixel.
    popups.frmToolTip().moveTwips(1500, 3000);
    popups.frmToolTip().Show();
    EXPECT_TRUE(popups.frmToolTip().isVisible());
    EXPECT_EQ(popups.frmToolTip().placeTwips(), QPoint(1500, 3000));
    EXPECT_EQ(area.viewport()->mapFrom(&area, popups.frmToolTip().pos()), QPoint(100, 200));
    // The pop-up sits in the area without becoming an MDI sub-window.
    EXPECT_TRUE(area.subWindowList().isEmpty());
    popups.frmToolTip().Hide();
    // Hide followed by Show keeps the same window, so its label text survives.
    popups.frmToolTip().Show();
    EXPECT_EQ(popups.frmToolTip().label("lblRecordname")->text(), "EMPLOYEE");

    // Unloading ends the window; touching it again makes a fresh one whose labels are empty.
    popups.unloadToolTip();
    EXPECT_FALSE(popups.isToolTipLoaded());
    EXPECT_TRUE(popups.frmToolTip().label("lblRecordname")->text().isEmpty());
    popups.unloadToolTip2();  // never made: nothing to end
}

TEST(PopupWindowsTest, EachPopupHasItsOwnLabels) {
    QMdiArea area;
    PopupWindows popups(area);
    for (const char* name : {"lblRecordname", "lbltableid", "lbldn", "lblreclen", "lblrecmode", "lblreckey", "lblDN2",
                             "lblareaname"})
        EXPECT_NE(popups.frmToolTip().label(name), nullptr) << name;
    for (const char* name : {"lblRecordname", "lblschemaVersion", "lblSchemaRelease", "lblschemadate"})
        EXPECT_NE(popups.frmToolTip2().label(name), nullptr) << name;
    // label returns null for a name that this pop-up lacks.
    EXPECT_EQ(popups.frmToolTip2().label("lbltableid"), nullptr);
    EXPECT_EQ(popups.frmToolTip2().objectName(), "frmToolTip2");
}

}  // namespace
