/*
 * Compares two rendered drawings page by page and item by item, and returns a text account of
 * where they differ. differences first checks the page count. It then checks each page's name,
 * size and item count, and walks the items both pages share. The same overloads compare numbers
 * within kNear and compare strings, colours, flags and enum values exactly, and describe prints
 * both sides of a differing item.
 */
#include "DrawingDifferences.h"

#include "draw/model/TextCodec.h"

#include <cmath>
#include <sstream>

namespace qm::draw::test {

namespace {

// Absolute tolerance in the drawing's units: 1.0 against 1.0000005 counts as equal, 1.000002 does
// not.
constexpr double kNear = 1e-6;

// A readable account of an item, for the message of a difference.
std::string describe(const DrawingItem& item) {
    std::ostringstream out;
    out.precision(12);
    // get_if yields null for any other alternative, so an item of none of the three kinds gives an
    // empty description.
    if (const auto* path = std::get_if<PathItem>(&item)) {
        out << "path stroke(" << path->stroke.visible << "," << path->stroke.dashed << "," << path->stroke.width << ","
            << std::hex << path->stroke.rgb << std::dec << "," << path->stroke.opacity << ") fill("
            << path->fill.visible
            << "," << path->fill.evenOdd << "," << std::hex << path->fill.rgb << std::dec << "," << path->fill.opacity
            << ")";
        // The kind's integer value picks its letter from "MLCZ", so values 0 to 3 map to those
        // letters in that order.
        for (const auto& s : path->segments)
            out << " " << "MLCZ"[static_cast<int>(s.kind)] << "(" << s.c1.x << "," << s.c1.y << " " << s.c2.x << ","
                << s.c2.y << " " << s.to.x << "," << s.to.y << ")";
    } else if (const auto* box = std::get_if<TextBox>(&item)) {
        out << "text " << box->x << "," << box->y << " " << box->width << "x" << box->height << " rot "
            << box->rotateDegrees << " pad " << box->padLeft << "," << box->padRight << "," << box->padTop << ","
            << box->padBottom << " v" << static_cast<int>(box->verticalAlign);
        for (const auto& p : box->paragraphs) {
            out << " [p a" << static_cast<int>(p.align) << " lh" << p.lineHeight << (p.lineHeightInches ? "in" : "")
                << " m" << p.marginLeft << "," << p.marginRight << "," << p.marginTop << "," << p.marginBottom
                << " i" << p.indent << " t" << p.tabDistance;
            for (const auto& r : p.runs)
                out << " {" << r.style.font << " " << r.style.sizePoints << (r.style.bold ? "b" : "")
                    << (r.style.italic ? "i" : "") << (r.style.underline ? "u" : "") << " " << std::hex << r.style.rgb
                    << std::dec << " '" << toUtf8(r.text) << "'}";
            out << "]";
        }
    } else if (const auto* picture = std::get_if<PictureItem>(&item)) {
        out << "picture " << picture->x << "," << picture->y << " " << picture->width << "x" << picture->height << " "
            << picture->mimeType << " " << picture->data.size() << " bytes";
    }
    return out.str();
}

// Absolute, not relative, so large and small coordinates get the same slack.
bool near(double a, double b) { return std::abs(a - b) <= kNear; }
bool near(Point a, Point b) { return near(a.x, b.x) && near(a.y, b.y); }

bool same(const PathItem& a, const PathItem& b) {
    if (a.segments.size() != b.segments.size()) return false;
    for (std::size_t i = 0; i < a.segments.size(); ++i) {
        const PathSegment &s = a.segments[i], &t = b.segments[i];
        // Control points are compared only for cubic segments, so whatever c1 and c2 hold in move,
        // line or close segments never counts as a difference.
        if (s.kind != t.kind || !near(s.to, t.to)) return false;
        if (s.kind == PathSegment::Kind::Cubic && (!near(s.c1, t.c1) || !near(s.c2, t.c2))) return false;
    }
    const Stroke &u = a.stroke, &v = b.stroke;
    const Fill &f = a.fill, &g = b.fill;
    return u.visible == v.visible && u.dashed == v.dashed && near(u.width, v.width) && u.rgb == v.rgb &&
           near(u.opacity, v.opacity) && f.visible == g.visible && f.evenOdd == g.evenOdd && f.rgb == g.rgb &&
           near(f.opacity, g.opacity);
}

bool same(const TextBox& a, const TextBox& b) {
    if (!near(a.x, b.x) || !near(a.y, b.y) || !near(a.width, b.width) || !near(a.height, b.height) ||
        !near(a.rotateDegrees, b.rotateDegrees) || !near(a.padLeft, b.padLeft) || !near(a.padRight, b.padRight) ||
        !near(a.padTop, b.padTop) || !near(a.padBottom, b.padBottom) || a.verticalAlign != b.verticalAlign ||
        a.paragraphs.size() != b.paragraphs.size())
        return false;
    for (std::size_t i = 0; i < a.paragraphs.size(); ++i) {
        const TextParagraph &p = a.paragraphs[i], &q = b.paragraphs[i];
        if (p.align != q.align || !near(p.lineHeight, q.lineHeight) || p.lineHeightInches != q.lineHeightInches ||
            !near(p.marginLeft, q.marginLeft) || !near(p.marginRight, q.marginRight) ||
            !near(p.marginTop, q.marginTop) || !near(p.marginBottom, q.marginBottom) || !near(p.indent, q.indent) ||
            !near(p.tabDistance, q.tabDistance) || p.runs.size() != q.runs.size())
            return false;
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            const TextStyle &s = p.runs[r].style, &t = q.runs[r].style;
            // Run text, font, flags and colour must match exactly; only the point size gets the
            // kNear tolerance.
            if (p.runs[r].text != q.runs[r].text || s.font != t.font || !near(s.sizePoints, t.sizePoints) ||
                s.bold != t.bold || s.italic != t.italic || s.underline != t.underline || s.rgb != t.rgb)
                return false;
        }
    }
    return true;
}

// The picture bytes are compared in full, but describe reports only their count.
bool same(const PictureItem& a, const PictureItem& b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height) &&
           a.mimeType == b.mimeType && a.data == b.data;
}

bool same(const DrawingItem& a, const DrawingItem& b) {
    // Checking the alternative first means std::get on b inside the visitor always finds the same
    // type as x, so it cannot throw.
    if (a.index() != b.index()) return false;
    return std::visit([&b](const auto& x) { return same(x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
}

}  // namespace

std::string differences(const RenderedDrawing& made, const RenderedDrawing& read) {
    std::ostringstream out;
    // A page count mismatch is reported alone, since pages can no longer be paired by index.
    if (made.pages.size() != read.pages.size())
        return "pages " + std::to_string(made.pages.size()) + " against " + std::to_string(read.pages.size());
    // Counts item differences across all pages, not per page; the page and item-count lines below
    // are not limited by it.
    int told = 0;
    for (std::size_t p = 0; p < made.pages.size(); ++p) {
        const RenderedPage &a = made.pages[p], &b = read.pages[p];
        if (a.name != b.name || !near(a.width, b.width) || !near(a.height, b.height))
            out << "page " << p << ": " << a.name << " " << a.width << "x" << a.height << " against " << b.name << " "
                << b.width << "x" << b.height << "\n";
        if (a.items.size() != b.items.size())
            out << "page " << p << ": " << a.items.size() << " items against " << b.items.size() << "\n";
        // Only the items both pages have are compared: with 5 items against 3, the count line is
        // written and items 0 to 2 are checked. Once four differences are reported, later items
        // and pages are skipped.
        for (std::size_t i = 0; i < std::min(a.items.size(), b.items.size()) && told < 4; ++i)
            if (!same(a.items[i], b.items[i])) {
                out << "item " << i << "\n made " << describe(a.items[i]) << "\n read " << describe(b.items[i]) << "\n";
                ++told;
            }
    }
    // An empty string means no page or item differences were found.
    return out.str();
}


}  // namespace qm::draw::test
