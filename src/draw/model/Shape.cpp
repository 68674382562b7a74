/*
 * Implements a shape as a cell sheet. The constructor defines the default cells, and attach wires
 * the shape to its document, page and master. Names such as "Char3.Size", "Para.HorzAlign",
 * "Tabs0.1" and "Prop.X" reach text rows, tab rows and custom properties held outside the plain
 * cells. The box and the text measurements are cached against the shape's own generation and its
 * page sheet's generation, so a change to either is recomputed on the next read. Glued ends of 1-D
 * shapes and leaders are never stored: each read works them out from the page's glue records.
 */
#include "draw/model/Shape.h"

#include "core/TextUtil.h"
#include "draw/model/Application.h"
#include "draw/model/Characters.h"
#include "draw/model/Document.h"
#include "draw/model/DrawError.h"
#include "draw/model/Page.h"
#include "draw/model/TextCodec.h"

#include <cctype>

namespace qm::draw {

namespace {

// Four points in inches (about 0.0556), used for all four text margins.
constexpr double kDefaultMargin = 4.0 / 72;

// Case-insensitive; a text shorter than the prefix never matches.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// Splits "Char.Size" or "Char3.Size" into row 0 or 3 and the column "Size".
bool splitRowName(std::string_view name, std::string_view section, int& row, std::string_view& column) {
    // Digits after the section name give the row, and none gives row 0. For example, "Char3.Size"
    // leaves rest "3.Size", so row is 3 and column is "Size".
    if (!startsWithNoCase(name, section)) return false;
    std::string_view rest = name.substr(section.size());
    row = 0;
    std::size_t i = 0;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) row = row * 10 + (rest[i++] - '0');
    // A dot must follow the digits at once, so "Char3Size" and "Character.Size" are both rejected.
    if (i >= rest.size() || rest[i] != '.') return false;
    column = rest.substr(i + 1);
    return true;
}

}  // namespace

Shape::Shape() {
    defineNumber("PinX", 0);
    defineNumber("PinY", 0);
    defineNumber("Width", 1);
    defineNumber("Height", 1);
    // LocPin is a formula, so the local pin follows the size: a Width of 2 gives LocPinX 1.
    defineFormula("LocPinX", "Width*0.5");
    defineFormula("LocPinY", "Height*0.5");
    defineNumber("Angle", 0);
    defineNumber("FlipX", 0);
    defineNumber("FlipY", 0);
    defineNumber("LineWeight", 0.01);
    defineNumber("LineColor", 0);
    defineNumber("LinePattern", 1);
    defineNumber("BeginArrow", 0);
    defineNumber("EndArrow", 0);
    defineNumber("FillForegnd", 1);
    defineNumber("FillBkgnd", 0);
    defineNumber("FillPattern", 1);
    defineNumber("LeftMargin", kDefaultMargin);
    defineNumber("RightMargin", kDefaultMargin);
    defineNumber("TopMargin", kDefaultMargin);
    defineNumber("BottomMargin", kDefaultMargin);
    defineNumber("VerticalAlign", 1);
    defineNumber("EventDrop", 0);
    define("Comment", CellData::ofText(""));
    define("IsTextEditTarget", CellData{{}, nullptr, FormulaValue::ofBool(true)});
}

void Shape::attach(int id, Document* document, Page* page, Master* master) {
    id_ = id;
    document_ = document;
    page_ = page;
    master_ = master;
    masterPageSheet_ = nullptr;
    // A box kept on another page (or in a master) does not hold here.
    keptBox_ = {};
}

void Shape::setName(std::string name) {
    // Copied into name_ before being moved into nameU_, so both hold the same text; swapping these
    // lines would leave name_ empty.
    name_ = name;
    nameU_ = std::move(name);
}

Application& Shape::application() const {
    // Throws for a shape that has not been attached to a document.
    if (!document_) throw DrawError("The shape belongs to no document.");
    return document_->application();
}

std::string Shape::text() const { return toUtf8(text_.text()); }

void Shape::setText(std::string_view utf8) {
    // Reported as a change to "Text", as shapeText() does, so text measurements are taken afresh.
    text_.setAll(toCodePoints(utf8));
    cellChanged("Text");
}

Characters Shape::characters() { return Characters(*this); }

Hyperlink& Shape::addHyperlink() { return hyperlinks_.emplace_back(); }

void Shape::sendToBack() {
    // A shape with no page, such as a master's own shape, cannot be reordered.
    if (!page_) throw DrawError("Requested operation is presently disabled.");
    page_->sendToBack(*this);
}

void Shape::setRowType(int section, int row, int rowType) {
    // The row may be at most the current count. With 2 tab rows, row 2 appends a row whose three
    // cells are zero, and row 3 throws.
    if (section != 5 || row < 0 || row > static_cast<int>(tabs_.size()))
        throw DrawError("Invalid section or row for a row type.");
    if (row == static_cast<int>(tabs_.size())) {
        TabRow fresh;
        for (auto& c : fresh.cells) c = CellData::ofNumber(0);
        tabs_.push_back(fresh);
    }
    tabs_[row].rowType = rowType;
}

void Shape::addToLayer(int layerIndex) {
    // Each layer index is kept once; a repeat is ignored.
    for (int l : layers_)
        if (l == layerIndex) return;
    layers_.push_back(layerIndex);
}

const Shape::KeptBox* Shape::keptBox() {
    // 1-D shapes and leaders get null, since their ends may come from glue. Callers then work out
    // the box from the cells each time.
    if (oneD_ || leader_) return nullptr;
    const unsigned long long pageGeneration = page_ ? page_->pageSheet().generation() : 0;
    // The initial generations of ~0ull force a computation on the first call and again after
    // attach resets the cache. A shape with no page uses page generation 0.
    if (keptBox_.generation != generation() || keptBox_.pageGeneration != pageGeneration) {
        const double left = valueOf("PinX").number - valueOf("LocPinX").number;
        // With PinY 3 and Height 1, LocPinY is 0.5, so the box runs from 2.5 to 3.5.
        const double bottom = valueOf("PinY").number - valueOf("LocPinY").number;
        keptBox_ = {generation(), pageGeneration,
                    {left, bottom, left + valueOf("Width").number, bottom + valueOf("Height").number}};
    }
    return &keptBox_;
}

double Shape::left() {
    if (const KeptBox* kept = keptBox()) return kept->box.left;
    return valueOf("PinX").number - valueOf("LocPinX").number;
}

double Shape::bottom() {
    if (const KeptBox* kept = keptBox()) return kept->box.bottom;
    return valueOf("PinY").number - valueOf("LocPinY").number;
}

Box Shape::box() {
    if (const KeptBox* kept = keptBox()) return kept->box;
    const double left = this->left(), bottom = this->bottom();
    return {left, bottom, left + valueOf("Width").number, bottom + valueOf("Height").number};
}

std::string Shape::nameAt(int section, int row, int column) const {
    // Row 0 takes no number. Section 3, row 2, column 7 gives "Char2.Size", and section 3, row 0,
    // column 0 gives "Char.Font". Columns 3 to 6 and other sections' columns give an empty name.
    if (section == 3 || section == 4) {
        static const char* charColumns[] = {"Font", "Color", "Style", nullptr, nullptr, nullptr, nullptr, "Size"};
        const char* col = nullptr;
        if (section == 3 && column >= 0 && column < 8) col = charColumns[column];
        if (section == 4 && column == kParaHorzAlign) col = "HorzAlign";
        if (!col || row < 0) return {};
        std::string base = section == 3 ? "Char" : "Para";
        return base + (row == 0 ? "" : std::to_string(row)) + "." + col;
    }
    if (section == 5) {
        if (row < 0 || column < 0 || column > 2) return {};
        // Tab names always carry their row, as in "Tabs0.1", which splitRowName reads back as row
        // 0.
        return "Tabs" + std::to_string(row) + "." + std::to_string(column);
    }
    return Sheet::nameAt(section, row, column);
}

CellData* Shape::findSpecial(std::string_view name) {
    int row = 0;
    std::string_view column;
    if (splitRowName(name, "Char", row, column)) {
        auto& rows = text_.charRows();
        // A row past the existing ones yields null rather than being created.
        return row < static_cast<int>(rows.size()) ? rows[row].column(column) : nullptr;
    }
    if (splitRowName(name, "Para", row, column)) {
        auto& rows = text_.paraRows();
        return row < static_cast<int>(rows.size()) ? rows[row].column(column) : nullptr;
    }
    if (splitRowName(name, "Tabs", row, column)) {
        // The column must be the single digit 0, 1 or 2, indexing the row's three cells.
        if (row >= static_cast<int>(tabs_.size()) || column.size() != 1 || column[0] < '0' || column[0] > '2')
            return nullptr;
        return &tabs_[row].cells[column[0] - '0'];
    }
    if (startsWithNoCase(name, "Prop.")) {
        std::string_view prop = name.substr(5);
        // Property names match without case, and the first match wins.
        for (auto& p : properties_)
            if (equalsNoCase(p.name, prop)) return &p.value;
    }
    return nullptr;
}

std::optional<FormulaValue> Shape::computedValue(std::string_view name) {
    // Only for 1-D or leader shapes on a page, and only for Begin or End X/Y of an end that has a
    // glue record. Everything else yields nullopt.
    if (!page_ || (!oneD_ && !leader_)) return std::nullopt;
    bool x = equalsNoCase(name, "BeginX") || equalsNoCase(name, "EndX");
    bool y = equalsNoCase(name, "BeginY") || equalsNoCase(name, "EndY");
    if (!x && !y) return std::nullopt;
    // The "Begin" prefix picks the end, and X or Y picks the coordinate of the page's glue point.
    bool begin = startsWithNoCase(name, "Begin");
    if (!page_->connectOf(*this, begin)) return std::nullopt;
    Point p = page_->gluePoint(*this, begin);
    return FormulaValue::ofNumber(x ? p.x : p.y);
}

// Null for a shape with no page whose master page sheet was never set.
Sheet* Shape::pageSheet() { return page_ ? &page_->pageSheet() : masterPageSheet_; }

void Shape::glueEnd(std::string_view cellName, Sheet& target, std::string_view targetCell) {
    // Either the X or the Y cell names the same end, and it is recorded as "BeginX" or "EndX". A
    // leader may glue only its begin.
    bool begin = equalsNoCase(cellName, "BeginX") || equalsNoCase(cellName, "BeginY");
    bool end = equalsNoCase(cellName, "EndX") || equalsNoCase(cellName, "EndY");
    if (!(begin || end) || !(oneD_ || (leader_ && begin)))
        throw DrawError("Inappropriate source object for this action.");
    auto* to = dynamic_cast<Shape*>(&target);
    // The target must be another shape on the same page as this one.
    if (!page_ || !to || to == this || to->page_ != page_)
        throw DrawError("Inappropriate target object for this action.");
    page_->glue(*this, begin ? "BeginX" : "EndX", *to, std::string(targetCell));
}

FormulaValue Shape::evaluate(const CellData& cell) {
    // A parsed formula is evaluated against this shape; otherwise the stored value is returned.
    return cell.parsed ? evaluateFormula(*cell.parsed, *this) : cell.value;
}

FontSpec Shape::fontSpecOf(const CharFormat& format) {
    FontSpec spec;
    // Without a document or a known font ID, "Arial" is used.
    const Font* font = document_ ? document_->fontById(static_cast<int>(evaluate(format.font).number)) : nullptr;
    spec.family = font ? font->name : "Arial";
    // The size cell is in inches: 0.1667 gives about 12 points. Bold is bit 0 of the style, so
    // style 3 is bold and style 2 is not.
    spec.sizePoints = evaluate(format.size).number * 72;
    spec.bold = (static_cast<int>(evaluate(format.style).number) & 1) != 0;
    return spec;
}

bool Shape::measuredIsCurrent() {
    unsigned long long pageGeneration = page_ ? page_->pageSheet().generation() : 0;
    if (measured_.generation == generation() && measured_.pageGeneration == pageGeneration) return true;
    // A stale cache is cleared, including the width and every height, and stamped with the current
    // generations. Values stored after a false return therefore remain valid.
    measured_ = Measured{generation(), pageGeneration, std::nullopt, {}};
    return false;
}

std::vector<FontSpec> Shape::rowFonts() {
    // A row no character takes is left unresolved: its formulas may refer to
    // the very cells being measured.
    std::vector<FontSpec> fonts(text_.charRows().size());
    std::vector<bool> taken(fonts.size(), false);
    for (int row : text_.charRowOf()) {
        // Each row is resolved once, however many characters use it.
        if (taken[row]) continue;
        taken[row] = true;
        fonts[row] = fontSpecOf(text_.charRows()[row]);
    }
    return fonts;
}

double Shape::textWidth() {
    if (measuredIsCurrent() && measured_.width) return *measured_.width;
    double points = keptMeasures_.widestPoints(text_, rowFonts(), application().textMeasurer());
    // The widest line in points is turned into inches, and the side margins are added.
    double width = points / 72 + valueOf("LeftMargin").number + valueOf("RightMargin").number;
    measured_.width = width;
    return width;
}

double Shape::textHeight(double width) {
    if (measuredIsCurrent())
        for (auto [w, h] : measured_.heights)
            if (w == width) return h;
    double margins = valueOf("LeftMargin").number + valueOf("RightMargin").number;
    // For example, a width of 2 with default margins leaves (2 - 8/72) × 72 = 136 points to wrap
    // in.
    double available = (width - margins) * 72;
    double points = keptMeasures_.wrappedPoints(text_, rowFonts(), application().textMeasurer(), available);
    double height = points / 72 + valueOf("TopMargin").number + valueOf("BottomMargin").number;
    measured_.heights.emplace_back(width, height);
    return height;
}

}  // namespace qm::draw
