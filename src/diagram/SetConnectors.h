#pragma once
// Sets drawn as connectors: one glued connector per owner and member pair
// whose two records are on the drawing, labelled with the set name and its
// linkage, and the two-colour format of those labels.

#include "diagram/DrawingContext.h"

#include <string>

namespace qm::draw {

class Page;
class Shape;

// One connector per Connection_Details row of the drawing's schema whose
// owner and member both have a shape here. Failing steps are passed over;
// connectors that could not be made go to ctx.connectorFailed.
void ConnectRecordShapes(const DrawingContext& ctx, Page& page);

// Drops, glues, labels and colours one connector on the owner's page. At
// the first failure the connector is removed again; returns the failure's
// description, or "" when the connector was made.
std::string ConnectShapePair(Shape& owner, Shape& member, const std::string& label, RandomSource& random,
                             UiPort& ui);

// The set name (first line) and the linkage text of every connector.
void FormatConnectorTexts(Page& page, UiPort& ui);
void TextFieldAndFormattingDemo(Shape& connector, UiPort& ui);

}  // namespace qm::draw
