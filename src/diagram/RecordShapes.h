#pragma once
// The record shapes of a drawing: from an entry record, depth first through
// the member lists (next_step), one flowchart shape per record, each carrying
// its attribute card, named after the record, sized to its text, and given
// the record's colour, hyperlink, comment and duration.

#include "diagram/DrawingContext.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm::draw {

class Page;
class Shape;

// Drops the named master of the named stencil at (x, y) inches; null when the
// stencil is not available. A master the stencil lacks fails (DrawError).
Shape* DropMasterShape(Page& page, std::string_view master, std::string_view stencil, double x, double y,
                       UiPort& ui);

// The master that draws a step type ("PROCESS", "DECISION", "END", "ANNOTATION").
std::string MasterForStepType(std::string_view stepType);

// Draws the record and, depth first, every record below it in
// ctx.currentSchemaName. A record already drawn is not drawn again, and the
// members of a record already walked in this drawing are not walked again.
// Failures before a shape exists (database, stencil) end the walk.
void DrawRecordTree(const DrawingContext& ctx, Page& page, const std::string& recordName);

// Draws one record's shape unless a shape of that name is already drawn.
void DrawRecordShape(const DrawingContext& ctx, Page& page, const std::string& schemaName,
                     const std::string& recordName);

}  // namespace qm::draw
