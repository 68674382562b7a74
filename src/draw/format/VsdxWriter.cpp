/*
 * Turns a drawing Document into the XML parts of a zipped package and hands them to
 * writeZipPackage. Each part is built as a string by part(), which writes the declaration and lets
 * a lambda stream elements through XmlStream. Every page gets one PageGlue, which writeShape
 * consults for walking-glue formulas, trigger cells, a callout's leader handle and a card's
 * connection points; pageContents uses it again to rewrite leader connects. Relationship ids run
 * rId1, rId2 … in list order, and the Rel elements in pages.xml and masters.xml are numbered the
 * same way, so part names, relationship lists and Rel ids must stay in step.
 */
#include "draw/format/VsdxWriter.h"

#include "core/TextUtil.h"
#include "draw/model/ColourPalette.h"
#include "draw/model/Document.h"
#include "draw/model/PageGeometry.h"
#include "draw/model/DrawError.h"
#include "draw/model/TextCodec.h"
#include "draw/format/GlueCells.h"
#include "draw/format/LineSteps.h"
#include "draw/format/XmlStream.h"
#include "draw/format/ZipPackage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace qm::draw {

namespace {

// Namespace URIs the parts declare. kDrawingRel is a prefix: "document", "pages", "windows",
// "masters", "page" and "master" are appended to it to form relationship types.
constexpr const char* kMainNs = "http://schemas.microsoft.com/office/visio/2012/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kDrawingRel = "http://schemas.microsoft.com/visio/2010/relationships/";

// ---- text and number forms ----

// Whether XML carries the text as it is: ASCII without control characters
// other than tab, line feed and carriage return.
bool plainAscii(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Any byte from 0x80 up belongs to a multi-byte character, so such text takes the decoding
        // path in xmlSafe even when every character would be legal.
        if (c >= 0x80 || (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)) return false;
    }
    return true;
}

// Drops the characters XML cannot carry.
std::string xmlSafe(std::string_view utf8) {
    // The fast path returns the text unchanged without decoding it to code points.
    if (plainAscii(utf8)) return std::string(utf8);
    std::u32string kept;
    for (char32_t c : toCodePoints(utf8)) {
        // These are the characters XML 1.0 allows. Other control characters, surrogates, U+FFFE
        // and U+FFFF are dropped rather than replaced, so the text can get shorter.
        bool legal = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                     (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (legal) kept += c;
    }
    return toUtf8(kept);
}

std::string number(double v) {
    // Zero is tested first so that -0.0 is written "0", not "-0".
    if (v == 0) return "0";
    char buf[32];
    // Without a format, to_chars gives the shortest text that reads back as the same double, and
    // it may use an exponent: 1e-7 becomes "1e-07".
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A number as formulas write it: without an exponent.
std::string formulaNumber(double v) {
    // Values within 1e-12 of zero become "0", so that arithmetic leftovers such as 3e-17 are not
    // written out as long runs of fixed digits.
    if (std::abs(v) < 1e-12) return "0";
    char buf[128];
    // The fixed format has no exponent: 1e-7 becomes "0.0000001".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string hexColour(std::uint32_t rgb) {
    char buf[8];
    // Only the low 24 bits are kept, so 0x12345678 is written "#345678".
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
    return buf;
}

std::string colourValue(const FormulaValue& v) {
    if (v.kind == FormulaValue::Kind::Colour) return hexColour(v.rgb);
    // Any other kind is read as a palette index, truncated toward zero; 2.7 picks entry 2.
    return hexColour(paletteColour(static_cast<int>(v.number)));
}

bool isColourCell(std::string_view name) {
    return equalsNoCase(name, "LineColor") || equalsNoCase(name, "FillForegnd") ||
           equalsNoCase(name, "FillBkgnd") || equalsNoCase(name, "Color");
}

std::string valueText(const FormulaValue& v) {
    switch (v.kind) {
    case FormulaValue::Kind::Text: return xmlSafe(v.text);
    case FormulaValue::Kind::Colour: return hexColour(v.rgb);
    // An error value is written "0"; writeCell adds the error's text separately as the E
    // attribute.
    case FormulaValue::Kind::Error: return "0";
    default: return number(v.number);
    }
}

// Deterministic braces-GUID text for a master, derived from its name.
std::string masterGuid(const std::string& name, unsigned salt) {
    // The name is hashed with the salt mixed into the starting value, so salt 1 and salt 2 give a
    // master's UniqueID and BaseID different texts. The same name and salt always give the same
    // text, so saving twice writes identical parts. Masters that share a name share their GUID.
    std::uint64_t h = 1469598103934665603ull ^ salt;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    std::uint64_t g = h * 0x9E3779B97F4A7C15ull;
    char buf[48];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(h >> 32),
                  static_cast<unsigned>((h >> 16) & 0xFFFF), static_cast<unsigned>(h & 0xFFFF),
                  static_cast<unsigned>(g >> 48), static_cast<unsigned long long>(g & 0xFFFFFFFFFFFFull));
    return buf;
}

// Every part starts with this declaration, ending in CR LF.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// A part's text: the declaration, then what `write` puts after it.
template <typename Write>
std::string part(Write&& write, std::size_t expectedSize = 1024) {
    std::string text;
    // Reserving the expected size lets a large part be streamed into the string without repeated
    // reallocation.
    text.reserve(expectedSize);
    text.append(kDeclaration);
    XmlStream xml(text);
    write(xml);
    return text;
}

// The root element of a drawing part, with its namespaces.
XmlStream::Element root(XmlStream& xml, std::string_view name, bool withRelNs = true) {
    // The caller keeps the returned element while it writes the part's content inside it.
    XmlStream::Element node(xml, name);
    node.attribute("xmlns", kMainNs);
    if (withRelNs) node.attribute("xmlns:r", kRelNs);
    node.attribute("xml:space", "preserve");
    return node;
}

// ---- cells ----

void cellNode(XmlStream& xml, std::string_view name, std::string_view value, std::string_view formula = {},
              const char* unit = nullptr, const FormulaValue* error = nullptr) {
    // Attributes go in the order N, V, U, F, E. F is written only for a non-empty formula, and E
    // only when an error value is passed.
    auto c = xml.element("Cell");
    c.attribute("N", name);
    c.attribute("V", value);
    if (unit) c.attribute("U", unit);
    if (!formula.empty()) c.attribute("F", xmlSafe(formula));
    if (error) c.attribute("E", xmlSafe(error->text));
}

void writeCell(XmlStream& xml, std::string_view name, const CellData& data, const FormulaValue& value) {
    // A colour cell holding a number or a colour is written as #RRGGBB, a number being taken as a
    // palette index. Text in a colour cell, and every other cell, goes through valueText.
    std::string v = isColourCell(name) && value.kind != FormulaValue::Kind::Text ? colourValue(value) : valueText(value);
    cellNode(xml, name, v, data.formula, nullptr, value.isError() ? &value : nullptr);
}

// Plain cells the package format knows; numbered layout cells stay in the model.
bool writable(const std::string& name) { return name.rfind("PageLayout.", 0) != 0; }

// ---- shapes ----

XmlStream::Element section(XmlStream& xml, std::string_view name) {
    XmlStream::Element node(xml, "Section");
    node.attribute("N", name);
    return node;
}

// Rows hold x, y, a, b, c, d as fractions of the shape's size. Each is written as the current
// value with a formula that scales it, so the geometry follows a resize: x 0.5 on width 2 gives V
// "1" and F "Width*0.5". Rows are numbered from IX 1.
void geometrySection(XmlStream& xml, int index, const GeometryPath& path, Shape& s) {
    auto section = xml.element("Section");
    section.attribute("N", "Geometry").attribute("IX", index);
    cellNode(xml, "NoFill", path.noFill ? "1" : "0");
    cellNode(xml, "NoLine", path.noLine ? "1" : "0");
    cellNode(xml, "NoShow", "0");
    cellNode(xml, "NoSnap", "0");
    double w = s.valueOf("Width").number, h = s.valueOf("Height").number;
    auto term = [](const char* cell, double f) { return std::string(cell) + "*" + number(f); };
    int ix = 1;
    for (const auto& r : path.rows) {
        auto row = xml.element("Row");
        // Any kind other than MoveTo, LineTo and ArcTo is written as Ellipse.
        const char* kind = r.kind == GeometryRow::Kind::MoveTo ? "MoveTo"
                           : r.kind == GeometryRow::Kind::LineTo ? "LineTo"
                           : r.kind == GeometryRow::Kind::ArcTo  ? "ArcTo"
                                                                 : "Ellipse";
        row.attribute("T", kind).attribute("IX", ix++);
        cellNode(xml, "X", number(r.x * w), term("Width", r.x));
        cellNode(xml, "Y", number(r.y * h), term("Height", r.y));
        // An ArcTo's A is scaled by the width, like X.
        if (r.kind == GeometryRow::Kind::ArcTo) cellNode(xml, "A", number(r.a * w), term("Width", r.a));
        if (r.kind == GeometryRow::Kind::Ellipse) {
            cellNode(xml, "A", number(r.a * w), term("Width", r.a));
            cellNode(xml, "B", number(r.b * h), term("Height", r.b));
            cellNode(xml, "C", number(r.c * w), term("Width", r.c));
            cellNode(xml, "D", number(r.d * h), term("Height", r.d));
        }
    }
}

// An unfilled geometry section, for a line.
XmlStream::Element openLineSection(XmlStream& xml, int index) {
    XmlStream::Element section(xml, "Section");
    section.attribute("N", "Geometry").attribute("IX", index);
    cellNode(xml, "NoFill", "1");
    cellNode(xml, "NoLine", "0");
    cellNode(xml, "NoShow", "0");
    cellNode(xml, "NoSnap", "0");
    return section;
}

// A path given in page inches, written in the shape's own coordinates.
void pathSection(XmlStream& xml, int index, const std::vector<Point>& points, Shape& s) {
    // Path rows carry values only and no formulas, so they hold exactly the offsets computed here.
    auto section = openLineSection(xml, index);
    // Once per path: a glued connector's pin follows its ends, which are
    // worked out afresh from the shapes they are glued to at every reading.
    const double left = s.left(), bottom = s.bottom();
    // An empty path still leaves an unfilled Geometry section with no rows.
    if (points.empty()) return;
    auto pointRow = [&](const char* kind, int ix, Point p) {
        auto row = xml.element("Row");
        row.attribute("T", kind).attribute("IX", ix);
        cellNode(xml, "X", number(p.x - left));
        cellNode(xml, "Y", number(p.y - bottom));
        return row;
    };
    // The first point is the MoveTo; lineSteps reports steps only from the second point on, so
    // rows continue from IX 2.
    pointRow("MoveTo", 1, points.front());
    int ix = 2;
    for (const LineStep& step : lineSteps(points)) {
        auto row = pointRow(step.control ? "NURBSTo" : "LineTo", ix++, step.to);
        if (!step.control) continue;
        // A quadratic curve is a spline of degree 2 with one span: knots
        // 0 0 0 1 1 1 (the second to last and the first in A and C, the last
        // in E), weights 1, its control point in the shape's own inches.
        cellNode(xml, "A", "0");
        cellNode(xml, "B", "1");
        cellNode(xml, "C", "0");
        cellNode(xml, "D", "1");
        // The control point goes through formulaNumber so the formula text has no exponent. The
        // same text is written as E's value and as its formula.
        const std::string spline = "NURBS(1, 2, 1, 1, " + formulaNumber(step.control->x - left) + ", " +
                                   formulaNumber(step.control->y - bottom) + ", 0, 1)";
        cellNode(xml, "E", spline, spline);
    }
}

// The leader of a callout: from the middle of its side towards its control
// handle (left unless the handle lies right of it), to that handle, which
// is where the leader starts.
void leaderSection(XmlStream& xml, int index, Point start, Shape& s) {
    auto section = openLineSection(xml, index);
    {
        auto from = xml.element("Row");
        from.attribute("T", "MoveTo").attribute("IX", 1);
        const double width = s.valueOf("Width").number, side = leaderSideX(start.x, width);
        // The formula pins the leader's far end to the callout's right edge or left edge, so it
        // stays on that side when the callout is resized.
        cellNode(xml, "X", number(side), side > 0 ? "Width*1" : "Width*0");
        cellNode(xml, "Y", number(s.valueOf("Height").number / 2), "Height*0.5");
    }
    auto to = xml.element("Row");
    to.attribute("T", "LineTo").attribute("IX", 2);
    // The end's formulas name the control handle's cells (Controls.Row_1 and Controls.Row_1.Y), so
    // this end of the leader follows the handle when it is dragged or glued.
    cellNode(xml, "X", number(start.x), kLeaderCell);
    cellNode(xml, "Y", number(start.y), std::string(kLeaderCell) + ".Y");
}

// The control handle a callout's leader starts at, glued to a connection
// point of its card when the leader is glued.
void leaderHandleSection(XmlStream& xml, Point start, const LeaderGlue* glue) {
    auto controls = section(xml, "Controls");
    auto row = xml.element("Row");
    // The row name is what kLeaderCell has after "Controls.", which is "Row_1".
    row.attribute("N", std::string_view(kLeaderCell).substr(std::string_view("Controls.").size()));
    // An unglued handle gets an empty formula, so X and Y hold values only. A glued one names the
    // card's connection point; the formula's rows count from 1, while LeaderGlue.row counts from
    // 0, so row 0 becomes X1 and Y1.
    const std::string formula = glue ? connectionPointFormula(glue->card, glue->row + 1) : std::string();
    cellNode(xml, "X", number(start.x), formula);
    cellNode(xml, "Y", number(start.y), formula);
    // The dynamic cells refer back to the handle's own cells.
    cellNode(xml, "XDyn", number(start.x), kLeaderCell);
    cellNode(xml, "YDyn", number(start.y), std::string(kLeaderCell) + ".Y");
    cellNode(xml, "XCon", "0");
    cellNode(xml, "YCon", "0");
    cellNode(xml, "CanGlue", "1");
    cellNode(xml, "Prompt", "");
}

// The points callouts' leaders are glued to, as fractions of the card's size.
void connectionSection(XmlStream& xml, const std::vector<Point>& points, Shape& s) {
    auto connection = section(xml, "Connection");
    const double w = s.valueOf("Width").number, h = s.valueOf("Height").number;
    // Rows are numbered from 0, the same count LeaderGlue.row uses, so a leader's row picks the
    // point it was glued to.
    int ix = 0;
    for (const Point& p : points) {
        auto row = xml.element("Row");
        row.attribute("IX", ix++);
        // Points are fractions of the card's size, written with formulas so that they keep their
        // place when the card is resized.
        cellNode(xml, "X", number(p.x * w), "Width*" + number(p.x));
        cellNode(xml, "Y", number(p.y * h), "Height*" + number(p.y));
        cellNode(xml, "DirX", "0");
        cellNode(xml, "DirY", "0");
        cellNode(xml, "Type", "0");
        cellNode(xml, "AutoGen", "0");
    }
}

bool isEndPointCell(std::string_view name) {
    return equalsNoCase(name, "BeginX") || equalsNoCase(name, "BeginY") || equalsNoCase(name, "EndX") ||
           equalsNoCase(name, "EndY");
}

void textSections(XmlStream& xml, Shape& s, const Document& doc) {
    // std::as_const selects the const overload of shapeText.
    const ShapeText& text = std::as_const(s).shapeText();
    {
        auto chars = section(xml, "Character");
        for (std::size_t i = 0; i < text.charRows().size(); ++i) {
            const CharFormat& f = text.charRows()[i];
            auto row = xml.element("Row");
            row.attribute("IX", static_cast<int>(i));
            // The evaluated font cell is read as a document font id. An id with no font is written
            // as Arial.
            const Font* font = doc.fontById(static_cast<int>(s.evaluate(f.font).number));
            cellNode(xml, "Font", xmlSafe(font ? font->name : "Arial"));
            cellNode(xml, "Color", colourValue(s.evaluate(f.color)), f.color.formula);
            cellNode(xml, "Style", number(s.evaluate(f.style).number), f.style.formula);
            // The size is written with the unit PT.
            cellNode(xml, "Size", number(s.evaluate(f.size).number), f.size.formula, "PT");
        }
    }
    auto paras = section(xml, "Paragraph");
    for (std::size_t i = 0; i < text.paraRows().size(); ++i) {
        auto row = xml.element("Row");
        row.attribute("IX", static_cast<int>(i));
        const ParaFormat& f = text.paraRows()[i];
        cellNode(xml, "HorzAlign", number(s.evaluate(f.horzAlign).number), f.horzAlign.formula);
    }
}

// Text with no characters writes no Text element. Walking the characters, a pp or cp marker is
// written wherever the paragraph or character row changes. Pending text is flushed first, so each
// marker falls exactly before the first character it applies to. When both rows change at one
// character, the pp marker comes first.
void textNode(XmlStream& xml, const Shape& s) {
    const ShapeText& text = s.shapeText();
    if (text.size() == 0) return;
    auto node = xml.element("Text");
    // Both start at -1, a row no character has, so the first character always writes both markers.
    int charRow = -1, paraRow = -1;
    std::u32string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        node.text(xmlSafe(toUtf8(pending)));
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.paraRowOf()[i] != paraRow) {
            flush();
            paraRow = text.paraRowOf()[i];
            xml.element("pp").attribute("IX", paraRow);
        }
        if (text.charRowOf()[i] != charRow) {
            flush();
            charRow = text.charRowOf()[i];
            xml.element("cp").attribute("IX", charRow);
        }
        char32_t c = text.text()[i];
        // A line break is written as one LF: CR LF and a lone CR both become LF.
        if (c == U'\r') {
            // A CR followed by an LF is dropped and the LF kept, so "a\r\nb" and "a\rb" both come
            // out as "a\nb".
            if (i + 1 < text.size() && text.text()[i + 1] == U'\n') continue;
            c = U'\n';
        }
        pending += c;
    }
    flush();
}

// Writes one shape: plain cells, trigger cells, layers, text formats, properties, hyperlinks,
// tabs, leader handle, connection points, geometry and finally text. masterId 0 writes no Master
// attribute. A null glue, as for master shapes, leaves out walking glue, triggers and leader or
// connection-point glue.
void writeShape(XmlStream& xml, Shape& s, const Document& doc, int masterId, const PageGlue* glue) {
    auto node = xml.element("Shape");
    node.attribute("ID", s.id());
    node.attribute("NameU", xmlSafe(s.nameU()));
    node.attribute("Name", xmlSafe(s.name()));
    node.attribute("Type", "Shape");
    if (masterId > 0) node.attribute("Master", masterId);
    node.attribute("LineStyle", 0);
    node.attribute("FillStyle", 0);
    node.attribute("TextStyle", 0);
    for (const auto& [name, data] : s.plainCells()) {
        if (!writable(name)) continue;
        // A callout is 2-D: its leader starts at a control handle, not at an end point.
        if (s.hasLeader() && isEndPointCell(name)) continue;
        // Only end-point cells of a glued end get walking glue. The cell name's first five
        // characters pick the end: "BeginY" is the begin end, and "EndX" the end end. The cell
        // still carries its current value.
        const auto walking = glue && isEndPointCell(name) ? glue->endFormula(s, equalsNoCase(std::string_view(name).substr(0, 5), "Begin"))
                                                          : std::nullopt;
        if (walking) cellNode(xml, name, valueText(s.valueOf(name)), *walking);
        else writeCell(xml, name, data, s.valueOf(name));
    }
    // Trigger cells are written only for ends of 1-D shapes that have a connect, with the value
    // "2" and a formula naming the glued shape.
    if (glue)
        for (bool begin : {true, false})
            if (const auto trigger = glue->triggerFormula(s, begin))
                cellNode(xml, begin ? "BegTrigger" : "EndTrigger", "2", *trigger);
    if (!s.layerIndices().empty()) {
        std::string members;
        // Layer indices are joined with semicolons: layers 0 and 2 give "0;2".
        for (int l : s.layerIndices()) members += (members.empty() ? "" : ";") + std::to_string(l);
        cellNode(xml, "LayerMember", members);
    }
    textSections(xml, s, doc);
    if (!s.properties().empty()) {
        auto properties = section(xml, "Property");
        for (const auto& p : s.properties()) {
            auto row = xml.element("Row");
            row.attribute("N", xmlSafe(p.name));
            // The property's value goes through writeCell under the name "Value", which is not a
            // colour cell, so it is written in its plain text form.
            writeCell(xml, "Value", p.value, s.evaluate(p.value));
            cellNode(xml, "Label", xmlSafe(p.label));
            cellNode(xml, "Type", std::to_string(static_cast<int>(p.type)));
        }
    }
    if (!s.hyperlinks().empty()) {
        auto links = section(xml, "Hyperlink");
        int n = 1;
        for (const auto& h : s.hyperlinks()) {
            auto row = xml.element("Row");
            // Hyperlink rows are named Row_1, Row_2 … in list order.
            row.attribute("N", "Row_" + std::to_string(n++));
            cellNode(xml, "Description", xmlSafe(h.description));
            cellNode(xml, "Address", xmlSafe(h.address));
        }
    }
    if (!s.tabRows().empty()) {
        auto tabs = section(xml, "Tabs");
        int ix = 0;
        for (const auto& t : s.tabRows()) {
            auto row = xml.element("Row");
            row.attribute("IX", ix++);
            // Only a tab row's cells 1 and 2 are written, as Position and Alignment.
            cellNode(xml, "Position", number(s.evaluate(t.cells[1]).number), t.cells[1].formula);
            cellNode(xml, "Alignment", number(s.evaluate(t.cells[2]).number), t.cells[2].formula);
        }
    }
    const LeaderGlue* leader = glue ? glue->leaderOf(s.id()) : nullptr;
    // A glued leader starts where PageGlue rounded it. An unglued one starts at BeginX and BeginY
    // made relative to the shape: BeginX 3 on a shape at left 2 gives x 1.
    const Point leaderStart =
        leader ? leader->onCallout : Point{s.valueOf("BeginX").number - s.left(), s.valueOf("BeginY").number - s.bottom()};
    if (s.hasLeader()) leaderHandleSection(xml, leaderStart, leader);
    // Only cards with glued leaders have connection points, so other shapes get no Connection
    // section.
    if (const auto* points = glue ? glue->connectionPointsOf(s.id()) : nullptr) connectionSection(xml, *points, s);
    int geometryIndex = 0;
    Page* page = s.containingPage();
    // A 1-D shape on a page is drawn along the page's connector path instead of its own geometry,
    // so the line follows the page's routing.
    if (s.isOneD() && page) {
        pathSection(xml, geometryIndex++, page->connectorPath(s), s);
    } else {
        for (const auto& path : s.geometry()) geometrySection(xml, geometryIndex++, path, s);
        // The leader is the last geometry section, after the shape's own, with the next index.
        if (s.hasLeader()) leaderSection(xml, geometryIndex++, leaderStart, s);
    }
    textNode(xml, s);
}

// ---- parts ----

std::string relationships(const std::vector<std::pair<std::string, std::string>>& rels) {
    // Ids are rId1, rId2 … in the list's order; the callers build their lists in the same order as
    // the Rel elements and part names they refer to.
    return part([&](XmlStream& xml) {
        auto node = xml.element("Relationships");
        node.attribute("xmlns", kPackageRelNs);
        int n = 1;
        for (const auto& [type, target] : rels) {
            auto r = xml.element("Relationship");
            r.attribute("Id", "rId" + std::to_string(n++));
            r.attribute("Type", type);
            r.attribute("Target", target);
        }
    });
}

std::string contentTypes(const Document& document) {
    return part([&](XmlStream& xml) {
        auto types = xml.element("Types");
        types.attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
        auto def = [&](const char* ext, const char* type) {
            xml.element("Default").attribute("Extension", ext).attribute("ContentType", type);
        };
        auto over = [&](const std::string& name, const char* type) {
            xml.element("Override").attribute("PartName", name).attribute("ContentType", type);
        };
        def("rels", "application/vnd.openxmlformats-package.relationships+xml");
        def("xml", "application/xml");
        over("/visio/document.xml", "application/vnd.ms-visio.drawing.main+xml");
        over("/visio/pages/pages.xml", "application/vnd.ms-visio.pages+xml");
        // One override per page, numbered from 1 like the page part names in vsdxParts.
        for (std::size_t i = 1; i <= document.pages().size(); ++i)
            over("/visio/pages/page" + std::to_string(i) + ".xml", "application/vnd.ms-visio.page+xml");
        // Master overrides are listed only when there are masters, the same condition under which
        // vsdxParts writes those parts.
        if (!document.masters().empty()) {
            over("/visio/masters/masters.xml", "application/vnd.ms-visio.masters+xml");
            for (std::size_t i = 1; i <= document.masters().size(); ++i)
                over("/visio/masters/master" + std::to_string(i) + ".xml", "application/vnd.ms-visio.master+xml");
        }
        over("/visio/windows.xml", "application/vnd.ms-visio.windows+xml");
        over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
        over("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    });
}

std::string documentPart(const Document& document) {
    return part([&](XmlStream& xml) {
        auto node = root(xml, "VisioDocument");
        xml.element("DocumentSettings")
            .attribute("TopPage", 0)
            .attribute("DefaultTextStyle", 0)
            .attribute("DefaultLineStyle", 0)
            .attribute("DefaultFillStyle", 0)
            .attribute("DefaultGuideStyle", 0);
        {
            auto colours = xml.element("Colors");
            for (int i = 0; i < kPaletteSize; ++i)
                xml.element("ColorEntry").attribute("IX", i).attribute("RGB", hexColour(paletteColour(i)));
        }
        {
            auto faces = xml.element("FaceNames");
            for (const auto& f : document.fonts())
                xml.element("FaceName").attribute("NameU", f.name).attribute("Name", f.name);
        }
        {
            auto styles = xml.element("StyleSheets");
            auto style = xml.element("StyleSheet");
            style.attribute("ID", 0).attribute("NameU", "No Style").attribute("Name", "No Style");
            // A default-constructed Shape supplies the cells of the default style; three of its
            // cells are left out of the style sheet.
            Shape defaults;
            for (const auto& [name, data] : defaults.plainCells())
                if (name != "Comment" && name != "EventDrop" && name != "IsTextEditTarget")
                    writeCell(xml, name, data, defaults.valueOf(name));
            auto chars = section(xml, "Character");
            auto row = xml.element("Row");
            row.attribute("IX", 0);
            cellNode(xml, "Font", "Arial");
            cellNode(xml, "Color", "#000000");
            cellNode(xml, "Style", "0");
            // 12 points as inches: 12/72 ≈ 0.1667, written with the unit PT.
            cellNode(xml, "Size", number(12.0 / 72), {}, "PT");
        }
        xml.element("DocumentSheet")
            .attribute("NameU", "TheDoc")
            .attribute("Name", "TheDoc")
            .attribute("LineStyle", 0)
            .attribute("FillStyle", 0)
            .attribute("TextStyle", 0);
    });
}

// A page's sheet with its layers, or a master's (page null).
void pageSheetNode(XmlStream& xml, Sheet& ps, Page* page) {
    auto sheet = xml.element("PageSheet");
    sheet.attribute("LineStyle", 0).attribute("FillStyle", 0).attribute("TextStyle", 0);
    for (const auto& [name, data] : ps.plainCells())
        if (writable(name)) writeCell(xml, name, data, ps.valueOf(name));
    // A master's sheet (null page) or a page without layers gets no Layer section.
    if (!page || page->layers().empty()) return;
    auto layers = section(xml, "Layer");
    for (const auto& layer : page->layers()) {
        auto row = xml.element("Row");
        // The row's IX is the layer's own index, the number shapes list in their LayerMember cell.
        row.attribute("IX", layer->index());
        cellNode(xml, "Name", xmlSafe(layer->name()));
        cellNode(xml, "NameUniv", xmlSafe(layer->name()));
        for (const auto& [name, data] : layer->plainCells()) {
            FormulaValue v = layer->valueOf(name);
            // Layer cells go through valueText, so a colour-like value is not turned into a
            // palette colour here.
            cellNode(xml, name, valueText(v), data.formula);
        }
    }
}

std::string pagesPart(const Document& document) {
    return part([&](XmlStream& xml) {
        auto node = root(xml, "Pages");
        int n = 1;
        for (const auto& page : document.pages()) {
            auto p = xml.element("Page");
            p.attribute("ID", page->id());
            p.attribute("NameU", xmlSafe(page->name()));
            p.attribute("Name", xmlSafe(page->name()));
            p.attribute("ViewScale", 1);
            // The view is centred on the page: half its width and half its height.
            p.attribute("ViewCenterX", number(page->pageSheet().valueOf("PageWidth").number / 2));
            p.attribute("ViewCenterY", number(page->pageSheet().valueOf("PageHeight").number / 2));
            pageSheetNode(xml, page->pageSheet(), page.get());
            // Rel ids follow page order, matching the page relationships vsdxParts lists for
            // pages.xml.
            xml.element("Rel").attribute("r:id", "rId" + std::to_string(n++));
        }
    });
}

// Shapes take 3.7 KB on average, and a connector's row per bend of its route
// 110 bytes at most: room for that spares a large page the copies (and fresh
// memory) of growing its text. Room reserved and never written costs no memory.
std::size_t pageTextRoom(const Page& page) {
    // Example: 100 shapes, one of them a connector routed through 5 bends, reserve 100 × 4096 +
    // 4096 + 5 × 128 = 414,336 bytes.
    std::size_t room = page.shapes().size() * 4096 + 4096;
    for (const auto& s : page.shapes())
        if (const auto* bends = page.routeOf(s->id())) room += bends->size() * 128;
    return room;
}

std::string pageContents(Page& page, const Document& document) {
    return part([&](XmlStream& xml) {
        auto node = root(xml, "PageContents");
        // Glue is worked out once per page, before any shape is written, and shared by writeShape
        // and the connect rewriting below.
        const PageGlue glue(page);
        {
            auto shapes = xml.element("Shapes");
            for (const auto& s : page.shapes())
                writeShape(xml, *s, document, s->master() ? s->master()->id() : 0, &glue);
        }
        // A page without connects gets no Connects element.
        if (page.connects().empty()) return;
        auto connects = xml.element("Connects");
        for (const auto& c : page.connects()) {
            auto e = xml.element("Connect");
            e.attribute("FromSheet", c.fromShape);
            // A connect from a callout with a glued leader is rewritten to glue the leader's
            // control handle to the card's connection point.
            if (const LeaderGlue* leader = glue.leaderOf(c.fromShape)) {
                // A leader's control handle, glued to the card's connection point.
                e.attribute("FromCell", kLeaderCell);
                e.attribute("FromPart", kLeaderPart);
                e.attribute("ToSheet", c.toShape);
                e.attribute("ToCell", "Connections.X" + std::to_string(leader->row + 1));
                // The part is the connection point's part plus its 0-based row: row 0 gives 100.
                e.attribute("ToPart", kConnectionPointPart + leader->row);
                continue;
            }
            e.attribute("FromCell", c.fromCell);
            // Every FromCell other than BeginX gets part 12.
            e.attribute("FromPart", c.fromCell == "BeginX" ? 9 : 12);
            e.attribute("ToSheet", c.toShape);
            e.attribute("ToCell", c.toCell);
            e.attribute("ToPart", 3);
        }
    },
                pageTextRoom(page));
}

std::string mastersPart(const Document& document) {
    return part([&](XmlStream& xml) {
        auto node = root(xml, "Masters");
        int n = 1;
        for (const auto& m : document.masters()) {
            auto e = xml.element("Master");
            e.attribute("ID", m->id());
            e.attribute("NameU", xmlSafe(m->name()));
            e.attribute("Name", xmlSafe(m->name()));
            e.attribute("IconSize", 1);
            e.attribute("AlignName", 2);
            e.attribute("MatchByName", 0);
            e.attribute("IconUpdate", 1);
            // The same name with different salts gives the two differing GUIDs.
            e.attribute("UniqueID", masterGuid(m->name(), 1));
            e.attribute("BaseID", masterGuid(m->name(), 2));
            e.attribute("PatternFlags", 0);
            e.attribute("Hidden", 0);
            e.attribute("MasterType", 2);
            pageSheetNode(xml, m->pageSheet(), nullptr);
            xml.element("Rel").attribute("r:id", "rId" + std::to_string(n++));
        }
    });
}

std::string masterContents(Master& master, const Document& document) {
    return part([&](XmlStream& xml) {
        auto node = root(xml, "MasterContents");
        auto shapes = xml.element("Shapes");
        // A master's shape is written with no master id and no glue.
        writeShape(xml, master.shape(), document, 0, nullptr);
    });
}

std::string windowsPart(const Document& document) {
    return part([&](XmlStream& xml) {
        auto node = root(xml, "Windows", false);
        node.attribute("ClientWidth", 1280).attribute("ClientHeight", 800);
        // With no pages, the Windows element is written without a Window.
        if (document.pages().empty()) return;
        xml.element("Window")
            .attribute("ID", 0)
            .attribute("WindowType", "Drawing")
            .attribute("WindowState", 1073741824)
            .attribute("ContainerType", "Page")
            .attribute("Page", document.pages().front()->id())
            .attribute("ViewScale", -1);
    });
}

std::string corePart() {
    return part([&](XmlStream& xml) {
        auto node = xml.element("cp:coreProperties");
        node.attribute("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
        node.attribute("xmlns:dc", "http://purl.org/dc/elements/1.1/");
        xml.element("dc:language").text("en-US");
    });
}

std::string appPart(const Document& document) {
    return part([&](XmlStream& xml) {
        auto node = xml.element("Properties");
        node.attribute("xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
        xml.element("Application").text("Quillmap");
        if (!document.templateName().empty()) xml.element("Template").text(xmlSafe(document.templateName()));
    });
}

}  // namespace

void writeVsdx(Document& document, const std::filesystem::path& path, PackageCompression compression) {
    // All parts are built in memory first, so an error thrown while building them writes no file.
    writeZipPackage(vsdxParts(document), path, compression);
}

std::vector<PackagePart> vsdxParts(Document& document) {
    // Only drawings are accepted; the check comes before any part is built.
    if (document.kind() != Document::Kind::Drawing) throw DrawError("Only drawings can be saved.");
    std::vector<PackagePart> parts;
    parts.push_back({"[Content_Types].xml", contentTypes(document)});
    parts.push_back({"_rels/.rels",
                     relationships({{std::string(kDrawingRel) + "document", "visio/document.xml"},
                                    {"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                                     "core-properties",
                                     "docProps/core.xml"},
                                    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                     "extended-properties",
                                     "docProps/app.xml"}})});
    parts.push_back({"docProps/core.xml", corePart()});
    parts.push_back({"docProps/app.xml", appPart(document)});
    parts.push_back({"visio/document.xml", documentPart(document)});
    std::vector<std::pair<std::string, std::string>> docRels{{std::string(kDrawingRel) + "pages", "pages/pages.xml"},
                                                             {std::string(kDrawingRel) + "windows", "windows.xml"}};
    // The masters relationship is listed only when masters exist, matching the masters parts
    // written below.
    if (!document.masters().empty()) docRels.push_back({std::string(kDrawingRel) + "masters", "masters/masters.xml"});
    parts.push_back({"visio/_rels/document.xml.rels", relationships(docRels)});
    parts.push_back({"visio/windows.xml", windowsPart(document)});

    parts.push_back({"visio/pages/pages.xml", pagesPart(document)});
    std::vector<std::pair<std::string, std::string>> pageRels;
    for (std::size_t i = 1; i <= document.pages().size(); ++i)
        pageRels.push_back({std::string(kDrawingRel) + "page", "page" + std::to_string(i) + ".xml"});
    parts.push_back({"visio/pages/_rels/pages.xml.rels", relationships(pageRels)});

    // Position of each master in masters.xml, for the pages' relationships.
    std::vector<int> masterIds;
    for (const auto& m : document.masters()) masterIds.push_back(m->id());
    int pageNumber = 1;
    for (const auto& page : document.pages()) {
        std::string name = "page" + std::to_string(pageNumber++) + ".xml";
        parts.push_back({"visio/pages/" + name, pageContents(*page, document)});
        std::set<int> used;
        for (const auto& s : page->shapes())
            if (s->master()) used.insert(s->master()->id());
        std::vector<std::pair<std::string, std::string>> rels;
        // Only masters used on this page are listed, each named by its position in masters.xml.
        // With masters ids {7, 3} and a page using 3, the page gets "../masters/master2.xml" as
        // rId1.
        for (std::size_t i = 0; i < masterIds.size(); ++i)
            if (used.count(masterIds[i]))
                rels.push_back({std::string(kDrawingRel) + "master", "../masters/master" + std::to_string(i + 1) + ".xml"});
        parts.push_back({"visio/pages/_rels/" + name + ".rels", relationships(rels)});
    }
    // Master parts are numbered in list order, the same order masterIds used above, so the pages'
    // relationships point at the right master files.
    if (!document.masters().empty()) {
        parts.push_back({"visio/masters/masters.xml", mastersPart(document)});
        std::vector<std::pair<std::string, std::string>> rels;
        int n = 1;
        for (const auto& m : document.masters()) {
            std::string name = "master" + std::to_string(n++) + ".xml";
            rels.push_back({std::string(kDrawingRel) + "master", name});
            parts.push_back({"visio/masters/" + name, masterContents(*m, document)});
        }
        parts.push_back({"visio/masters/_rels/masters.xml.rels", relationships(rels)});
    }
    return parts;
}

}  // namespace qm::draw
