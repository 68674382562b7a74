/*
 * Implements the sheet's cell store and the Cell handle that reads and writes through it. Plain
 * cells sit in a vector kept sorted by NoCaseLess, so define and find binary-search it, and find
 * asks the findSpecial hook before that. Reads go through valueOf, which prefers computedValue,
 * then returns a stored value or evaluates the parsed formula with this sheet as context, with the
 * nesting depth bounded. Writes go through writeFormula or writeValue, and both call cellChanged
 * so that generation advances. Cell keeps only the sheet and a name, and converts units in result
 * and setResult.
 */
#include "draw/model/Sheet.h"

#include "core/TextUtil.h"
#include "draw/model/DrawError.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>

namespace qm::draw {

// Only ASCII 'A' to 'Z' are folded, so "PinX" and "pinx" are each not less than the other and
// count as one name; all other bytes compare as plain chars.
bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

// The parsed form comes from the whole text, but the stored text drops leading blanks and one '='.
// For example, "  =Width*2" is stored as "Width*2".
CellData CellData::ofFormula(std::string_view text) {
    CellData d;
    d.parsed = parseFormula(text);
    std::string_view body = text;
    while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
    if (!body.empty() && body.front() == '=') body.remove_prefix(1);
    d.formula = std::string(body);
    return d;
}

// Cells with formulas compare by formula text alone. A formula cell never matches a value cell,
// because their formula strings differ. Value cells compare kind, number, text and rgb.
bool CellData::sameAs(const CellData& other) const {
    if (formula != other.formula) return false;
    if (!formula.empty()) return true;
    return value.kind == other.value.kind && value.number == other.value.number &&
           value.text == other.value.text && value.rgb == other.value.rgb;
}

namespace {

// One entry of the section, row and cell number table that nameAt searches.
struct SrcName { int section, row, column; const char* name; };

// The object-section cells the drawing addresses by number.
constexpr SrcName kObjectCells[] = {
    {1, 1, 0, "PinX"}, {1, 1, 1, "PinY"}, {1, 1, 2, "Width"}, {1, 1, 3, "Height"},
    {1, 1, 4, "LocPinX"}, {1, 1, 5, "LocPinY"}, {1, 1, 6, "Angle"}, {1, 1, 7, "FlipX"}, {1, 1, 8, "FlipY"},
    {1, 2, 0, "LineWeight"}, {1, 2, 1, "LineColor"}, {1, 2, 2, "LinePattern"},
    {1, 3, 0, "FillForegnd"}, {1, 3, 1, "FillBkgnd"}, {1, 3, 2, "FillPattern"},
    {1, 4, 0, "BeginX"}, {1, 4, 1, "BeginY"}, {1, 4, 2, "EndX"}, {1, 4, 3, "EndY"},
    {1, 5, 4, "EventDrop"},
    {1, 6, 0, "LayerMember"},
    {1, 10, 0, "PageWidth"}, {1, 10, 1, "PageHeight"},
    {1, 17, 16, "Comment"},
    {1, 22, 4, "IsTextEditTarget"},
    {1, 24, 8, "PlaceStyle"}, {1, 24, 9, "RouteStyle"}, {1, 24, 10, "PlaceDepth"},
    {1, 24, 29, "LineAdjustFrom"},
};

}  // namespace

// The table is searched first, so (1,1,2) gives "Width" and (1,24,8) gives "PlaceStyle". Only
// section 1, row 24 cells 0 to 39 that are not in the table fall through, and (1,24,5) gives
// "PageLayout.5".
std::string Sheet::nameAt(int section, int row, int column) const {
    for (const auto& c : kObjectCells)
        if (c.section == section && c.row == row && c.column == column) return c.name;
    // Further page-layout cells are kept under their numbers.
    if (section == 1 && row == 24 && column >= 0 && column < 40) return "PageLayout." + std::to_string(column);
    // An empty name means unknown, and cellSRC turns it into a #REF! error.
    return {};
}

// This is what glueEnd reaches unless a subclass overrides it.
void Sheet::refuseGlue() { throw DrawError("Inappropriate target object for this action."); }

namespace {
// This returns the first cell whose name is not less than name, ignoring case. The comparator
// takes (element, value), which is the order std::lower_bound passes them.
template <typename Cells>
auto lowerBound(Cells& cells, std::string_view name) {
    return std::lower_bound(cells.begin(), cells.end(), name,
                            [](const auto& cell, std::string_view n) { return NoCaseLess()(cell.first, n); });
}
}  // namespace

// On a case-insensitive match, only the data is replaced, so the stored spelling of the name
// stays. Otherwise the cell is inserted where the order holds. A vector insert can move elements,
// so pointers from earlier find or data calls may no longer be valid.
void Sheet::define(std::string name, CellData data) {
    auto it = lowerBound(cells_, name);
    if (it != cells_.end() && !NoCaseLess()(name, it->first)) it->second = std::move(data);
    else cells_.emplace(it, std::move(name), std::move(data));
}

// A cell from findSpecial is used ahead of a plain cell with the same name.
CellData* Sheet::find(std::string_view name) {
    if (CellData* special = findSpecial(name)) return special;
    auto it = lowerBound(cells_, name);
    return it == cells_.end() || NoCaseLess()(name, it->first) ? nullptr : &it->second;
}

// This goes through the non-const find, because findSpecial is a non-const virtual.
bool Sheet::cellExists(std::string_view name) const {
    return const_cast<Sheet*>(this)->find(name) != nullptr;
}

// Existence is checked only here. The handle keeps the name, not a pointer, so each later use
// looks the cell up again.
Cell Sheet::cell(std::string_view name) {
    if (!find(name)) throw DrawError("#REF! Unexpected end of file. No such cell: " + std::string(name));
    return Cell(*this, std::string(name));
}

Cell Sheet::cellSRC(int section, int row, int column) {
    std::string name = nameAt(section, row, column);
    if (name.empty() || !find(name))
        throw DrawError("#REF! No such cell at section " + std::to_string(section) + ", row " +
                        std::to_string(row) + ", cell " + std::to_string(column));
    return Cell(*this, std::move(name));
}

CellData& Sheet::data(std::string_view name) {
    CellData* d = find(name);
    if (!d) throw DrawError("#REF! No such cell: " + std::string(name));
    return *d;
}

// The order is computed value, then stored value, then formula. The depth counter belongs to this
// sheet. A cycle through this sheet's own cells keeps nesting until the depth passes 64, and that
// innermost call returns the error.
FormulaValue Sheet::valueOf(std::string_view name) {
    if (auto computed = computedValue(name)) return *computed;
    CellData* d = find(name);
    if (!d) return FormulaValue::error("#REF! " + std::string(name));
    if (!d->parsed) return d->value;
    // A formula that reaches itself again gives an error instead of recursing.
    if (evaluationDepth_ > 64) return FormulaValue::error("#REF! circular reference");
    ++evaluationDepth_;
    FormulaValue v = evaluateFormula(*d->parsed, *this);
    --evaluationDepth_;
    return v;
}

// The whole CellData is replaced, so any stored value is dropped along with the old formula.
void Sheet::writeFormula(std::string_view name, std::string_view text) {
    CellData& d = data(name);
    d = CellData::ofFormula(text);
    cellChanged(name);
}

// The formula and its parsed form are cleared, so valueOf returns the new value directly.
void Sheet::writeValue(std::string_view name, FormulaValue value) {
    CellData& d = data(name);
    d.formula.clear();
    d.parsed.reset();
    d.value = std::move(value);
    cellChanged(name);
}

// A name with '!' is accepted only after "ThePage" in any case. For example, "ThePage!PageWidth"
// reads PageWidth from pageSheet(), and any other prefix gives #REF!.
FormulaValue Sheet::referencedValue(std::string_view name) {
    auto bang = name.find('!');
    if (bang == std::string_view::npos) return valueOf(name);
    if (!equalsNoCase(name.substr(0, bang), "ThePage")) return FormulaValue::error("#REF! " + std::string(name));
    Sheet* page = pageSheet();
    if (!page) return FormulaValue::error("#REF! no page");
    return page->valueOf(name.substr(bang + 1));
}

// ---- Cell handle ----

std::string Cell::formula() const {
    // A formula cell returns its text. A value cell gets its text rebuilt: text in quotes with
    // inner quotes doubled, TRUE or FALSE, RGB(r,g,b) from bits 16-23, 8-15 and 0-7 (0xFF8000
    // gives RGB(255,128,0)), or the shortest round-trip number, such as "0.5".
    const CellData& d = sheet_->data(name_);
    if (!d.formula.empty()) return d.formula;
    const FormulaValue& v = d.value;
    switch (v.kind) {
    case FormulaValue::Kind::Text: {
        std::string quoted = "\"";
        for (char c : v.text) quoted += (c == '"') ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    }
    case FormulaValue::Kind::Boolean: return v.number != 0 ? "TRUE" : "FALSE";
    case FormulaValue::Kind::Colour: {
        return "RGB(" + std::to_string((v.rgb >> 16) & 255) + "," + std::to_string((v.rgb >> 8) & 255) + "," +
               std::to_string(v.rgb & 255) + ")";
    }
    default: {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v.number);
        return std::string(buf, r.ptr);
    }
    }
}

void Cell::setFormula(std::string_view text) { sheet_->writeFormula(name_, text); }

FormulaValue Cell::value() const { return sheet_->valueOf(name_); }

namespace {
// Units per inch, since numbers are stored in inches: 1 inch is 72 points or 2.54 centimetres. An
// unknown code throws.
double unitScale(int unitCode) {
    switch (unitCode) {
    case kUnitNumber:
    case kUnitPageUnits:
    case kUnitDrawingUnits:
    case kUnitInches: return 1.0;
    case kUnitPoints: return 72.0;
    case kUnitFeet: return 1.0 / 12;
    case kUnitCentimeters: return 2.54;
    case kUnitMillimeters: return 25.4;
    default: throw DrawError("Invalid units argument: " + std::to_string(unitCode));
    }
}
}  // namespace

// The scale is checked before the cell is evaluated, so a bad unit code throws first. For example,
// a Width of 2 read in centimetres gives 5.08. A colour returns rgb unscaled, and an error value
// throws with its text.
double Cell::result(int unitCode) const {
    double scale = unitScale(unitCode);
    FormulaValue v = value();
    if (v.isError()) throw DrawError(v.text);
    if (v.kind == FormulaValue::Kind::Text) throw DrawError("#VALUE! Cell holds text: " + name_);
    if (v.kind == FormulaValue::Kind::Colour) return v.rgb;
    return v.number * scale;
}

double Cell::resultIU() const { return result(kUnitInches); }

// This divides by the scale, so 144 written in points stores 2. It goes through writeValue, which
// removes any formula in the cell.
void Cell::setResult(double value, int unitCode) {
    double scale = unitScale(unitCode);
    if (!std::isfinite(value)) throw DrawError("#NUM! Invalid result value");
    sheet_->writeValue(name_, FormulaValue::ofNumber(value / scale));
}

void Cell::setResultIU(double value) { setResult(value, kUnitInches); }

// A cell is guarded only if it holds a parsed formula that isGuarded accepts.
bool Cell::guarded() const {
    const CellData& d = sheet_->data(name_);
    return d.parsed && isGuarded(*d.parsed);
}

// This forwards to the virtual glueEnd of the handle's sheet, and the base Sheet version always
// throws.
void Cell::glueTo(const Cell& target) const { sheet_->glueEnd(name_, target.sheet(), target.name()); }

}  // namespace qm::draw
