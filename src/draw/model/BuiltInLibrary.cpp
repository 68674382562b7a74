/*
 * Builds the built-in template and stencils in memory. fillTemplate gives a drawing its one page,
 * and fillStencil adds masters for one of three stencil names. Each master is a shape given its
 * size, colours, formulas and geometry paths. Geometry is written in fractions of the shape's
 * width and height, using small row helpers gathered into closed polygons or open polylines. Names
 * are matched without regard to case, and an unknown name adds nothing and returns false.
 */
#include "draw/model/BuiltInLibrary.h"

#include "core/TextUtil.h"
#include "draw/model/Document.h"

#include <cmath>
#include <cstdint>

namespace qm::draw {

namespace {

using RowKind = GeometryRow::Kind;

GeometryRow moveTo(double x, double y) { return {RowKind::MoveTo, x, y}; }
GeometryRow lineTo(double x, double y) { return {RowKind::LineTo, x, y}; }
GeometryRow arcTo(double x, double y, double bow) { return {RowKind::ArcTo, x, y, bow}; }
GeometryRow ellipse(double cx, double cy, double rx, double ry) {
    // An ellipse row holds the centre, then the point at the end of the x radius, then the point
    // at the end of the y radius; for example, ellipse(0.5, 0.5, 0.3, 0.23) gives (0.5, 0.5),
    // (0.8, 0.5) and (0.5, 0.73).
    return {RowKind::Ellipse, cx, cy, cx + rx, cy, cx, cy + ry};
}

// The points must hold at least one entry. A closing row back to the first point is added, so four
// corners make five rows: one moveTo and four lineTo.
GeometryPath polygon(std::vector<std::pair<double, double>> points, bool noFill = false) {
    GeometryPath path;
    path.noFill = noFill;
    path.rows.push_back(moveTo(points[0].first, points[0].second));
    for (std::size_t i = 1; i < points.size(); ++i) path.rows.push_back(lineTo(points[i].first, points[i].second));
    path.rows.push_back(lineTo(points[0].first, points[0].second));
    return path;
}

// Like polygon, but with no closing row and never filled, for open marks such as brackets and
// lines.
GeometryPath polyline(std::vector<std::pair<double, double>> points) {
    GeometryPath path;
    path.noFill = true;
    path.rows.push_back(moveTo(points[0].first, points[0].second));
    for (std::size_t i = 1; i < points.size(); ++i) path.rows.push_back(lineTo(points[i].first, points[i].second));
    return path;
}

// The unit square, covering the shape's whole box.
GeometryPath rectangle(bool noFill = false) { return polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, noFill); }

// Unlike polygon, an oval is unfilled unless told otherwise.
GeometryPath oval(double cx, double cy, double rx, double ry, bool noFill = true) {
    GeometryPath path;
    path.noFill = noFill;
    path.rows.push_back(ellipse(cx, cy, rx, ry));
    return path;
}

void setRgb(Shape& s, const char* cell, std::uint32_t rgb) {
    // The colour is set as a plain value with no formula.
    s.define(cell, CellData{{}, nullptr, FormulaValue::ofColour(rgb)});
}

void setSize(Shape& s, double width, double height) {
    s.defineNumber("Width", width);
    s.defineNumber("Height", height);
}

// Character size and weight of the shape's first (default) run.
void setCharacter(Shape& s, double points, bool bold) {
    // Sizes are kept in inches, so 8 points becomes 8 / 72, about 0.111. Style 1 is bold and 0 is
    // plain. The shape must already have its first character row.
    CharFormat& f = s.shapeText().charRows()[0];
    f.size = CellData::ofNumber(points / 72);
    f.style = CellData::ofNumber(bold ? 1 : 0);
}

// ---- Flowchart shapes ----

void addProcess(Document& doc) {
    Shape& s = doc.addMaster("Process").shape();
    setSize(s, 1, 0.75);
    setRgb(s, "FillForegnd", 0xEAF1FB);
    s.geometry() = {rectangle()};
    // The three custom properties start at zero or empty text, typed as currency, number and
    // string.
    s.addProperty({"Cost", "Cost", CustomProperty::Currency, CellData::ofNumber(0)});
    s.addProperty({"Duration", "Duration", CustomProperty::Number, CellData::ofNumber(0)});
    s.addProperty({"Resources", "Resources", CustomProperty::String, CellData::ofText("")});
}

void addDecision(Document& doc) {
    Shape& s = doc.addMaster("Decision").shape();
    setSize(s, 1, 0.75);
    setRgb(s, "FillForegnd", 0xFFF4D6);
    // A diamond whose corners sit at the middle of each side of the box.
    s.geometry() = {polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}})};
}

void addTerminator(Document& doc) {
    Shape& s = doc.addMaster("Terminator").shape();
    setSize(s, 1, 0.375);
    setRgb(s, "FillForegnd", 0xE3F4E1);
    GeometryPath p;
    // Two straight sides joined by arcs with a bow of -0.2 at the right and left ends, giving the
    // rounded ends.
    p.rows = {moveTo(0.2, 0), lineTo(0.8, 0), arcTo(0.8, 1, -0.2), lineTo(0.2, 1), arcTo(0.2, 0, -0.2)};
    s.geometry() = {p};
}

void addAnnotation(Document& doc) {
    Shape& s = doc.addMaster("Annotation").shape();
    setSize(s, 1.5, 0.5);
    // Pattern 0 leaves the bracket unfilled.
    s.defineNumber("FillPattern", 0);
    s.setLeader(true);
    // The leader starts left of the bracket until it is glued to a shape.
    s.defineFormula("BeginX", "PinX-Width*0.75");
    s.defineFormula("BeginY", "PinY");
    // Left alignment (0) keeps the text next to the open bracket.
    s.shapeText().paraRows()[0].horzAlign = CellData::ofNumber(0);
    // An open bracket along the left edge only, one tenth of the width deep.
    s.geometry() = {polyline({{0.1, 1}, {0, 1}, {0, 0}, {0.1, 0}})};
}

void addConnector(Document& doc) {
    Shape& s = doc.addMaster("Dynamic connector").shape();
    s.setOneD(true);
    // Routable: a drawing application lays the line anew when a glued end moves.
    s.defineNumber("ObjType", 2);
    s.defineNumber("BeginX", 0);
    s.defineNumber("BeginY", 0);
    s.defineNumber("EndX", 1);
    s.defineNumber("EndY", 0);
    // The pin, width and height all follow from the end points; for example, begin (0, 0) and end
    // (1, 0) give Width 1, Height 0 and pin (0.5, 0). GUARD keeps a later write to these cells
    // from replacing the formulas.
    s.defineFormula("PinX", "GUARD((BeginX+EndX)/2)");
    s.defineFormula("PinY", "GUARD((BeginY+EndY)/2)");
    s.defineFormula("Width", "GUARD(EndX-BeginX)");
    s.defineFormula("Height", "GUARD(EndY-BeginY)");
    s.defineFormula("LocPinX", "GUARD(Width*0.5)");
    s.defineFormula("LocPinY", "GUARD(Height*0.5)");
    // The label sits in a box of its own at the middle of the line.
    s.defineFormula("TxtPinX", "Width*0.5");
    s.defineFormula("TxtPinY", "Height*0.5");
    s.defineFormula("TxtWidth", "1.5 in");
    s.defineFormula("TxtHeight", "0.4 in");
    s.defineFormula("TxtLocPinX", "TxtWidth*0.5");
    s.defineFormula("TxtLocPinY", "TxtHeight*0.5");
    s.defineNumber("TxtAngle", 0);
    s.defineNumber("EndArrow", 4);
    s.defineNumber("FillPattern", 0);
    // The label is 8 point and plain.
    setCharacter(s, 8, false);
}

// ---- Backgrounds ----

enum class Motif { None, Lines, Grid, Stripes, Web, Rain, Leaves, Orbits, Horizon, Globe, Compass,
                   Clouds, Skyline, Peaks, Triangles, Stars, Trail, Waves };

// The fill and line colours are passed to setRgb as they stand.
struct Background { const char* name; std::uint32_t fill; std::uint32_t line; Motif motif; };

// The order of this table is the order backgroundNames gives.
constexpr Background kBackgrounds[] = {
    {"Background steel", 0xE4E8EC, 0xB8C0C8, Motif::Lines},
    {"Background high-tech", 0xE6F0F7, 0x9DB8CF, Motif::Grid},
    {"Background stripes", 0xF4F1EA, 0xD9D0BC, Motif::Stripes},
    {"Background web", 0xF2F2F2, 0xC8C8C8, Motif::Web},
    {"Background rain", 0xEAF0F5, 0xAFC3D4, Motif::Rain},
    {"Background leaf", 0xEEF5E9, 0xA9C79A, Motif::Leaves},
    {"Background orbit", 0xEFEDF7, 0xB5AED6, Motif::Orbits},
    {"Background horizon", 0xF7F1E6, 0xD6B98C, Motif::Horizon},
    {"Background world", 0xE8F2F4, 0x9CC3CB, Motif::Globe},
    {"Background compass", 0xF5F2EC, 0xC9B99A, Motif::Compass},
    {"Background clouds", 0xEDF4FA, 0xC4D8EA, Motif::Clouds},
    {"Background city", 0xEEEEF2, 0xAAAABB, Motif::Skyline},
    {"Background mountains", 0xEEF2F0, 0xA8BCB2, Motif::Peaks},
    {"Background none", 0xFFFFFF, 0xFFFFFF, Motif::None},
    {"Background geometric", 0xF4EEF2, 0xCFAFC4, Motif::Triangles},
    {"Background cosmic", 0xE9E8F2, 0xA7A3C9, Motif::Stars},
    {"Background expedition", 0xF5F0E4, 0xC8B48A, Motif::Trail},
    {"Background tranquil", 0xEAF4F2, 0xA9D0C8, Motif::Waves},
};

// Returns the motif's marks in unit coordinates, to be laid over the page-filling base; None gives
// no paths.
std::vector<GeometryPath> motifPaths(Motif motif) {
    std::vector<GeometryPath> paths;
    switch (motif) {
    case Motif::None: return paths;
    case Motif::Lines:
        // Nineteen horizontal lines, one every twentieth of the height, leaving the edges at 0 and
        // 1 bare.
        for (int i = 1; i < 20; ++i) paths.push_back(polyline({{0, i / 20.0}, {1, i / 20.0}}));
        break;
    case Motif::Grid:
        // Nine vertical and nine horizontal lines, one every tenth.
        for (int i = 1; i < 10; ++i) {
            paths.push_back(polyline({{i / 10.0, 0}, {i / 10.0, 1}}));
            paths.push_back(polyline({{0, i / 10.0}, {1, i / 10.0}}));
        }
        break;
    case Motif::Stripes:
        // Eleven vertical lines, one every twelfth of the width.
        for (int i = 1; i < 12; ++i) paths.push_back(polyline({{i / 12.0, 0}, {i / 12.0, 1}}));
        break;
    case Motif::Web:
        // Both sets of lines run at 45 degrees: the first set above the main diagonal and the
        // second below it, stepping by an eighth.
        for (int i = 0; i <= 8; ++i) {
            paths.push_back(polyline({{0, i / 8.0}, {1 - i / 8.0, 1}}));
            paths.push_back(polyline({{i / 8.0, 0}, {1, 1 - i / 8.0}}));
        }
        break;
    case Motif::Rain:
        for (int i = 0; i < 40; ++i) {
            // fmod of growing multiples scatters the drops without a random source. Keeping y
            // under 0.95 keeps the 0.04-tall streak under 0.99. For example, i = 1 gives a streak
            // from (0.173, 0.417) to (0.183, 0.377).
            double x = std::fmod(i * 0.173, 1.0), y = std::fmod(i * 0.377, 0.95);
            paths.push_back(polyline({{x, y + 0.04}, {x + 0.01, y}}));
        }
        break;
    case Motif::Leaves:
        for (int i = 0; i < 12; ++i)
            paths.push_back(oval(std::fmod(i * 0.29, 0.9) + 0.05, std::fmod(i * 0.41, 0.9) + 0.05, 0.04, 0.02));
        break;
    case Motif::Orbits:
        // Four ovals share the centre, their radii growing from 0.12 by 0.09 up to 0.48 by 0.36.
        for (int i = 1; i <= 4; ++i) paths.push_back(oval(0.5, 0.5, 0.12 * i, 0.09 * i));
        break;
    case Motif::Horizon:
        paths.push_back(polyline({{0, 0.3}, {1, 0.3}}));
        paths.push_back(oval(0.75, 0.3, 0.08, 0.06));
        break;
    case Motif::Globe:
        paths.push_back(oval(0.5, 0.5, 0.3, 0.23));
        paths.push_back(oval(0.5, 0.5, 0.12, 0.23));
        paths.push_back(polyline({{0.2, 0.5}, {0.8, 0.5}}));
        break;
    case Motif::Compass:
        paths.push_back(oval(0.5, 0.5, 0.2, 0.15));
        paths.push_back(polyline({{0.5, 0.25}, {0.5, 0.75}}));
        paths.push_back(polyline({{0.25, 0.5}, {0.75, 0.5}}));
        break;
    case Motif::Clouds:
        // Alternate clouds sit at heights 0.88 and 0.83, stepping 0.18 across the page.
        for (int i = 0; i < 5; ++i) paths.push_back(oval(0.15 + i * 0.18, 0.88 - (i % 2) * 0.05, 0.07, 0.025));
        break;
    case Motif::Skyline:
        paths.push_back(polyline({{0, 0.1}, {0.1, 0.1}, {0.1, 0.22}, {0.2, 0.22}, {0.2, 0.15}, {0.32, 0.15},
                                  {0.32, 0.28}, {0.4, 0.28}, {0.4, 0.12}, {0.55, 0.12}, {0.55, 0.25},
                                  {0.65, 0.25}, {0.65, 0.18}, {0.8, 0.18}, {0.8, 0.3}, {0.9, 0.3},
                                  {0.9, 0.1}, {1, 0.1}}));
        break;
    case Motif::Peaks:
        paths.push_back(polyline({{0, 0.1}, {0.15, 0.3}, {0.3, 0.15}, {0.5, 0.38}, {0.7, 0.18},
                                  {0.85, 0.3}, {1, 0.12}}));
        break;
    case Motif::Triangles:
        for (int i = 0; i < 6; ++i) {
            double x = i / 6.0;
            // Six unfilled triangles stand along the bottom edge, each a sixth of the width wide
            // with its apex 0.08 up.
            paths.push_back(polygon({{x, 0}, {x + 1 / 6.0, 0}, {x + 1 / 12.0, 0.08}}, true));
        }
        break;
    case Motif::Stars:
        for (int i = 0; i < 30; ++i)
            paths.push_back(oval(std::fmod(i * 0.317, 1.0), std::fmod(i * 0.533, 1.0), 0.004, 0.003));
        break;
    case Motif::Trail:
        paths.push_back(polyline({{0.05, 0.1}, {0.25, 0.3}, {0.4, 0.25}, {0.6, 0.55}, {0.75, 0.5}, {0.95, 0.9}}));
        break;
    case Motif::Waves: {
        GeometryPath wave;
        wave.noFill = true;
        wave.rows.push_back(moveTo(0, 0.15));
        // Eight arcs, each an eighth of the width, whose bow changes sign each time so the line
        // swings up and down.
        for (int i = 1; i <= 8; ++i) wave.rows.push_back(arcTo(i / 8.0, 0.15, (i % 2 ? 0.02 : -0.02)));
        paths.push_back(wave);
        break;
    }
    }
    return paths;
}

void addBackground(Document& doc, const Background& bg) {
    Shape& s = doc.addMaster(bg.name).shape();
    // Page-sized by guarded formulas, so a drop and a later page resize keep it so.
    s.defineFormula("Width", "GUARD(ThePage!PageWidth)");
    s.defineFormula("Height", "GUARD(ThePage!PageHeight)");
    s.defineFormula("PinX", "GUARD(ThePage!PageWidth*0.5)");
    s.defineFormula("PinY", "GUARD(ThePage!PageHeight*0.5)");
    setRgb(s, "FillForegnd", bg.fill);
    setRgb(s, "LineColor", bg.line);
    // The plain background draws no fill and no line, and it has no geometry at all.
    if (bg.motif == Motif::None) {
        s.defineNumber("FillPattern", 0);
        s.defineNumber("LinePattern", 0);
        return;
    }
    GeometryPath base = rectangle();
    // The base paints the fill colour with no outline, so only the motif's marks show in the line
    // colour.
    base.noLine = true;
    s.geometry().push_back(base);
    for (auto& p : motifPaths(bg.motif)) s.geometry().push_back(std::move(p));
}

// ---- Borders and titles ----

void addTitleBlock(Document& doc) {
    Shape& s = doc.addMaster("Title block deco").shape();
    // The page places the block's centre at a fifth of its width plus 0.875 in
    // from the left edge: a block wider than about 2.9 in would stand out past it.
    setSize(s, 2.75, 0.6);
    setRgb(s, "FillForegnd", 0xF3F6FA);
    setRgb(s, "LineColor", 0x3A5A80);
    setCharacter(s, 18, true);
    // In a 2.75 by 0.6 block, the inner frame is inset 0.055 in at the sides and 0.048 in at the
    // top and bottom. The filled bar along the left edge is 0.11 in wide.
    GeometryPath inner = polygon({{0.02, 0.08}, {0.98, 0.08}, {0.98, 0.92}, {0.02, 0.92}}, true);
    GeometryPath bar = polygon({{0, 0}, {0.04, 0}, {0.04, 1}, {0, 1}});
    s.geometry() = {rectangle(), inner, bar};
}

}  // namespace

const std::vector<std::string>& backgroundNames() {
    // The list is built once on first use and copies the names from the table, so it stays in step
    // with the table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& b : kBackgrounds) n.emplace_back(b.name);
        return n;
    }();
    return names;
}

bool fillTemplate(std::string_view templateName, Document& drawing) {
    if (!equalsNoCase(templateName, kFlowchartTemplate)) return false;
    // The stored name is the constant's spelling, whatever case the caller used.
    drawing.setTemplateName(kFlowchartTemplate);
    drawing.addPage("Page-1");  // Letter, in inches
    return true;
}

bool fillStencil(std::string_view stencilName, Document& stencil) {
    // Each stencil adds its masters in a fixed order; the flowchart stencil always adds exactly
    // five.
    if (equalsNoCase(stencilName, kFlowchartStencil)) {
        addProcess(stencil);
        addDecision(stencil);
        addTerminator(stencil);
        addAnnotation(stencil);
        addConnector(stencil);
        return true;
    }
    if (equalsNoCase(stencilName, kBackgroundsStencil)) {
        for (const auto& bg : kBackgrounds) addBackground(stencil, bg);
        return true;
    }
    if (equalsNoCase(stencilName, kBordersStencil)) {
        addTitleBlock(stencil);
        return true;
    }
    return false;
}

}  // namespace qm::draw
