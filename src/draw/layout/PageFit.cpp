/*
 * Sizes the page to its drawing and centres the drawing below the title band. The page width and
 * height are written only when they change by more than rounding. A drawing with no box, or with
 * an edge that is not a finite number, leaves the page as it is.
 */
#include "draw/layout/PageFit.h"

#include "draw/layout/LayoutShapes.h"
#include "draw/model/Page.h"

#include <algorithm>
#include <cmath>

namespace qm::draw {

namespace {

// Moves smaller than this are rounding, not a change.
constexpr double kTolerance = 1e-9;

// Offsets under the tolerance become 0, so a repeat call moves the content by exactly zero.
void moveBy(Page& page, double dx, double dy) {
    if (std::abs(dx) < kTolerance) dx = 0;
    if (std::abs(dy) < kTolerance) dy = 0;
    moveContent(page, dx, dy);
}

void setIfChanged(Sheet& sheet, const char* cell, double value) {
    // Writing only real changes means a second fit leaves the cells alone.
    if (std::abs(sheet.valueOf(cell).number - value) >= kTolerance) sheet.writeValue(cell, FormulaValue::ofNumber(value));
}

// The drawing's box, when there is a drawing and its measures are numbers.
bool drawingBox(Page& page, Box& content) {
    if (!contentBox(page, content)) return false;
    return std::isfinite(content.left) && std::isfinite(content.right) && std::isfinite(content.bottom) &&
           std::isfinite(content.top);
}

}  // namespace

void fitPageToContents(Page& page) {
    Box content;
    if (!drawingBox(page, content)) return;
    double band = titleBandHeight(page);
    // For example, a 3-inch drawing with a title ending at 5 inches gives max(3 + 1, 5 + 0.5) =
    // 5.5.
    double width = std::max(content.width() + 2 * kPageMargin, titleBandRight(page) + kPageMargin);
    double height = content.height() + 2 * kPageMargin + band;
    setIfChanged(page.pageSheet(), "PageWidth", width);
    setIfChanged(page.pageSheet(), "PageHeight", height);
    // Centred across, so that centring afterwards changes nothing.
    moveBy(page, (width - content.width()) / 2 - content.left, kPageMargin - content.bottom);
}

void centreDrawingOnPage(Page& page) {
    Box content;
    if (!drawingBox(page, content)) return;
    Sheet& sheet = page.pageSheet();
    double width = sheet.valueOf("PageWidth").number;
    // The title band is taken off the height, so the drawing centres in the area below it.
    double below = sheet.valueOf("PageHeight").number - titleBandHeight(page);
    Point centre = content.centre();
    moveBy(page, width / 2 - centre.x, below / 2 - centre.y);
}

}  // namespace qm::draw
