#include "draw/layout/LayoutStyle.h"

#include "draw/model/Page.h"

#include <array>
#include <exception>

namespace qm::draw {

namespace {

constexpr int kPlaceStyle = 8, kRouteStyle = 9, kPlaceDepth = 10, kLineAppearance = 29, kGrid = 1;

// Runs one step; a step that fails is passed over.
template <typename Step>
void skipOnError(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

void layOutFitAndCentre(Page& page, const LayoutWatch& watch) {
    skipOnError([&] { page.layout(watch); });
    skipOnError([&] { page.resizeToFitContents(); });
    skipOnError([&] { page.centerDrawing(); });
}

void setPageLayoutCell(Page& page, std::int16_t cell, std::int16_t value) {
    skipOnError([&] { page.pageSheet().cellSRC(1, 24, cell).setResultIU(value); });
}

void applyLayoutStyle(Page& page, std::int16_t style, const std::function<void()>& yield, const LayoutWatch& watch) {
    setLayoutStyleCells(page, style, yield);
    layOutFitAndCentre(page, watch);
}

void setLayoutStyleCells(Page& page, std::int16_t style, const std::function<void()>& yield) {
    if (style == 0) {
        // The default style writes two cells in page units; the others keep the template's values.
        skipOnError([&] { page.pageSheet().cellSRC(1, 24, kPlaceStyle).setResult(1, kUnitPageUnits); });
        skipOnError([&] { page.pageSheet().cellSRC(1, 24, kRouteStyle).setResult(5, kUnitPageUnits); });
        return;
    }
    // Placement, depth, routing, and line appearance (the grid for style 7); zeros for unknown styles.
    std::array<std::int16_t, 4> values{};
    switch (style) {
    case 1: values = {3, 2, 2, 2}; break;
    case 2: values = {3, 3, 1, 1}; break;
    case 3: values = {3, 3, 22, 2}; break;
    case 4: values = {1, 1, 3, 1}; break;
    case 5: values = {2, 1, 1, 2}; break;
    case 6: values = {6, 2, 21, 2}; break;
    case 7: values = {6, 2, 0, 1}; break;
    default: break;
    }
    setPageLayoutCell(page, kPlaceStyle, values[0]);
    setPageLayoutCell(page, kPlaceDepth, values[1]);
    if (yield) skipOnError(yield);
    setPageLayoutCell(page, kRouteStyle, values[2]);
    setPageLayoutCell(page, style == 7 ? kGrid : kLineAppearance, values[3]);
}

}  // namespace qm::draw
