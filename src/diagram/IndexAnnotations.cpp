/*
 * Builds index callouts and glues them to their record shapes. AnnotateIndexes reads the
 * Index_Details rows and finds each row's shape through ctx.state. It hands the shape's pin
 * position and AnnotationTextOf's text to AddAnnotationCallout, which drops the callout and has
 * SetAnnotationText format it. ctx.state.annotated spans the whole drawing, and each failure is
 * swallowed where it happens.
 */
#include "diagram/IndexAnnotations.h"

#include "core/Database.h"
#include "core/TextUtil.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Characters.h"
#include "draw/model/Document.h"
#include "diagram/RecordShapes.h"
#include "draw/model/TextCodec.h"

namespace qm::draw {

namespace {

constexpr int kTitleColour = 2, kKeysColour = 13;

// Any failure reading the column yields an empty string, so an unreadable sort key leaves no line.
std::string trimmedOf(const db::Row& row, const std::string& column) {
    try {
        return trimBlanks(row.textOr(column, ""));
    } catch (...) {
        return {};
    }
}

// Colour, 6 pt and Times New Roman over [begin, end); a failure ends it quietly.
void SetRunFont(Characters& chars, int begin, int end, int colour) {
    try {
        chars.setBegin(begin);
        chars.setEnd(end);
        chars.setCharProps(kCharColor, colour);
        chars.setCharProps(kCharSize, 6);
        chars.setCharProps(kCharFont, chars.document().font("Times New Roman").id);
    } catch (...) {
    }
}

}  // namespace

std::string AnnotationTextOf(const db::Row& row, const YieldHook& yield) {
    std::string text = trimmedOf(row, "Recordname");
    // Example: Recordname "IX1", sortkey1 "EMP-ID", sortorder1 "ASC", the other keys blank and
    // sortoption "UNIQUE" give "IX1\r\nEMP-ID ASC\r\nUNIQUE". A blank key drops its order too.
    for (int i = 1; i <= 16; ++i) {
        if (yield) yield();
        const std::string key = trimmedOf(row, "sortkey" + std::to_string(i));
        if (!key.empty()) text += "\r\n" + key + " " + trimmedOf(row, "sortorder" + std::to_string(i));
    }
    const std::string option = trimmedOf(row, "sortoption");
    if (!option.empty()) text += "\r\n" + option;
    return text;
}

void AnnotateIndexes(const DrawingContext& ctx, Page& page) {
    ctx.setStatus("Annotating shapes..");
    ctx.yieldNow();
    db::Result rows;
    try {
        rows = ctx.db.query("SELECT * FROM Index_Details WHERE schemaname = ? ORDER BY rowid", {ctx.drawingSchema});
    } catch (...) {
        return;
    }
    // The status is set before the on-page check, so it also names records that have no shape; a
    // failing row is passed over.
    for (const auto& row : rows) {
        try {
            const std::string record = trimmedOf(row, "next_step");
            Shape* owner = ctx.state.shapeOf(page, record);
            ctx.setStatus("Annotating shape " + record);
            if (!owner) continue;
            ctx.yieldNow();
            const double x = owner->cellSRC(1, 1, 0).resultIU();
            const double y = owner->cellSRC(1, 1, 1).resultIU();
            AddAnnotationCallout(ctx, page, *owner, x, y, AnnotationTextOf(row, ctx.yield));
            ctx.yieldNow();
        } catch (...) {
        }
    }
    ctx.yieldNow();
}

void AddAnnotationCallout(const DrawingContext& ctx, Page& page, Shape& owner, double x, double y,
                          const std::string& text) {
    // The text is recorded before the drop, so a failed drop still stops later callouts with the
    // same text from being tried.
    if (ctx.state.annotated.contains(text)) return;
    ctx.state.annotated.record(text);
    Shape* callout = DropMasterShape(page, "ANNOTATION", kFlowchartStencil, x, y, ctx.ui);
    ctx.yieldNow();
    if (!callout) return;
    callout->cellSRC(1, 1, 2).setResultIU(2);
    callout->cellSRC(1, 1, 3).setResultIU(2);
    SetAnnotationText(*callout, text);
    callout->cellSRC(1, 4, 0).glueTo(owner.cellSRC(1, 1, 0));
}

void SetAnnotationText(Shape& callout, const std::string& text) {
    try {
        callout.setText(text);
        Characters chars = callout.characters();
        chars.setParaProps(kParaHorzAlign, 0);
        const auto crlf = text.find("\r\n");
        // The title range ends one past the first line, counted in code points rather than bytes:
        // "IX1\r\n..." gives [0, 4). With no CR LF, firstLine is 0, so the whole text takes the
        // keys colour.
        const int firstLine = crlf == std::string::npos ? 0 : static_cast<int>(toCodePoints(std::string_view(text).substr(0, crlf)).size()) + 1;
        SetRunFont(chars, 0, firstLine, kTitleColour);
        Characters rest = callout.characters();
        SetRunFont(rest, firstLine, rest.end(), kKeysColour);
        callout.setRowType(5, 0, 150);
        callout.cellSRC(5, 0, 0).setResultIU(1);
        callout.cellSRC(5, 0, 1).setResultIU(0.8);
    } catch (...) {
    }
}

}  // namespace qm::draw
