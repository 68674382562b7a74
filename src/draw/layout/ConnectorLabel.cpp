/*
 * Sets a connector's text block so its label fills a box given in page inches, moving the box's
 * centre into the connector's own frame, whose origin is page position PinX minus LocPinX (and
 * likewise for Y).
 */
#include "draw/layout/ConnectorLabel.h"

#include "draw/model/Shape.h"

namespace qm::draw {

void writeLabelBox(Shape& connector, const Box& box) {
    // The connector's own coordinates have their origin at its begin point.
    const Point origin{connector.valueOf("PinX").number - connector.valueOf("LocPinX").number,
                       connector.valueOf("PinY").number - connector.valueOf("LocPinY").number};
    connector.writeValue("TxtWidth", FormulaValue::ofNumber(box.width()));
    connector.writeValue("TxtHeight", FormulaValue::ofNumber(box.height()));
    connector.writeValue("TxtLocPinX", FormulaValue::ofNumber(box.width() / 2));
    connector.writeValue("TxtLocPinY", FormulaValue::ofNumber(box.height() / 2));
    // For example, PinX 5 and LocPinX 2 put the origin at x 3, so a box centred at x 4 gives
    // TxtPinX 1.
    connector.writeValue("TxtPinX", FormulaValue::ofNumber(box.centre().x - origin.x));
    connector.writeValue("TxtPinY", FormulaValue::ofNumber(box.centre().y - origin.y));
}

}  // namespace qm::draw
