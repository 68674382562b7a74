/*
 * Sorts a page's shapes into page-anchored ones and the rest, and measures or moves them. A shape
 * is anchored when either pin is guarded or its PinX or PinY formula refers to the page.
 * contentBox skips anchored shapes and gathers 2-D boxes, connector path points and label boxes.
 * The title-band functions look only at anchored 2-D shapes whose Width and Height do not refer to
 * the page. moveContent shifts pins, free plain connector ends and stored bends, and leaves
 * anchored shapes where they are.
 */
#include "draw/layout/LayoutShapes.h"

#include "draw/model/Page.h"

#include <cctype>
#include <string>
#include <utility>

namespace qm::draw {

namespace {

bool mentionsPage(Shape& shape, const char* cell) {
    if (!shape.cellExists(cell)) return false;
    std::string formula = shape.data(cell).formula;
    // Lowercasing makes the match case-blind, so "ThePage!" counts as well.
    for (char& c : formula) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return formula.find("thepage!") != std::string::npos;
}

// One guarded pin cell is enough.
bool pinGuarded(Shape& shape) { return shape.cell("PinX").guarded() || shape.cell("PinY").guarded(); }

// Page-anchored shapes whose size is their own, not the page's.
template <typename Visit>
void forEachTitleShape(Page& page, Visit visit) {
    for (const auto& s : page.shapes())
        if (!s->isOneD() && isPageAnchored(*s) && !mentionsPage(*s, "Width") && !mentionsPage(*s, "Height"))
            visit(*s);
}

// The label box a connector shows: its text block, placed by the text pin
// in the connector's own coordinates.
bool labelBox(Shape& connector, Box& box) {
    // Without text or either text-size cell there is no label, and contentBox leaves it out.
    if (connector.text().empty() || !connector.cellExists("TxtWidth") || !connector.cellExists("TxtHeight"))
        return false;
    double width = connector.valueOf("TxtWidth").number, height = connector.valueOf("TxtHeight").number;
    // PinX less LocPinX is where the connector's local x starts on the page; adding TxtPinX less
    // TxtLocPinX gives the text block's left. With 3, 1, 0.5 and 0.25 the left edge is 2.25.
    double left = connector.valueOf("PinX").number - connector.valueOf("LocPinX").number +
                  connector.valueOf("TxtPinX").number - connector.valueOf("TxtLocPinX").number;
    double bottom = connector.valueOf("PinY").number - connector.valueOf("LocPinY").number +
                    connector.valueOf("TxtPinY").number - connector.valueOf("TxtLocPinY").number;
    box = Box{left, bottom, left + width, bottom + height};
    return true;
}

}  // namespace

Box boxOf(Shape& shape) {
    if (shape.isOneD()) {
        // The box starts as the begin point and include takes in the end, whichever way the
        // connector runs.
        Box b{shape.valueOf("BeginX").number, shape.valueOf("BeginY").number, shape.valueOf("BeginX").number,
              shape.valueOf("BeginY").number};
        b.include(Point{shape.valueOf("EndX").number, shape.valueOf("EndY").number});
        return b;
    }
    double left = shape.left(), bottom = shape.bottom();
    Box b{left, bottom, left, bottom};
    b.include(Point{left + shape.valueOf("Width").number, bottom + shape.valueOf("Height").number});
    return b;
}

void placeCentreAt(Shape& shape, Point centre) {
    // PinX is centre.x - Width/2 + LocPinX. With centre 5, Width 2 and LocPinX 0.5, PinX is 4.5,
    // so the left edge lies at 4 and the middle at 5.
    shape.writeValue("PinX", FormulaValue::ofNumber(centre.x - shape.valueOf("Width").number / 2 +
                                                    shape.valueOf("LocPinX").number));
    shape.writeValue("PinY", FormulaValue::ofNumber(centre.y - shape.valueOf("Height").number / 2 +
                                                    shape.valueOf("LocPinY").number));
}

bool isPageAnchored(Shape& shape) {
    // 1-D shapes are never anchored, so connectors are always measured and moved.
    if (shape.isOneD()) return false;
    return pinGuarded(shape) || mentionsPage(shape, "PinX") || mentionsPage(shape, "PinY");
}

bool takesPartInLayout(Page& page, Shape& shape) {
    return !shape.isOneD() && !isPageAnchored(shape) && !page.onLockedLayer(shape);
}

bool contentBox(Page& page, Box& box) {
    bool any = false;
    // The first box replaces whatever `box` held, and later ones widen it; `any` tells which case
    // applies.
    auto take = [&](const Box& b) {
        if (any) box.include(b);
        else box = b;
        any = true;
    };
    for (const auto& s : page.shapes()) {
        if (isPageAnchored(*s)) continue;
        if (!s->isOneD()) {
            take(boxOf(*s));
            continue;
        }
        for (Point p : page.connectorPath(*s)) take(Box{p.x, p.y, p.x, p.y});
        Box label;
        if (labelBox(*s, label)) take(label);
    }
    return any;
}

double titleBandHeight(Page& page) {
    double pageHeight = page.pageSheet().valueOf("PageHeight").number;
    double band = 0;
    // Band depth is PageHeight less the shape's bottom: on an 11-inch page, a bottom at 10.2 gives
    // 0.8.
    forEachTitleShape(page, [&](Shape& s) { band = std::max(band, pageHeight - boxOf(s).bottom); });
    return band;
}

double titleBandRight(Page& page) {
    double right = 0;
    forEachTitleShape(page, [&](Shape& s) { right = std::max(right, boxOf(s).right); });
    return right;
}

void moveContent(Page& page, double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    for (const auto& s : page.shapes()) {
        if (isPageAnchored(*s)) continue;
        if (!s->isOneD()) {
            // A guarded pin is not rewritten.
            if (pinGuarded(*s)) continue;
            s->writeValue("PinX", FormulaValue::ofNumber(s->valueOf("PinX").number + dx));
            s->writeValue("PinY", FormulaValue::ofNumber(s->valueOf("PinY").number + dy));
            continue;
        }
        // Free ends that hold plain values move; glued ends follow their shapes.
        for (bool begin : {true, false}) {
            // A glued end is skipped here, since it follows its shape.
            if (page.connectOf(*s, begin)) continue;
            // An end whose cell holds a parsed formula keeps it; only plain values get the shifted
            // number.
            for (auto [cell, delta] : {std::pair{begin ? "BeginX" : "EndX", dx}, std::pair{begin ? "BeginY" : "EndY", dy}})
                if (!s->data(cell).parsed) s->writeValue(cell, FormulaValue::ofNumber(s->valueOf(cell).number + delta));
        }
        if (const auto* bends = page.routeOf(s->id())) {
            // The stored bends are copied, shifted and written back through setRoute.
            std::vector<Point> moved = *bends;
            for (Point& p : moved) {
                p.x += dx;
                p.y += dy;
            }
            page.setRoute(s->id(), std::move(moved));
        }
    }
}

}  // namespace qm::draw
