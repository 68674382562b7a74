/*
 * Converts librevenge property lists, as the file parser sends them, into the program's own
 * drawing items: path segments in inches, strokes, fills, arrowheads, pictures, and text boxes of
 * paragraphs and runs. The helpers in the unnamed namespace each read one property and return a
 * fallback when it is missing. The DrawingRecorder methods turn each callback into items and
 * append them through items(). Shapes take their look from the last setStyle and text from the
 * last openSpan, so the order of the parser's callbacks decides the result.
 */
#include "draw/format/DrawingRecorder.h"

#include "draw/render/Arrowhead.h"
#include "draw/render/SvgPathData.h"
#include "draw/model/TextCodec.h"

#include <cstdlib>

namespace qm::draw {

namespace {

using librevenge::RVNGPropertyList;
using Kind = PathSegment::Kind;

// The helpers below treat a null result as an absent property and return their fallback.
const librevenge::RVNGProperty* property(const RVNGPropertyList& props, const char* name) { return props[name]; }

std::string text(const RVNGPropertyList& props, const char* name, const std::string& fallback = {}) {
    const auto* p = property(props, name);
    return p ? std::string(p->getStr().cstr()) : fallback;
}

// Lengths in inches whatever unit they came in.
double inches(const RVNGPropertyList& props, const char* name, double fallback = 0) {
    const auto* p = property(props, name);
    if (!p) return fallback;
    // Points are 1/72 inch and twips 1/1440, so 36 pt gives 0.5; any other unit, inches included,
    // is taken as the plain number.
    switch (p->getUnit()) {
    case librevenge::RVNG_POINT: return p->getDouble() / 72;
    case librevenge::RVNG_TWIP: return p->getDouble() / 1440;
    default: return p->getDouble();
    }
}

// Used for opacities and rotations; the default of 1 leaves an unspecified opacity fully opaque.
double fraction(const RVNGPropertyList& props, const char* name, double fallback = 1) {
    const auto* p = property(props, name);
    return p ? p->getDouble() : fallback;
}

// Only the #RRGGBB form is accepted: "#FF8000" gives 0xFF8000, while "#F80", a colour name or a
// non-hex digit that makes strtoul stop early gives the fallback.
std::uint32_t colour(const RVNGPropertyList& props, const char* name, std::uint32_t fallback) {
    std::string value = text(props, name);
    if (value.size() != 7 || value[0] != '#') return fallback;
    char* end = nullptr;
    unsigned long rgb = std::strtoul(value.c_str() + 1, &end, 16);
    return end == value.c_str() + 7 ? static_cast<std::uint32_t>(rgb) : fallback;
}

// Only "true" or "1" count as set; any other text counts as unset, and the fallback applies only
// when the property is missing.
bool flag(const RVNGPropertyList& props, const char* name, bool fallback = false) {
    const auto* p = property(props, name);
    if (!p) return fallback;
    std::string v = p->getStr().cstr();
    return v == "true" || v == "1";
}

Point pointOf(const RVNGPropertyList& props, const char* x = "svg:x", const char* y = "svg:y") {
    return {inches(props, x), inches(props, y)};
}

// With no stroke properties this is a visible solid line, 0.01 inch wide and black; only "none"
// hides it and only "dash" marks it dashed.
Stroke strokeOf(const RVNGPropertyList& style) {
    Stroke s;
    std::string kind = text(style, "draw:stroke", "solid");
    s.visible = kind != "none";
    s.dashed = kind == "dash";
    s.width = inches(style, "svg:stroke-width", 0.01);
    s.rgb = colour(style, "svg:stroke-color", 0);
    s.opacity = fraction(style, "svg:stroke-opacity");
    return s;
}

// Fill is off unless draw:fill names a kind. The colour falls back to draw:start-color and then to
// white. The fill rule is even-odd unless "nonzero" is given.
Fill fillOf(const RVNGPropertyList& style) {
    Fill f;
    std::string kind = text(style, "draw:fill", "none");
    f.visible = kind != "none";
    // Gradients show as their first colour.
    f.rgb = colour(style, "draw:fill-color", colour(style, "draw:start-color", 0xFFFFFF));
    f.opacity = fraction(style, "draw:opacity");
    f.evenOdd = text(style, "svg:fill-rule", "evenodd") != "nonzero";
    return f;
}

// Three points give Move, Line, Line; with close set, a Close back to the first point follows.
std::vector<PathSegment> pointsPath(const RVNGPropertyList& props, bool close) {
    std::vector<PathSegment> path;
    const auto* points = props.child("svg:points");
    if (!points) return path;
    for (unsigned long i = 0; i < points->count(); ++i)
        path.push_back({i == 0 ? Kind::Move : Kind::Line, {}, {}, pointOf((*points)[i])});
    if (close && !path.empty()) path.push_back({Kind::Close, {}, {}, path.front().to});
    return path;
}

// Tracks the current point and the start of the subpath because H and V change one coordinate of
// it, Q and A start from it, and Z returns to the start. Only an action's first letter is read, so
// a letter not listed here adds nothing.
std::vector<PathSegment> svgPath(const librevenge::RVNGPropertyListVector& actions) {
    std::vector<PathSegment> path;
    Point current, start;
    for (unsigned long i = 0; i < actions.count(); ++i) {
        const RVNGPropertyList& a = actions[i];
        std::string action = text(a, "librevenge:path-action");
        if (action.empty()) continue;
        switch (action[0]) {
        case 'M':
            current = start = pointOf(a);
            path.push_back({Kind::Move, {}, {}, current});
            break;
        case 'L': path.push_back({Kind::Line, {}, {}, current = pointOf(a)}); break;
        case 'H':
            current.x = inches(a, "svg:x");
            path.push_back({Kind::Line, {}, {}, current});
            break;
        case 'V':
            current.y = inches(a, "svg:y");
            path.push_back({Kind::Line, {}, {}, current});
            break;
        case 'C':
            path.push_back({Kind::Cubic, pointOf(a, "svg:x1", "svg:y1"), pointOf(a, "svg:x2", "svg:y2"), pointOf(a)});
            current = path.back().to;
            break;
        case 'Q': {
            Point q = pointOf(a, "svg:x1", "svg:y1"), p = pointOf(a);
            // The current point is passed as the curve's start, since the action carries only the
            // control and end points.
            path.push_back(quadraticAsCubic(current, q, p));
            current = p;
            break;
        }
        case 'A': {
            Point p = pointOf(a);
            // Flags left out mean 1, as the format's own SVG output takes them (ellipses come so).
            appendArc(path, current, inches(a, "svg:rx"), inches(a, "svg:ry"), fraction(a, "librevenge:rotate", 0),
                      flag(a, "librevenge:large-arc", true), flag(a, "librevenge:sweep", true), p);
            current = p;
            break;
        }
        case 'Z':
            path.push_back({Kind::Close, {}, {}, start});
            current = start;
            break;
        default: break;
        }
    }
    return path;
}

// Reads the draw:marker-start-* or draw:marker-end-* keys; without a path there is no marker,
// whatever the other keys say.
std::optional<Marker> markerAt(const RVNGPropertyList& style, const char* end) {
    std::string prefix = std::string("draw:marker-") + end;
    std::string path = text(style, (prefix + "-path").c_str());
    if (path.empty()) return std::nullopt;
    return markerOf(path, text(style, (prefix + "-viewbox").c_str()), inches(style, (prefix + "-width").c_str()),
                    flag(style, (prefix + "-center").c_str()));
}

TextAlign alignOf(const std::string& value) {
    if (value == "center") return TextAlign::Centre;
    if (value == "end" || value == "right") return TextAlign::Right;
    return TextAlign::Left;
}

}  // namespace

// While a master page is being received, items go to that master's list, which the map's
// operator[] creates on first use.
std::vector<DrawingItem>& DrawingRecorder::items() {
    if (masterName_) return masterPages_[*masterName_];
    // Content outside any page still needs a page to go on.
    if (!page_) page_.emplace();
    return page_->items;
}

void DrawingRecorder::startPage(const RVNGPropertyList& props) {
    page_.emplace();
    page_->name = text(props, "draw:name");
    // Missing sizes fall back to 8.5 by 11 inches.
    page_->width = inches(props, "svg:width", 8.5);
    page_->height = inches(props, "svg:height", 11);
    // A page drawn over a background page shows the background first.
    auto master = masterPages_.find(text(props, "draw:master-page-name"));
    // The master's items are copied, so shapes added to this page change neither the master nor
    // other pages that use it.
    if (master != masterPages_.end()) page_->items = master->second;
}

void DrawingRecorder::endPage() {
    if (page_) drawing_.pages.push_back(std::move(*page_));
    page_.reset();
}

void DrawingRecorder::startMasterPage(const RVNGPropertyList& props) {
    masterName_ = text(props, "draw:name");
    // A master received again under an existing name starts its list over instead of appending.
    masterPages_[*masterName_].clear();
}

void DrawingRecorder::endMasterPage() { masterName_.reset(); }

// Builds one PathItem from the current style. For an open, stroked path it also builds one filled
// PathItem per arrowhead, appended after the line so each head is drawn over it. Each head keeps
// the stroke and is filled solid in the stroke's colour and opacity. An end gets no head when the
// style has no marker there or lineEnd finds no point and direction for it.
void DrawingRecorder::addShape(std::vector<PathSegment> path, bool open) {
    if (path.empty()) return;
    PathItem item{std::move(path), strokeOf(style_), fillOf(style_)};
    if (open) item.fill.visible = false;
    std::vector<PathItem> heads;
    if (open && item.stroke.visible) {
        for (auto [end, atStart] : {std::pair{"start", true}, std::pair{"end", false}}) {
            auto marker = markerAt(style_, end);
            Point before, tip;
            if (!marker || !lineEnd(item.segments, atStart, before, tip)) continue;
            PathItem head{placeMarker(*marker, before, tip), item.stroke, {}};
            head.fill = {true, false, item.stroke.rgb, item.stroke.opacity};
            heads.push_back(std::move(head));
        }
    }
    auto& list = items();
    list.emplace_back(std::in_place_type<PathItem>, std::move(item));
    for (auto& h : heads) list.emplace_back(std::in_place_type<PathItem>, std::move(h));
}

void DrawingRecorder::drawRectangle(const RVNGPropertyList& props) {
    double x = inches(props, "svg:x"), y = inches(props, "svg:y");
    double w = inches(props, "svg:width"), h = inches(props, "svg:height");
    // For example, x=1, y=2, w=3, h=1 gives (1,2), (4,2), (4,3), (1,3) and a close back to (1,2).
    addShape({{Kind::Move, {}, {}, {x, y}},
              {Kind::Line, {}, {}, {x + w, y}},
              {Kind::Line, {}, {}, {x + w, y + h}},
              {Kind::Line, {}, {}, {x, y + h}},
              {Kind::Close, {}, {}, {x, y}}},
             false);
}

void DrawingRecorder::drawEllipse(const RVNGPropertyList& props) {
    std::vector<PathSegment> path;
    // An ellipse's rotation turns it counter-clockwise on the page, unlike an arc's.
    appendEllipse(path, pointOf(props, "svg:cx", "svg:cy"), inches(props, "svg:rx"), inches(props, "svg:ry"),
                  -fraction(props, "librevenge:rotate", 0));
    addShape(std::move(path), false);
}

void DrawingRecorder::drawPolygon(const RVNGPropertyList& props) { addShape(pointsPath(props, true), false); }

void DrawingRecorder::drawPolyline(const RVNGPropertyList& props) { addShape(pointsPath(props, false), true); }

void DrawingRecorder::drawPath(const RVNGPropertyList& props) {
    const auto* actions = props.child("svg:d");
    if (!actions) return;
    std::vector<PathSegment> path = svgPath(*actions);
    // A path counts as open unless its last segment is Close, so a closed subpath followed by more
    // segments gets no fill.
    bool open = path.empty() || path.back().kind != Kind::Close;
    addShape(std::move(path), open);
}

// Connectors arrive with the same svg:d actions as paths, so they share drawPath, arrowheads
// included.
void DrawingRecorder::drawConnector(const RVNGPropertyList& props) { drawPath(props); }

void DrawingRecorder::drawGraphicObject(const RVNGPropertyList& props) {
    const auto* data = property(props, "office:binary-data");
    if (!data) return;
    librevenge::RVNGBinaryData bytes(data->getStr());
    if (bytes.empty()) return;
    PictureItem picture{inches(props, "svg:x"), inches(props, "svg:y"), inches(props, "svg:width"),
                        inches(props, "svg:height"), text(props, "librevenge:mime-type"),
                        std::string(reinterpret_cast<const char*>(bytes.getDataBuffer()), bytes.size())};
    items().emplace_back(std::in_place_type<PictureItem>, std::move(picture));
}

void DrawingRecorder::startTextObject(const RVNGPropertyList& props) {
    TextBox box;
    box.x = inches(props, "svg:x");
    box.y = inches(props, "svg:y");
    box.width = inches(props, "svg:width");
    box.height = inches(props, "svg:height");
    // Rotation is kept in degrees as given; any vertical alignment other than top or bottom gives
    // middle.
    box.rotateDegrees = fraction(props, "librevenge:rotate", 0);
    box.padLeft = inches(props, "fo:padding-left");
    box.padRight = inches(props, "fo:padding-right");
    box.padTop = inches(props, "fo:padding-top");
    box.padBottom = inches(props, "fo:padding-bottom");
    std::string vertical = text(props, "draw:textarea-vertical-align", "middle");
    box.verticalAlign = vertical == "top"      ? VerticalAlign::Top
                        : vertical == "bottom" ? VerticalAlign::Bottom
                                               : VerticalAlign::Middle;
    text_ = std::move(box);
    // The span style is reset for each box, so a box without openSpan uses TextStyle's defaults
    // and not the previous box's font.
    span_ = {};
}

void DrawingRecorder::endTextObject() {
    if (!text_) return;
    items().emplace_back(std::in_place_type<TextBox>, std::move(*text_));
    text_.reset();
}

void DrawingRecorder::openParagraph(const RVNGPropertyList& props) {
    if (!text_) return;
    TextParagraph p;
    p.align = alignOf(text(props, "fo:text-align", "left"));
    if (const auto* lh = property(props, "fo:line-height")) {
        // Percent and generic values are kept as plain numbers with lineHeightInches false; any
        // other unit becomes inches, so 18 pt gives 0.25.
        p.lineHeightInches = lh->getUnit() != librevenge::RVNG_PERCENT && lh->getUnit() != librevenge::RVNG_GENERIC;
        p.lineHeight = p.lineHeightInches ? inches(props, "fo:line-height") : lh->getDouble();
    }
    p.marginLeft = inches(props, "fo:margin-left");
    p.marginRight = inches(props, "fo:margin-right");
    p.marginTop = inches(props, "fo:margin-top");
    p.marginBottom = inches(props, "fo:margin-bottom");
    p.indent = inches(props, "fo:text-indent");
    p.tabDistance = inches(props, "style:tab-stop-distance", 0.5);
    text_->paragraphs.push_back(std::move(p));
}

void DrawingRecorder::openSpan(const RVNGPropertyList& props) {
    span_.font = text(props, "style:font-name", "Arial");
    // Converting to inches and back leaves a size in points unchanged (12 pt gives 1/6 inch, then
    // 12), and a missing size gives 12.
    span_.sizePoints = inches(props, "fo:font-size", 12.0 / 72) * 72;
    span_.bold = text(props, "fo:font-weight") == "bold";
    span_.italic = text(props, "fo:font-style") == "italic";
    // style:text-underline-type is read first, then style:text-underline-style; any value other
    // than "none" underlines.
    std::string underline = text(props, "style:text-underline-type", text(props, "style:text-underline-style", "none"));
    span_.underline = underline != "none";
    span_.rgb = colour(props, "fo:color", 0);
}

void DrawingRecorder::insertText(const librevenge::RVNGString& value) { addText(toCodePoints(value.cstr())); }

// Text is added to the last run when that run's style equals the current span, so consecutive
// text, space and tab calls in one style form one run. Text before any paragraph gets an empty
// paragraph to hold it. Text outside a text box is dropped.
void DrawingRecorder::addText(const std::u32string& value) {
    if (!text_ || value.empty()) return;
    if (text_->paragraphs.empty()) text_->paragraphs.emplace_back();
    auto& runs = text_->paragraphs.back().runs;
    if (!runs.empty() && runs.back().style == span_) runs.back().text += value;
    else runs.push_back({value, span_});
}

}  // namespace qm::draw
