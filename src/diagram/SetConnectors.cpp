/*
 * Draws each owner-member set from Connection_Details as a connector glued between two record
 * shapes already on the page, found through the run's drawing state. ConnectRecordShapes reads the
 * rows and calls ConnectShapePair, which removes a connector it could not finish. Once the
 * connectors exist, FormatConnectorTexts formats every connector label in two parts.
 */
#include "diagram/SetConnectors.h"

#include "core/Database.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Characters.h"
#include "draw/model/Document.h"
#include "draw/model/Master.h"
#include "diagram/RandomColors.h"
#include "diagram/RecordShapeText.h"
#include "diagram/RecordShapes.h"
#include "draw/model/TextCodec.h"

#include <exception>

namespace qm::draw {

namespace {

// Compared exactly with each shape's master name to find the connectors to format.
constexpr const char* kConnectorMaster = "Dynamic connector";

// Characters, not bytes, before a byte offset of UTF-8 text.
int charactersBefore(const std::string& text, std::size_t bytes) {
    // Counts code points in the leading bytes: for "Aé" and a byte offset of 3 it gives 2.
    return static_cast<int>(toCodePoints(std::string_view(text).substr(0, bytes)).size());
}

}  // namespace

void ConnectRecordShapes(const DrawingContext& ctx, Page& page) {
    ctx.setStatus("Connecting shapes..");
    ctx.yieldNow();
    db::Result rows;
    try {
        // Rows are ordered by owner, member and rowid, so connectors are dropped in a fixed order;
        // a failing query adds no connectors.
        rows = ctx.db.query(
            "SELECT * FROM Connection_Details WHERE schemaname = ? ORDER BY Recordname ASC, next_step ASC, rowid",
            {ctx.drawingSchema});
    } catch (...) {
        return;
    }
    for (const auto& row : rows) {
        try {
            Shape* owner = ctx.state.shapeOf(page, row.textOr("Recordname", ""));
            // A set whose owner or member was not drawn on this page is passed over.
            if (!owner) continue;
            ctx.yieldNow();
            Shape* member = ctx.state.shapeOf(page, row.textOr("next_step", ""));
            if (!member) continue;
            // Member options with an empty first field (an index set's) begin
            // with a line break: that empty line would leave a gap under the name.
            std::string options = trimBlanks(row.textOr("connection", ""));
            if (options.starts_with("\r\n")) options.erase(0, 2);
            // For set "S1" and linkage "KEY1\r\nKEY2" the label becomes "S1\r\nKEY1\r\nKEY2": the
            // set name on the first line, the linkage below.
            const std::string label = trimBlanks(row.textOr("set", "")) + "\r\n" + options;
            const std::string failure = ConnectShapePair(*owner, *member, label, ctx.random, ctx.ui);
            // Failures go to the callback only when one is set; otherwise they are dropped.
            if (!failure.empty() && ctx.connectorFailed) ctx.connectorFailed(failure);
        } catch (...) {
        }
    }
}

std::string ConnectShapePair(Shape& owner, Shape& member, const std::string& label, RandomSource& random,
                             UiPort& ui) {
    // The connector goes on the owner's page.
    Page* page = owner.containingPage();
    Shape* connector = nullptr;
    try {
        // Dropped at a fixed place; the gluing below moves its ends onto the two shapes.
        connector = DropMasterShape(*page, "Dynamic Connector", kFlowchartStencil, 0.5, 0.5, ui);
        if (!connector) throw std::runtime_error("Stencil not found: " + std::string(kFlowchartStencil));
        // One end is glued to the owner and the other to the member.
        connector->cellSRC(1, 4, 0).glueTo(owner.cellSRC(1, 1, 0));
        connector->cellSRC(1, 4, 2).glueTo(member.cellSRC(1, 1, 0));
        // A blank label falls back to the two shapes' names joined by a hyphen.
        connector->setText(trimBlanks(label).empty() ? owner.name() + "-" + member.name() : label);
        connector->cell("Char.Size").setFormula("=6 pt.");
        connector->cell("LineColor").setFormulaU(RandomDarkColor(random));
        // Sent to the back so the line runs under the record shapes.
        connector->sendToBack();
        return {};
    } catch (const std::exception& e) {
        // A connector that is not glued at both ends would lie loose on the page.
        if (connector) page->remove(*connector);
        // The exception's text becomes the failure handed back to ConnectRecordShapes.
        return e.what();
    }
}

void FormatConnectorTexts(Page& page, UiPort& ui) {
    // Page items are numbered from 1.
    for (int i = 1; i <= page.count(); ++i) {
        Shape& shape = page.item(i);
        if (shape.master() && shape.master()->name() == kConnectorMaster) TextFieldAndFormattingDemo(shape, ui);
    }
}

void TextFieldAndFormattingDemo(Shape& connector, UiPort& ui) {
    try {
        Characters chars = connector.characters();
        // Two character ranges: the first from 0 to just past the first line's end, the second
        // from there to the trimmed length. For "SET\r\nKEY" the break is at 3, so the first range
        // is 0 to 4 and the second 4 to 8; text with no break leaves the first range empty and
        // formats all of it as the second.
        chars.setBegin(0);
        const std::string text = chars.text();
        const std::string trimmed = trimBlanks(text);
        const int trimmedLength = charactersBefore(trimmed, trimmed.size());
        const auto crlf = text.find("\r\n");
        const int firstLine = crlf == std::string::npos ? 0 : charactersBefore(text, crlf) + 1;
        chars.setEnd(firstLine);
        chars.setCharProps(kCharColor, 2);
        // Style 1 is the bold bit, as styleOf in the drawing reader reads it.
        chars.setCharProps(kCharStyle, 1);
        chars.setCharProps(kCharSize, 6);
        chars.setBegin(chars.end());
        chars.setEnd(trimmedLength);
        chars.setCharProps(kCharColor, 4);
        chars.setCharProps(kCharSize, 6);
        // The linkage part is set in Times New Roman, found by name in the document's font table.
        chars.setCharProps(kCharFont, chars.document().font("Times New Roman").id);
    } catch (const std::exception& e) {
        // Any failure goes to ReportTextFailure; the connector keeps whatever formatting was
        // applied before it.
        ReportTextFailure(connector, e.what(), ui);
    }
}

}  // namespace qm::draw
