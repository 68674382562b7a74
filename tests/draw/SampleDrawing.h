#pragma once
// Builds drawings the way the drawing runs do, for the engine's tests.

#include "draw/model/Application.h"
#include "draw/model/Characters.h"

#include <string>

namespace qm::draw::test {

// The attribute card of a record, written run by run as the record shapes carry it.
void writeRecordCard(Shape& shape, const std::string& recordName, const std::string& areaName);

// A record shape as the drawing runs drop it: its card, and a size that follows the text.
Shape& dropRecord(Page& page, const std::string& name, const std::string& area, double x, double y);
// A connector glued from one shape to another.
Shape& glueConnector(Page& page, Shape& from, Shape& to);

// A background and a title block on the locked layer "Background Design",
// the title block pinned to the top of the page by its formulas.
void dressPage(Page& page, const std::string& title);

// Two record shapes with coloured multi-line text, a glued connector, an
// annotation, a background and a title block on a locked layer.
Document& buildSampleDrawing(Application& app);

}  // namespace qm::draw::test
