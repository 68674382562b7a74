#include "draw/format/VsdxWriter.h"

#include "core/TextUtil.h"
#include "draw/model/ColourPalette.h"
#include "draw/model/Document.h"
#include "draw/model/DrawError.h"
#include "draw/model/TextCodec.h"
#include "draw/format/GlueCells.h"
#include "draw/format/ZipPackage.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdio>
#include <set>
#include <utility>

namespace qm::draw {

namespace {

constexpr const char* kMainNs = "http://schemas.microsoft.com/office/visio/2012/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kDrawingRel = "http://schemas.microsoft.com/visio/2010/relationships/";

// ---- text and number forms ----

// Drops the characters XML cannot carry.
std::string xmlSafe(std::string_view utf8) {
    std::u32string kept;
    for (char32_t c : toCodePoints(utf8)) {
        bool legal = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                     (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (legal) kept += c;
    }
    return toUtf8(kept);
}

std::string number(double v) {
    if (v == 0) return "0";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string hexColour(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
    return buf;
}

std::string colourValue(const FormulaValue& v) {
    if (v.kind == FormulaValue::Kind::Colour) return hexColour(v.rgb);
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
    case FormulaValue::Kind::Error: return "0";
    default: return number(v.number);
    }
}

// Deterministic braces-GUID text for a master, derived from its name.
std::string masterGuid(const std::string& name, unsigned salt) {
    std::uint64_t h = 1469598103934665603ull ^ salt;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    std::uint64_t g = h * 0x9E3779B97F4A7C15ull;
    char buf[48];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(h >> 32),
                  static_cast<unsigned>((h >> 16) & 0xFFFF), static_cast<unsigned>(h & 0xFFFF),
                  static_cast<unsigned>(g >> 48), static_cast<unsigned long long>(g & 0xFFFFFFFFFFFFull));
    return buf;
}

// Appends straight to the part's text: a page of a large drawing is a few
// megabytes, which a stream and its copies would move twice more.
struct StringWriter : pugi::xml_writer {
    std::string& out;
    explicit StringWriter(std::string& text) : out(text) {}
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string serialise(const pugi::xml_document& doc) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    StringWriter writer(text);
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return text;
}

pugi::xml_node root(pugi::xml_document& doc, const char* name, bool withRelNs = true) {
    auto node = doc.append_child(name);
    node.append_attribute("xmlns") = kMainNs;
    if (withRelNs) node.append_attribute("xmlns:r") = kRelNs;
    node.append_attribute("xml:space") = "preserve";
    return node;
}

// ---- cells ----

void cellNode(pugi::xml_node parent, const std::string& name, const std::string& value,
              const std::string& formula = {}, const char* unit = nullptr) {
    auto c = parent.append_child("Cell");
    c.append_attribute("N") = name.c_str();
    c.append_attribute("V") = value.c_str();
    if (unit) c.append_attribute("U") = unit;
    if (!formula.empty()) c.append_attribute("F") = xmlSafe(formula).c_str();
}

void writeCell(pugi::xml_node parent, const std::string& name, const CellData& data, const FormulaValue& value) {
    std::string v = isColourCell(name) && value.kind != FormulaValue::Kind::Text ? colourValue(value) : valueText(value);
    cellNode(parent, name, v, data.formula);
    if (value.isError()) parent.last_child().append_attribute("E") = xmlSafe(value.text).c_str();
}

// Plain cells the package format knows; numbered layout cells stay in the model.
bool writable(const std::string& name) { return name.rfind("PageLayout.", 0) != 0; }

// ---- shapes ----


void geometrySection(pugi::xml_node shapeNode, int index, const GeometryPath& path, Shape& s) {
    auto section = shapeNode.append_child("Section");
    section.append_attribute("N") = "Geometry";
    section.append_attribute("IX") = index;
    cellNode(section, "NoFill", path.noFill ? "1" : "0");
    cellNode(section, "NoLine", path.noLine ? "1" : "0");
    cellNode(section, "NoShow", "0");
    cellNode(section, "NoSnap", "0");
    double w = s.valueOf("Width").number, h = s.valueOf("Height").number;
    auto term = [](const char* cell, double f) { return std::string(cell) + "*" + number(f); };
    int ix = 1;
    for (const auto& r : path.rows) {
        auto row = section.append_child("Row");
        const char* kind = r.kind == GeometryRow::Kind::MoveTo ? "MoveTo"
                           : r.kind == GeometryRow::Kind::LineTo ? "LineTo"
                           : r.kind == GeometryRow::Kind::ArcTo  ? "ArcTo"
                                                                 : "Ellipse";
        row.append_attribute("T") = kind;
        row.append_attribute("IX") = ix++;
        cellNode(row, "X", number(r.x * w), term("Width", r.x));
        cellNode(row, "Y", number(r.y * h), term("Height", r.y));
        if (r.kind == GeometryRow::Kind::ArcTo) cellNode(row, "A", number(r.a * w), term("Width", r.a));
        if (r.kind == GeometryRow::Kind::Ellipse) {
            cellNode(row, "A", number(r.a * w), term("Width", r.a));
            cellNode(row, "B", number(r.b * h), term("Height", r.b));
            cellNode(row, "C", number(r.c * w), term("Width", r.c));
            cellNode(row, "D", number(r.d * h), term("Height", r.d));
        }
    }
}

// An unfilled geometry section, for a line.
pugi::xml_node openLineSection(pugi::xml_node shapeNode, int index) {
    auto section = shapeNode.append_child("Section");
    section.append_attribute("N") = "Geometry";
    section.append_attribute("IX") = index;
    cellNode(section, "NoFill", "1");
    cellNode(section, "NoLine", "0");
    cellNode(section, "NoShow", "0");
    cellNode(section, "NoSnap", "0");
    return section;
}

// A path given in page inches, written in the shape's own coordinates.
void pathSection(pugi::xml_node shapeNode, int index, const std::vector<Point>& points, Shape& s) {
    auto section = openLineSection(shapeNode, index);
    // Once per path: a glued connector's pin follows its ends, which are
    // worked out afresh from the shapes they are glued to at every reading.
    const double left = s.left(), bottom = s.bottom();
    int ix = 1;
    for (const auto& p : points) {
        auto row = section.append_child("Row");
        row.append_attribute("T") = ix == 1 ? "MoveTo" : "LineTo";
        row.append_attribute("IX") = ix++;
        cellNode(row, "X", number(p.x - left));
        cellNode(row, "Y", number(p.y - bottom));
    }
}

// The leader of a callout: from the middle of its left side to its control
// handle, which is where the leader starts.
void leaderSection(pugi::xml_node shapeNode, int index, Point start, Shape& s) {
    auto section = openLineSection(shapeNode, index);
    auto from = section.append_child("Row");
    from.append_attribute("T") = "MoveTo";
    from.append_attribute("IX") = 1;
    cellNode(from, "X", "0", "Width*0");
    cellNode(from, "Y", number(s.valueOf("Height").number / 2), "Height*0.5");
    auto to = section.append_child("Row");
    to.append_attribute("T") = "LineTo";
    to.append_attribute("IX") = 2;
    cellNode(to, "X", number(start.x), kLeaderCell);
    cellNode(to, "Y", number(start.y), std::string(kLeaderCell) + ".Y");
}

// The control handle a callout's leader starts at, glued to a connection
// point of its card when the leader is glued.
void leaderHandleSection(pugi::xml_node shapeNode, Point start, const LeaderGlue* glue) {
    auto section = shapeNode.append_child("Section");
    section.append_attribute("N") = "Controls";
    auto row = section.append_child("Row");
    row.append_attribute("N") = std::string(kLeaderCell).substr(std::string_view("Controls.").size()).c_str();
    const std::string formula = glue ? connectionPointFormula(glue->card, glue->row + 1) : std::string();
    cellNode(row, "X", number(start.x), formula);
    cellNode(row, "Y", number(start.y), formula);
    cellNode(row, "XDyn", number(start.x), kLeaderCell);
    cellNode(row, "YDyn", number(start.y), std::string(kLeaderCell) + ".Y");
    cellNode(row, "XCon", "0");
    cellNode(row, "YCon", "0");
    cellNode(row, "CanGlue", "1");
    cellNode(row, "Prompt", "");
}

// The points callouts' leaders are glued to, as fractions of the card's size.
void connectionSection(pugi::xml_node shapeNode, const std::vector<Point>& points, Shape& s) {
    auto section = shapeNode.append_child("Section");
    section.append_attribute("N") = "Connection";
    const double w = s.valueOf("Width").number, h = s.valueOf("Height").number;
    int ix = 0;
    for (const Point& p : points) {
        auto row = section.append_child("Row");
        row.append_attribute("IX") = ix++;
        cellNode(row, "X", number(p.x * w), "Width*" + number(p.x));
        cellNode(row, "Y", number(p.y * h), "Height*" + number(p.y));
        cellNode(row, "DirX", "0");
        cellNode(row, "DirY", "0");
        cellNode(row, "Type", "0");
        cellNode(row, "AutoGen", "0");
    }
}

bool isEndPointCell(std::string_view name) {
    return equalsNoCase(name, "BeginX") || equalsNoCase(name, "BeginY") || equalsNoCase(name, "EndX") ||
           equalsNoCase(name, "EndY");
}

void textSections(pugi::xml_node shapeNode, Shape& s, const Document& doc) {
    const ShapeText& text = std::as_const(s).shapeText();
    auto chars = shapeNode.append_child("Section");
    chars.append_attribute("N") = "Character";
    for (std::size_t i = 0; i < text.charRows().size(); ++i) {
        const CharFormat& f = text.charRows()[i];
        auto row = chars.append_child("Row");
        row.append_attribute("IX") = static_cast<int>(i);
        const Font* font = doc.fontById(static_cast<int>(s.evaluate(f.font).number));
        cellNode(row, "Font", xmlSafe(font ? font->name : "Arial"));
        cellNode(row, "Color", colourValue(s.evaluate(f.color)), f.color.formula);
        cellNode(row, "Style", number(s.evaluate(f.style).number), f.style.formula);
        cellNode(row, "Size", number(s.evaluate(f.size).number), f.size.formula, "PT");
    }
    auto paras = shapeNode.append_child("Section");
    paras.append_attribute("N") = "Paragraph";
    for (std::size_t i = 0; i < text.paraRows().size(); ++i) {
        auto row = paras.append_child("Row");
        row.append_attribute("IX") = static_cast<int>(i);
        const ParaFormat& f = text.paraRows()[i];
        cellNode(row, "HorzAlign", number(s.evaluate(f.horzAlign).number), f.horzAlign.formula);
    }
}

void textNode(pugi::xml_node shapeNode, const Shape& s) {
    const ShapeText& text = s.shapeText();
    if (text.size() == 0) return;
    auto node = shapeNode.append_child("Text");
    int charRow = -1, paraRow = -1;
    std::u32string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        node.append_child(pugi::node_pcdata).set_value(xmlSafe(toUtf8(pending)).c_str());
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.paraRowOf()[i] != paraRow) {
            flush();
            paraRow = text.paraRowOf()[i];
            node.append_child("pp").append_attribute("IX") = paraRow;
        }
        if (text.charRowOf()[i] != charRow) {
            flush();
            charRow = text.charRowOf()[i];
            node.append_child("cp").append_attribute("IX") = charRow;
        }
        char32_t c = text.text()[i];
        // A line break is written as one LF: CR LF and a lone CR both become LF.
        if (c == U'\r') {
            if (i + 1 < text.size() && text.text()[i + 1] == U'\n') continue;
            c = U'\n';
        }
        pending += c;
    }
    flush();
}

void writeShape(pugi::xml_node parent, Shape& s, const Document& doc, int masterId, const PageGlue* glue) {
    auto node = parent.append_child("Shape");
    node.append_attribute("ID") = s.id();
    node.append_attribute("NameU") = xmlSafe(s.nameU()).c_str();
    node.append_attribute("Name") = xmlSafe(s.name()).c_str();
    node.append_attribute("Type") = "Shape";
    if (masterId > 0) node.append_attribute("Master") = masterId;
    node.append_attribute("LineStyle") = 0;
    node.append_attribute("FillStyle") = 0;
    node.append_attribute("TextStyle") = 0;
    for (const auto& [name, data] : s.plainCells()) {
        if (!writable(name)) continue;
        // A callout is 2-D: its leader starts at a control handle, not at an end point.
        if (s.hasLeader() && isEndPointCell(name)) continue;
        const auto walking = glue && isEndPointCell(name) ? glue->endFormula(s, equalsNoCase(std::string_view(name).substr(0, 5), "Begin"))
                                                          : std::nullopt;
        if (walking) cellNode(node, name, valueText(s.valueOf(name)), *walking);
        else writeCell(node, name, data, s.valueOf(name));
    }
    if (glue)
        for (bool begin : {true, false})
            if (const auto trigger = glue->triggerFormula(s, begin))
                cellNode(node, begin ? "BegTrigger" : "EndTrigger", "2", *trigger);
    if (!s.layerIndices().empty()) {
        std::string members;
        for (int l : s.layerIndices()) members += (members.empty() ? "" : ";") + std::to_string(l);
        cellNode(node, "LayerMember", members);
    }
    textSections(node, s, doc);
    if (!s.properties().empty()) {
        auto section = node.append_child("Section");
        section.append_attribute("N") = "Property";
        for (const auto& p : s.properties()) {
            auto row = section.append_child("Row");
            row.append_attribute("N") = xmlSafe(p.name).c_str();
            writeCell(row, "Value", p.value, s.evaluate(p.value));
            cellNode(row, "Label", xmlSafe(p.label));
            cellNode(row, "Type", std::to_string(static_cast<int>(p.type)));
        }
    }
    if (!s.hyperlinks().empty()) {
        auto section = node.append_child("Section");
        section.append_attribute("N") = "Hyperlink";
        int n = 1;
        for (const auto& h : s.hyperlinks()) {
            auto row = section.append_child("Row");
            row.append_attribute("N") = ("Row_" + std::to_string(n++)).c_str();
            cellNode(row, "Description", xmlSafe(h.description));
            cellNode(row, "Address", xmlSafe(h.address));
        }
    }
    if (!s.tabRows().empty()) {
        auto section = node.append_child("Section");
        section.append_attribute("N") = "Tabs";
        int ix = 0;
        for (const auto& t : s.tabRows()) {
            auto row = section.append_child("Row");
            row.append_attribute("IX") = ix++;
            cellNode(row, "Position", number(s.evaluate(t.cells[1]).number), t.cells[1].formula);
            cellNode(row, "Alignment", number(s.evaluate(t.cells[2]).number), t.cells[2].formula);
        }
    }
    const LeaderGlue* leader = glue ? glue->leaderOf(s.id()) : nullptr;
    const Point leaderStart =
        leader ? leader->onCallout : Point{s.valueOf("BeginX").number - s.left(), s.valueOf("BeginY").number - s.bottom()};
    if (s.hasLeader()) leaderHandleSection(node, leaderStart, leader);
    if (const auto* points = glue ? glue->connectionPointsOf(s.id()) : nullptr) connectionSection(node, *points, s);
    int geometryIndex = 0;
    Page* page = s.containingPage();
    if (s.isOneD() && page) {
        pathSection(node, geometryIndex++, page->connectorPath(s), s);
    } else {
        for (const auto& path : s.geometry()) geometrySection(node, geometryIndex++, path, s);
        if (s.hasLeader()) leaderSection(node, geometryIndex++, leaderStart, s);
    }
    textNode(node, s);
}

// ---- parts ----

std::string relationships(const std::vector<std::pair<std::string, std::string>>& rels) {
    pugi::xml_document doc;
    auto node = doc.append_child("Relationships");
    node.append_attribute("xmlns") = kPackageRelNs;
    int n = 1;
    for (const auto& [type, target] : rels) {
        auto r = node.append_child("Relationship");
        r.append_attribute("Id") = ("rId" + std::to_string(n++)).c_str();
        r.append_attribute("Type") = type.c_str();
        r.append_attribute("Target") = target.c_str();
    }
    return serialise(doc);
}

std::string contentTypes(const Document& document) {
    pugi::xml_document doc;
    auto types = doc.append_child("Types");
    types.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
    auto def = [&](const char* ext, const char* type) {
        auto d = types.append_child("Default");
        d.append_attribute("Extension") = ext;
        d.append_attribute("ContentType") = type;
    };
    auto over = [&](const std::string& part, const char* type) {
        auto o = types.append_child("Override");
        o.append_attribute("PartName") = part.c_str();
        o.append_attribute("ContentType") = type;
    };
    def("rels", "application/vnd.openxmlformats-package.relationships+xml");
    def("xml", "application/xml");
    over("/visio/document.xml", "application/vnd.ms-visio.drawing.main+xml");
    over("/visio/pages/pages.xml", "application/vnd.ms-visio.pages+xml");
    for (std::size_t i = 1; i <= document.pages().size(); ++i)
        over("/visio/pages/page" + std::to_string(i) + ".xml", "application/vnd.ms-visio.page+xml");
    if (!document.masters().empty()) {
        over("/visio/masters/masters.xml", "application/vnd.ms-visio.masters+xml");
        for (std::size_t i = 1; i <= document.masters().size(); ++i)
            over("/visio/masters/master" + std::to_string(i) + ".xml", "application/vnd.ms-visio.master+xml");
    }
    over("/visio/windows.xml", "application/vnd.ms-visio.windows+xml");
    over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    over("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    return serialise(doc);
}

std::string documentPart(const Document& document) {
    pugi::xml_document doc;
    auto node = root(doc, "VisioDocument");
    auto settings = node.append_child("DocumentSettings");
    settings.append_attribute("TopPage") = 0;
    settings.append_attribute("DefaultTextStyle") = 0;
    settings.append_attribute("DefaultLineStyle") = 0;
    settings.append_attribute("DefaultFillStyle") = 0;
    settings.append_attribute("DefaultGuideStyle") = 0;
    auto colours = node.append_child("Colors");
    for (int i = 0; i < kPaletteSize; ++i) {
        auto c = colours.append_child("ColorEntry");
        c.append_attribute("IX") = i;
        c.append_attribute("RGB") = hexColour(paletteColour(i)).c_str();
    }
    auto faces = node.append_child("FaceNames");
    for (const auto& f : document.fonts()) {
        auto face = faces.append_child("FaceName");
        face.append_attribute("NameU") = f.name.c_str();
        face.append_attribute("Name") = f.name.c_str();
    }
    auto styles = node.append_child("StyleSheets");
    auto style = styles.append_child("StyleSheet");
    style.append_attribute("ID") = 0;
    style.append_attribute("NameU") = "No Style";
    style.append_attribute("Name") = "No Style";
    Shape defaults;
    for (const auto& [name, data] : defaults.plainCells())
        if (name != "Comment" && name != "EventDrop" && name != "IsTextEditTarget")
            writeCell(style, name, data, defaults.valueOf(name));
    auto chars = style.append_child("Section");
    chars.append_attribute("N") = "Character";
    auto row = chars.append_child("Row");
    row.append_attribute("IX") = 0;
    cellNode(row, "Font", "Arial");
    cellNode(row, "Color", "#000000");
    cellNode(row, "Style", "0");
    cellNode(row, "Size", number(12.0 / 72), {}, "PT");
    auto sheet = node.append_child("DocumentSheet");
    sheet.append_attribute("NameU") = "TheDoc";
    sheet.append_attribute("Name") = "TheDoc";
    sheet.append_attribute("LineStyle") = 0;
    sheet.append_attribute("FillStyle") = 0;
    sheet.append_attribute("TextStyle") = 0;
    return serialise(doc);
}

void pageSheetNode(pugi::xml_node parent, Page* page) {
    auto sheet = parent.append_child("PageSheet");
    sheet.append_attribute("LineStyle") = 0;
    sheet.append_attribute("FillStyle") = 0;
    sheet.append_attribute("TextStyle") = 0;
    if (!page) {
        cellNode(sheet, "PageWidth", "8.5");
        cellNode(sheet, "PageHeight", "11");
        return;
    }
    Sheet& ps = page->pageSheet();
    for (const auto& [name, data] : ps.plainCells())
        if (writable(name)) writeCell(sheet, name, data, ps.valueOf(name));
    if (page->layers().empty()) return;
    auto section = sheet.append_child("Section");
    section.append_attribute("N") = "Layer";
    for (const auto& layer : page->layers()) {
        auto row = section.append_child("Row");
        row.append_attribute("IX") = layer->index();
        cellNode(row, "Name", xmlSafe(layer->name()));
        cellNode(row, "NameUniv", xmlSafe(layer->name()));
        for (const auto& [name, data] : layer->plainCells()) {
            FormulaValue v = layer->valueOf(name);
            cellNode(row, name, valueText(v), data.formula);
        }
    }
}

std::string pagesPart(const Document& document) {
    pugi::xml_document doc;
    auto node = root(doc, "Pages");
    int n = 1;
    for (const auto& page : document.pages()) {
        auto p = node.append_child("Page");
        p.append_attribute("ID") = page->id();
        p.append_attribute("NameU") = xmlSafe(page->name()).c_str();
        p.append_attribute("Name") = xmlSafe(page->name()).c_str();
        p.append_attribute("ViewScale") = 1;
        p.append_attribute("ViewCenterX") = number(page->pageSheet().valueOf("PageWidth").number / 2).c_str();
        p.append_attribute("ViewCenterY") = number(page->pageSheet().valueOf("PageHeight").number / 2).c_str();
        pageSheetNode(p, page.get());
        p.append_child("Rel").append_attribute("r:id") = ("rId" + std::to_string(n++)).c_str();
    }
    return serialise(doc);
}

std::string pageContents(Page& page, const Document& document) {
    pugi::xml_document doc;
    auto node = root(doc, "PageContents");
    auto shapes = node.append_child("Shapes");
    const PageGlue glue(page);
    for (const auto& s : page.shapes()) writeShape(shapes, *s, document, s->master() ? s->master()->id() : 0, &glue);
    if (!page.connects().empty()) {
        auto connects = node.append_child("Connects");
        for (const auto& c : page.connects()) {
            auto e = connects.append_child("Connect");
            e.append_attribute("FromSheet") = c.fromShape;
            if (const LeaderGlue* leader = glue.leaderOf(c.fromShape)) {
                // A leader's control handle, glued to the card's connection point.
                e.append_attribute("FromCell") = kLeaderCell;
                e.append_attribute("FromPart") = kLeaderPart;
                e.append_attribute("ToSheet") = c.toShape;
                e.append_attribute("ToCell") = ("Connections.X" + std::to_string(leader->row + 1)).c_str();
                e.append_attribute("ToPart") = kConnectionPointPart + leader->row;
                continue;
            }
            e.append_attribute("FromCell") = c.fromCell.c_str();
            e.append_attribute("FromPart") = c.fromCell == "BeginX" ? 9 : 12;
            e.append_attribute("ToSheet") = c.toShape;
            e.append_attribute("ToCell") = c.toCell.c_str();
            e.append_attribute("ToPart") = 3;
        }
    }
    return serialise(doc);
}

std::string mastersPart(const Document& document) {
    pugi::xml_document doc;
    auto node = root(doc, "Masters");
    int n = 1;
    for (const auto& m : document.masters()) {
        auto e = node.append_child("Master");
        e.append_attribute("ID") = m->id();
        e.append_attribute("NameU") = xmlSafe(m->name()).c_str();
        e.append_attribute("Name") = xmlSafe(m->name()).c_str();
        e.append_attribute("IconSize") = 1;
        e.append_attribute("AlignName") = 2;
        e.append_attribute("MatchByName") = 0;
        e.append_attribute("IconUpdate") = 1;
        e.append_attribute("UniqueID") = masterGuid(m->name(), 1).c_str();
        e.append_attribute("BaseID") = masterGuid(m->name(), 2).c_str();
        e.append_attribute("PatternFlags") = 0;
        e.append_attribute("Hidden") = 0;
        e.append_attribute("MasterType") = 2;
        pageSheetNode(e, nullptr);
        e.append_child("Rel").append_attribute("r:id") = ("rId" + std::to_string(n++)).c_str();
    }
    return serialise(doc);
}

std::string masterContents(Master& master, const Document& document) {
    pugi::xml_document doc;
    auto node = root(doc, "MasterContents");
    auto shapes = node.append_child("Shapes");
    writeShape(shapes, master.shape(), document, 0, nullptr);
    return serialise(doc);
}

std::string windowsPart(const Document& document) {
    pugi::xml_document doc;
    auto node = root(doc, "Windows", false);
    node.append_attribute("ClientWidth") = 1280;
    node.append_attribute("ClientHeight") = 800;
    if (document.pages().empty()) return serialise(doc);
    auto w = node.append_child("Window");
    w.append_attribute("ID") = 0;
    w.append_attribute("WindowType") = "Drawing";
    w.append_attribute("WindowState") = 1073741824;
    w.append_attribute("ContainerType") = "Page";
    w.append_attribute("Page") = document.pages().front()->id();
    w.append_attribute("ViewScale") = -1;
    return serialise(doc);
}

std::string corePart() {
    pugi::xml_document doc;
    auto node = doc.append_child("cp:coreProperties");
    node.append_attribute("xmlns:cp") = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
    node.append_attribute("xmlns:dc") = "http://purl.org/dc/elements/1.1/";
    node.append_child("dc:language").text() = "en-US";
    return serialise(doc);
}

std::string appPart(const Document& document) {
    pugi::xml_document doc;
    auto node = doc.append_child("Properties");
    node.append_attribute("xmlns") = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
    node.append_child("Application").text() = "Quillmap";
    if (!document.templateName().empty())
        node.append_child("Template").text() = xmlSafe(document.templateName()).c_str();
    return serialise(doc);
}

}  // namespace

void writeVsdx(Document& document, const std::filesystem::path& path, PackageCompression compression) {
    writeZipPackage(vsdxParts(document), path, compression);
}

std::vector<PackagePart> vsdxParts(Document& document) {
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
        for (std::size_t i = 0; i < masterIds.size(); ++i)
            if (used.count(masterIds[i]))
                rels.push_back({std::string(kDrawingRel) + "master", "../masters/master" + std::to_string(i + 1) + ".xml"});
        parts.push_back({"visio/pages/_rels/" + name + ".rels", relationships(rels)});
    }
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
