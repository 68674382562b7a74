/*
 * Turns a saved Document into a RenderedDrawing: one RenderedPage per page, filled by a
 * PageDrawing that takes each shape in turn. A shape is first checked against what this converter
 * draws and is refused with a DrawError otherwise. Connectors then become routed line paths with
 * an optional arrowhead; other shapes become fill and line paths from their geometry, plus any
 * leader line; and any text becomes a box of aligned paragraphs and styled runs. Coordinates pass
 * through PageFrame, which turns page inches with y up into y down. Any error ends the whole
 * conversion.
 */
#include "draw/format/DrawingAsSaved.h"

#include "draw/format/GlueCells.h"
#include "draw/format/LineSteps.h"
#include "draw/model/ColourPalette.h"
#include "draw/model/Document.h"
#include "draw/model/PageGeometry.h"
#include "draw/model/DrawError.h"
#include "draw/render/Arrowhead.h"
#include "draw/render/SvgPathData.h"

#include <cmath>

namespace qm::draw {

namespace {

using Kind = PathSegment::Kind;

// An explicit colour value is used as is; a plain number is taken as a palette index.
std::uint32_t colourOf(const FormulaValue& v) {
    if (v.kind == FormulaValue::Kind::Colour) return v.rgb;
    return paletteColour(static_cast<int>(v.number));
}

// Exact comparison: points that differ by any amount count as different.
bool samePosition(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Page inches with y up to the drawing's inches with y down.
struct PageFrame {
    double height = 0;
    // On a page 11 inches high, a point at y 2 becomes y 9; x is unchanged.
    Point operator()(Point p) const { return {p.x, height - p.y}; }
};

// The one EndArrow value other than 0 that is drawn.
constexpr int kArrowhead = 4;
// The line weight the arrowhead's size goes with.
constexpr double kArrowLineWeight = 0.01;

// The number is read even when the value is an error.
double number(Shape& s, const char* cell) { return s.valueOf(cell).number; }

// What the reader gives in ways not made here (turned or mirrored shapes,
// dashes, other arrowheads) is refused, and the file is to be read instead.
void refuseWhatIsNotMade(Shape& s) {
    // Throws unless the cell's value is not an error and equals one of the allowed numbers; a
    // LinePattern of 2, for example, refuses the shape.
    const auto oneOf = [&](const char* cell, std::initializer_list<double> allowed) {
        const FormulaValue v = s.valueOf(cell);
        for (double a : allowed)
            if (!v.isError() && v.number == a) return;
        throw DrawError(std::string("A shape's ") + cell + " is not drawn here.");
    };
    oneOf("Angle", {0});
    oneOf("FlipX", {0});
    oneOf("FlipY", {0});
    oneOf("LinePattern", {0, 1});
    oneOf("FillPattern", {0, 1});
    oneOf("BeginArrow", {0});
    oneOf("EndArrow", {0, kArrowhead});
    // With an arrowhead the line weight must be exactly kArrowLineWeight, since the marker is
    // drawn at one fixed size.
    if (number(s, "EndArrow") == kArrowhead) oneOf("LineWeight", {kArrowLineWeight});
    // TxtAngle is checked only on shapes that have it.
    if (s.cellExists("TxtAngle")) oneOf("TxtAngle", {0});
}

Stroke strokeOf(Shape& s) {
    Stroke stroke;
    // After refuseWhatIsNotMade the pattern is 0 or 1, so 0 means no line.
    stroke.visible = number(s, "LinePattern") != 0;
    stroke.width = s.valueOf("LineWeight").number;
    stroke.rgb = colourOf(s.valueOf("LineColor"));
    return stroke;
}

Fill fillOf(Shape& s) {
    Fill fill;
    fill.visible = static_cast<int>(s.valueOf("FillPattern").number) != 0;
    // An unfilled shape names no fill colour, which reads as white.
    fill.rgb = fill.visible ? colourOf(s.valueOf("FillForegnd")) : 0xFFFFFF;
    return fill;
}

// Each format cell is evaluated on this shape. An unknown font id, or a shape with no document,
// falls back to Arial. The size value is multiplied by 72, so 0.125 gives 9 points. Style bits 1,
// 2 and 4 are bold, italic and underline, so 5 is bold and underlined.
TextStyle styleOf(Shape& s, const CharFormat& f) {
    TextStyle style;
    const Document* document = s.document();
    const Font* font = document ? document->fontById(static_cast<int>(s.evaluate(f.font).number)) : nullptr;
    style.font = font ? font->name : "Arial";
    style.sizePoints = s.evaluate(f.size).number * 72;
    const int bits = static_cast<int>(s.evaluate(f.style).number);
    style.bold = (bits & 1) != 0;
    style.italic = (bits & 2) != 0;
    style.underline = (bits & 4) != 0;
    style.rgb = colourOf(s.evaluate(f.color));
    return style;
}

class PageDrawing {
public:
    PageDrawing(Page& page, RenderedPage& out)
        : page_(page),
          out_(out),
          glue_(page),
          arrowhead_(*markerOf("M10 0 L0 20 L20 20 Z", "0 0 20 20", 0.12539, false)) {
        // Name and size come from the page sheet; the frame flips y against the page height.
        out_.name = page.name();
        out_.width = page.pageSheet().valueOf("PageWidth").number;
        out_.height = page.pageSheet().valueOf("PageHeight").number;
        frame_.height = out_.height;
    }

    void add(Shape& s) {
        // Checked before anything is added, so a refused shape leaves no part of itself in the
        // page.
        refuseWhatIsNotMade(s);
        if (s.isOneD()) addConnectorLine(s);
        else addGeometry(s);
        // Connectors and other shapes alike can carry text.
        addText(s);
    }

private:
    void addPath(std::vector<PathSegment> segments, Stroke stroke, Fill fill) {
        // Empty paths are dropped rather than kept as items.
        if (segments.empty()) return;
        out_.items.emplace_back(std::in_place_type<PathItem>, PathItem{std::move(segments), stroke, fill});
    }

    void addConnectorLine(Shape& s) {
        // An unrouted connector gives no line, though its text is still added.
        const std::vector<Point> points = page_.connectorPath(s);
        if (points.empty()) return;
        std::vector<PathSegment> path{{Kind::Move, {}, {}, frame_(points.front())}};
        Point at = path.front().to;
        for (const LineStep& step : lineSteps(points)) {
            const Point to = frame_(step.to);
            if (step.control) {
                // A step with a control point is a curve, turned into a cubic segment; straight
                // steps of zero length are dropped. The current point moves either way.
                path.push_back(quadraticAsCubic(at, frame_(*step.control), to));
            } else if (!samePosition(to, at)) {
                path.push_back({Kind::Line, {}, {}, to});
            }
            at = to;
        }
        const Stroke stroke = strokeOf(s);
        // An invisible line adds nothing, arrowhead included.
        if (!stroke.visible) return;
        // An open line is not filled.
        Fill fill = fillOf(s);
        fill.visible = false;
        Point before, tip;
        // The head needs the end arrow set and a last segment whose direction lineEnd can find.
        const bool head = number(s, "EndArrow") == kArrowhead && lineEnd(path, false, before, tip);
        addPath(std::move(path), stroke, fill);
        if (head)
            addPath(placeMarker(arrowhead_, before, tip), stroke, Fill{true, false, stroke.rgb, stroke.opacity});
    }

    void addGeometry(Shape& s) {
        const double left = s.left(), bottom = s.bottom();
        const double w = s.valueOf("Width").number, h = s.valueOf("Height").number;
        // Geometry rows are fractions of the shape's width and height from its bottom-left: with
        // left 1, bottom 2, width 3 and height 4, the point (0.5, 1) is (2.5, 6) in page inches,
        // which is then flipped.
        const auto place = [&](double fx, double fy) { return frame_({left + fx * w, bottom + fy * h}); };
        std::vector<PathSegment> filled, lined;
        for (const GeometryPath& geometry : s.geometry()) {
            std::vector<PathSegment> path = pathOf(geometry, place, w);
            // Each geometry section joins the fill path, the line path or both, as its flags
            // allow.
            if (!geometry.noFill) filled.insert(filled.end(), path.begin(), path.end());
            if (!geometry.noLine) lined.insert(lined.end(), path.begin(), path.end());
        }
        if (s.hasLeader()) {
            const LeaderGlue* leader = glue_.leaderOf(s.id());
            // The leader starts at its glued point on the callout when one is known, else at
            // BeginX and BeginY taken relative to the shape. It is drawn from the side that
            // leaderSideX gives, at mid-height, to that start.
            const Point start = leader ? leader->onCallout
                                       : Point{s.valueOf("BeginX").number - left, s.valueOf("BeginY").number - bottom};
            lined.push_back({Kind::Move, {}, {}, frame_({left + leaderSideX(start.x, w), bottom + h / 2})});
            lined.push_back({Kind::Line, {}, {}, frame_({left + start.x, bottom + start.y})});
        }
        Stroke stroke = strokeOf(s);
        Fill fill = fillOf(s);
        // The fill and the line are two paths, each keeping the other's colour.
        if (fill.visible && !filled.empty()) {
            Stroke none = stroke;
            none.visible = false;
            addPath(std::move(filled), none, fill);
        }
        if (stroke.visible && !lined.empty()) {
            fill.visible = false;
            addPath(std::move(lined), stroke, fill);
        }
    }

    template <typename Place>
    static std::vector<PathSegment> pathOf(const GeometryPath& geometry, const Place& place, double w) {
        std::vector<PathSegment> path;
        Point at, start;
        for (const GeometryRow& r : geometry.rows) {
            const Point to = place(r.x, r.y);
            switch (r.kind) {
            case GeometryRow::Kind::MoveTo:
                // A MoveTo marks where the figure started, so it can be closed at the end.
                path.push_back({Kind::Move, {}, {}, to});
                start = to;
                break;
            case GeometryRow::Kind::LineTo:
                // A step that goes nowhere is not read back.
                if (!samePosition(to, at)) path.push_back({Kind::Line, {}, {}, to});
                break;
            case GeometryRow::Kind::ArcTo: {
                // The row's a gives the arc's bow as a fraction of the width. The radius comes
                // from bow and chord: bow 1 and chord 2 give (4 + 4) / 8 = 1, a half circle. A bow
                // over half the chord takes the large arc, and a negative bow sweeps the other
                // way.
                const double bow = r.a * w;
                const double chord = std::hypot(to.x - at.x, to.y - at.y);
                // A flat or zero-length arc is drawn as a straight line.
                if (bow == 0 || chord == 0) {
                    path.push_back({Kind::Line, {}, {}, to});
                    break;
                }
                const double radius = (4 * bow * bow + chord * chord) / (8 * std::abs(bow));
                appendArc(path, at, radius, radius, 0, std::abs(bow) > chord / 2, bow < 0, to);
                break;
            }
            case GeometryRow::Kind::Ellipse: {
                // The ellipse is centred on the row's point, with radii set by the distances to
                // the two other points. start becomes the first point appended, so the closing
                // test below compares against it.
                const Point a = place(r.a, r.b), c = place(r.c, r.d);
                const std::size_t first = path.size();
                appendEllipse(path, to, std::hypot(a.x - to.x, a.y - to.y), std::hypot(c.x - to.x, c.y - to.y), 0);
                start = path[first].to;
                break;
            }
            }
            // The current point follows the last segment, so skipped steps do not move it.
            if (!path.empty()) at = path.back().to;
        }
        // A figure that ends where it started is closed, unless it already is.
        if (!path.empty() && path.back().kind != Kind::Close && samePosition(at, start))
            path.push_back({Kind::Close, {}, {}, start});
        return path;
    }

    void addText(Shape& s) {
        const ShapeText& text = std::as_const(s).shapeText();
        // A shape without text gets no text box.
        if (text.size() == 0) return;
        TextBox box;
        const double left = s.left(), bottom = s.bottom();
        double x = left, y = bottom, width = s.valueOf("Width").number, height = s.valueOf("Height").number;
        // A shape with its own text block is laid out there: the box's left edge is the shape's
        // left plus TxtPinX minus TxtLocPinX, and likewise for the bottom.
        if (s.cellExists("TxtWidth")) {
            width = s.valueOf("TxtWidth").number;
            height = s.valueOf("TxtHeight").number;
            x = left + s.valueOf("TxtPinX").number - s.valueOf("TxtLocPinX").number;
            y = bottom + s.valueOf("TxtPinY").number - s.valueOf("TxtLocPinY").number;
        }
        // The top-left corner is the bottom plus the height, flipped to y down.
        const Point topLeft = frame_({x, y + height});
        box.x = topLeft.x;
        box.y = topLeft.y;
        box.width = width;
        box.height = height;
        box.padLeft = s.valueOf("LeftMargin").number;
        box.padRight = s.valueOf("RightMargin").number;
        box.padTop = s.valueOf("TopMargin").number;
        box.padBottom = s.valueOf("BottomMargin").number;
        const int vertical = static_cast<int>(s.valueOf("VerticalAlign").number);
        // 0 is top, 2 is bottom, and any other value is middle.
        box.verticalAlign = vertical == 0   ? VerticalAlign::Top
                            : vertical == 2 ? VerticalAlign::Bottom
                                            : VerticalAlign::Middle;

        // Each character row's style once: a card's text runs to thousands of characters.
        std::vector<TextStyle> styles;
        for (const CharFormat& f : text.charRows()) styles.push_back(styleOf(s, f));
        // A line break ends a paragraph; the next character opens one.
        bool open = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // CR LF counts as one break: the CR is skipped and the LF ends the paragraph. A lone
            // CR is read as a break too.
            char32_t c = text.text()[i];
            if (c == U'\r') {
                if (i + 1 < text.size() && text.text()[i + 1] == U'\n') continue;
                c = U'\n';
            }
            // A paragraph opens at the first character after a break, aligned by that character's
            // paragraph row: 0 left, 2 right, anything else centred.
            if (!open) {
                TextParagraph& p = box.paragraphs.emplace_back();
                const int align = static_cast<int>(s.evaluate(text.paraRows()[text.paraRowOf()[i]].horzAlign).number);
                p.align = align == 0 ? TextAlign::Left : align == 2 ? TextAlign::Right : TextAlign::Centre;
                open = true;
            }
            // The break itself is not text. Two breaks in a row open and close an empty paragraph,
            // keeping the blank line.
            if (c == U'\n') {
                open = false;
                continue;
            }
            const TextStyle& style = styles[text.charRowOf()[i]];
            auto& runs = box.paragraphs.back().runs;
            // Neighbouring characters of equal style share one run: "AB" in one style is one run,
            // not two.
            if (!runs.empty() && runs.back().style == style) runs.back().text += c;
            else runs.push_back({std::u32string(1, c), style});
        }
        out_.items.emplace_back(std::in_place_type<TextBox>, std::move(box));
    }

    Page& page_;
    RenderedPage& out_;
    PageGlue glue_;
    PageFrame frame_;
    // The filled triangle connectors end in, its tip on the line's end; the
    // width is the one the file reader gives at kArrowLineWeight.
    Marker arrowhead_;
};

}  // namespace

RenderedDrawing drawingAsSaved(Document& document) {
    RenderedDrawing drawing;
    for (const auto& page : document.pages()) {
        // The page is added first; a throw from any shape ends the whole conversion, and no
        // drawing is returned.
        RenderedPage& out = drawing.pages.emplace_back();
        PageDrawing converter(*page, out);
        for (const auto& shape : page->shapes()) converter.add(*shape);
    }
    // A document with no pages is an error rather than an empty drawing.
    if (drawing.pages.empty()) throw DrawError("The drawing has no pages.");
    return drawing;
}

}  // namespace qm::draw
