// Text measurement with the installed Liberation fonts.

#include "draw/render/QtTextMeasurer.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace qm::draw;

namespace {

class QtTextMeasurerTest : public ::testing::Test {
protected:
    // Qt's font metrics need a QGuiApplication, so one is made once for the whole suite if none
    // exists. It is never deleted.
    static void SetUpTestSuite() {
        // QGuiApplication keeps the argc and argv it is given, so they are static to outlive this
        // call.
        static int argc = 1;
        static char name[] = "draw_ui_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
    QtTextMeasurer measurer;
};

TEST_F(QtTextMeasurerTest, WidthsFollowTextSizeAndWeight) {
    FontSpec arial{"Arial", 10, false};
    double wide = measurer.advance(U"WWWW", arial);
    double narrow = measurer.advance(U"iiii", arial);
    EXPECT_GT(wide, narrow);
    // Liberation Sans matches Arial's metrics: "W" is 0.944 em.
    EXPECT_NEAR(measurer.advance(U"W", arial), 9.44, 0.2);
    // Doubling the point size doubles the advance, within 0.2 points. Bold text is wider, and
    // empty text measures 0.
    EXPECT_NEAR(measurer.advance(U"WWWW", FontSpec{"Arial", 20, false}), 2 * wide, 0.2);
    EXPECT_GT(measurer.advance(U"abc", FontSpec{"Arial", 10, true}), measurer.advance(U"abc", arial));
    EXPECT_EQ(measurer.advance(U"", arial), 0);
}

TEST_F(QtTextMeasurerTest, LineSpacingFollowsSizeAndFamily) {
    double ten = measurer.lineSpacing(FontSpec{"Arial", 10, false});
    EXPECT_NEAR(measurer.lineSpacing(FontSpec{"Arial", 20, false}), 2 * ten, 0.1);
    // At 10 points, Arial's line spacing falls between 10 and 13. It scales with size like the
    // advance does.
    EXPECT_GT(ten, 10);
    EXPECT_LT(ten, 13);
    EXPECT_GT(measurer.lineSpacing(FontSpec{"Times New Roman", 10, false}), 10);
}

}  // namespace
