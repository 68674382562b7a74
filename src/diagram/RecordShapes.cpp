/*
 * Draws record shapes from Record_Details rows. DrawRecordTree prepares one statement and recurses
 * through drawTree, which draws a shape with drawShapeOf and walks the members in next_step.
 * DrawRecordShape draws one record and does not walk. ctx.state carries the drawn and walked sets,
 * the shape map and the current colour across one drawing. Each step after the drop runs through
 * attempt, so one failing cell leaves the others set.
 */
#include "diagram/RecordShapes.h"

#include "core/NextStepList.h"
#include "core/Database.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Document.h"
#include "draw/model/FormulaText.h"
#include "diagram/RandomColors.h"
#include "diagram/RecordShapeText.h"
#include "draw/model/StencilLookup.h"

#include <array>
#include <charconv>
#include <utility>

namespace qm::draw {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 4> kStepShapes{{
    {"PROCESS", "Process"},
    {"DECISION", "Decision"},
    {"END", "Terminator"},
    {"ANNOTATION", "ANNOTATION"},
}};

// Only the first matching row by rowid is used, so duplicate record rows still give one shape.
constexpr const char* kRecordQuery =
    "SELECT * FROM Record_Details WHERE recordtype = 'Record' AND schemaname = ? AND Recordname = ? "
    "ORDER BY rowid LIMIT 1";

// A failing step after the drop is passed over; the shape keeps what it has.
template <typename Step>
void attempt(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

std::string fieldOrBlank(const db::Row& row, std::string_view column) {
    try {
        return row.textOr(column, " ");
    } catch (...) {
        return " ";
    }
}

// The whole text as a number, or nothing.
std::optional<double> numberOf(const std::string& text) {
    // Example: " 12.5 " gives 12.5, while "12 h" and "" give nothing.
    const std::string t = trimBlanks(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// The record's shape, with its card, name, colour, link, comment and duration.
void drawShapeOf(const DrawingContext& ctx, Page& page, const db::Row& row) {
    const std::string stored = row.textOr("Recordname", "");
    const std::string trimmed = trimBlanks(stored);
    // A blank record name draws nothing and marks nothing as drawn.
    if (trimmed.empty()) return;

    ctx.random.seedFromClock();
    const double x = ctx.random.next() * 10;
    const double y = ctx.random.next() * 10;
    Shape* shape = DropMasterShape(page, MasterForStepType("Process"), kFlowchartStencil, x, y, ctx.ui);
    if (!shape) return;

    // The shape map is keyed by the name as stored, while the drawn set holds the trimmed name.
    attempt([&] { ctx.state.addShape(stored, shape->id()); });
    attempt([&] {
        const RecordShapeFields fields{stored,
                                       fieldOrBlank(row, "tableid"),
                                       fieldOrBlank(row, "rectype"),
                                       fieldOrBlank(row, "reclen"),
                                       fieldOrBlank(row, "Recmode"),
                                       fieldOrBlank(row, "reckey"),
                                       fieldOrBlank(row, "dn"),
                                       fieldOrBlank(row, "areaname")};
        FormatRecordShapeText(*shape, fields, ctx.ui);
    });
    attempt([&] { shape->setName(trimmed); });
    attempt([&] { ctx.state.drawn.record(trimmed); });
    attempt([&] {
        // The fill is set only when diagramcolor is exactly "True" and a colour has been drawn.
        if (ctx.settings.getdiagramcolor() == "True" && !ctx.state.shapeColour.empty())
            shape->cellSRC(1, 3, 0).setFormulaU(ctx.state.shapeColour);
    });
    attempt([&] { shape->cell("Char.Size").setFormula("=6 pt."); });
    attempt([&] { shape->cell("Height").setFormula("Guard(TextHeight(TheText, Width))"); });
    attempt([&] { shape->cell("width").setFormula("Guard(TextWidth(TheText))"); });
    attempt([&] {
        const std::string address = row.textOr("Hyperlink", "");
        if (address.empty()) return;
        Hyperlink& link = shape->addHyperlink();
        link.address = address;
        const std::string description = row.textOr("Hyperlinkname", "");
        if (!description.empty()) link.description = description;
    });
    ctx.yieldNow();
    attempt([&] { shape->cellSRC(1, 17, 16).setFormulaU(QuoteFormulaString(row.textOr("comments", ""))); });
    attempt([&] {
        if (!shape->cellExists("Prop.Duration")) return;
        if (const auto value = numberOf(row.textOr("duration", "")))
            shape->cell("Prop.Duration").setResult(*value, kUnitNumber);
    });
    attempt([&] {
        if (shape->cellExists("Prop.Resources"))
            shape->cell("Prop.Resources").setFormulaU(QuoteFormulaString(ctx.state.shapeColour));
    });
}

// Members of a record are walked once per drawing: shared members and
// cycles would otherwise be walked again and again while drawing nothing new.
// The record's row serves both its shape and its walk, read with a statement
// prepared once per tree: on a schema of thousands of records the preparing
// cost more than the reading.
void drawTree(const DrawingContext& ctx, Page& page, db::Statement& rowOf, const std::string& recordName) {
    // The colour changes before the drawn check, so it changes even for a record that is skipped.
    if (!ctx.singlePageMode) ctx.state.shapeColour = RandomLightColor(ctx.random);
    const bool toDraw = !ctx.state.drawn.contains(recordName);
    // A record that is drawn but not yet walked is still walked, so a shape from DrawRecordShape
    // gets its members later.
    if (!toDraw && ctx.state.walked.contains(trimBlanks(recordName))) return;
    ctx.yieldNow();
    const db::Result rows = rowOf.query({ctx.currentSchemaName, recordName});
    ctx.yieldNow();
    if (toDraw && !rows.empty()) drawShapeOf(ctx, page, rows.front());
    // Marking a record walked before recursing ends cycles: for A → B → A, the inner A is already
    // drawn and walked and returns at once.
    if (!ctx.state.walked.insert(trimBlanks(recordName)).second) return;
    if (rows.empty() || rows.front().isNull("next_step")) return;
    std::string list = rows.front().text("next_step");
    // Recursion goes one level per member, so the stack depth follows the longest member chain.
    for (const auto& member : SplitNextStep(list, ctx.yield)) {
        ctx.yieldNow();
        drawTree(ctx, page, rowOf, member);
    }
}

}  // namespace

Shape* DropMasterShape(Page& page, std::string_view master, std::string_view stencil, double x, double y,
                       UiPort& ui) {
    Document* doc = OpenStencil(page.document().application().documents(), stencil, ui);
    if (!doc) return nullptr;
    return &page.drop(doc->master(master), x, y);
}

std::string MasterForStepType(std::string_view stepType) {
    // The match ignores ASCII case: "process" gives "Process", and an unknown type gives "".
    const std::string wanted = toUpperAscii(stepType);
    for (const auto& [type, master] : kStepShapes)
        if (wanted == type) return master;
    return {};
}

void DrawRecordTree(const DrawingContext& ctx, Page& page, const std::string& recordName) {
    // The statement is prepared once here and reused by every recursive call of the walk.
    db::Statement rowOf(ctx.db, kRecordQuery);
    drawTree(ctx, page, rowOf, recordName);
}

void DrawRecordShape(const DrawingContext& ctx, Page& page, const std::string& schemaName,
                     const std::string& recordName) {
    // The record's members are not walked and it is not marked walked, so a later DrawRecordTree
    // of the same name still walks them.
    if (ctx.state.drawn.contains(recordName)) return;
    ctx.yieldNow();
    const db::Result rows = ctx.db.query(kRecordQuery, {schemaName, recordName});
    if (rows.empty()) return;
    ctx.yieldNow();
    drawShapeOf(ctx, page, rows.front());
}

}  // namespace qm::draw
