#pragma once
// Builds drawings the way the drawing runs do, for the engine's tests.

#include "draw/Application.h"
#include "draw/Characters.h"

#include <string>

namespace qm::draw::test {

// The attribute card of a record, written run by run as the record shapes carry it.
void writeRecordCard(Shape& shape, const std::string& recordName, const std::string& areaName);

// Two record shapes with coloured multi-line text, a glued connector, an
// annotation, a background and a title block on a locked layer.
Document& buildSampleDrawing(Application& app);

}  // namespace qm::draw::test
