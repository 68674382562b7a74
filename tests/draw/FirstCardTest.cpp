// Where a drawing opens: its card nearest the page's top-left corner, never
// the title block, a set label or an index note.

#include "draw/render/FirstCard.h"

#include <gtest/gtest.h>

using namespace qm::draw;

namespace {

PathItem rectangle(double x, double y, double w, double h, bool filled) {
    using K = PathSegment::Kind;
    PathItem path;
    path.segments = {{K::Move, {}, {}, {x, y}},         {K::Line, {}, {}, {x + w, y}}, {K::Line, {}, {}, {x + w, y + h}},
                     {K::Line, {}, {}, {x, y + h}},     {K::Close, {}, {}, {}}};
    path.fill.visible = filled;
    return path;
}

TextBox text(double x, double y, double w, double h, int paragraphs) {
    TextBox box{x, y, w, h};
    box.paragraphs.resize(static_cast<std::size_t>(paragraphs));
    return box;
}

// A shape as the drawing file gives it: its outline, then its text.
void addShape(RenderedPage& page, double x, double y, double w, double h, bool filled, int paragraphs) {
    page.items.push_back(rectangle(x, y, w, h, filled));
    page.items.push_back(text(x, y, w, h, paragraphs));
}

TEST(FirstCardTest, IsTheCardNearestTheTopLeftCorner) {
    RenderedPage page{"JOB", 205, 66, {}};
    addShape(page, 0.5, 0.2, 3, 0.6, true, 1);       // title block: one line
    addShape(page, 1, 3, 2, 2, false, 3);            // index note: no fill
    page.items.push_back(text(2, 2, 1, 0.4, 4));     // set label: no shape behind it
    addShape(page, 120, 30, 2.03, 1.0, true, 7);     // cards
    addShape(page, 90, 40, 2.03, 1.0, true, 7);
    addShape(page, 150, 10, 2.03, 1.0, true, 7);
    addShape(page, 60.5, 50.25, 2.03, 1.0, false, 7);  // an outline only
    const auto card = firstCard(page);
    ASSERT_TRUE(card.has_value());
    EXPECT_DOUBLE_EQ(card->x, 90);
    EXPECT_DOUBLE_EQ(card->y, 40);
    EXPECT_DOUBLE_EQ(card->width, 2.03);
}

TEST(FirstCardTest, APageWithoutCardsHasNone) {
    RenderedPage page;
    EXPECT_FALSE(firstCard(page).has_value());
    addShape(page, 0.5, 0.2, 3, 0.6, true, 1);
    page.items.push_back(text(2, 2, 1, 0.4, 4));
    EXPECT_FALSE(firstCard(page).has_value());
}

}  // namespace
