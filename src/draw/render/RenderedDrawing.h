#pragma once
// A drawing file read for showing and printing: per page, the paths, text
// boxes and pictures to paint, back to front. Lengths are in inches, with
// the origin at the top left of the page and y running down.

#include "draw/model/PageGeometry.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qm::draw {

struct PathSegment {
    enum class Kind { Move, Line, Cubic, Close };
    Kind kind = Kind::Line;
    Point c1, c2;  // control points of a cubic
    Point to;
};

struct Stroke {
    bool visible = true;
    bool dashed = false;
    double width = 0.01;
    std::uint32_t rgb = 0;
    double opacity = 1;
};

struct Fill {
    bool visible = false;
    bool evenOdd = true;
    std::uint32_t rgb = 0xFFFFFF;
    double opacity = 1;
};

struct PathItem {
    std::vector<PathSegment> segments;
    Stroke stroke;
    Fill fill;
};

struct TextStyle {
    std::string font = "Arial";
    double sizePoints = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t rgb = 0;

    bool operator==(const TextStyle&) const = default;
};

// Text of one style; a tab is U'\t' and a line break inside the paragraph U'\n'.
struct TextRun {
    std::u32string text;
    TextStyle style;
};

enum class TextAlign { Left, Centre, Right };

struct TextParagraph {
    TextAlign align = TextAlign::Left;
    double lineHeight = 1.2;        // a share of the font size, or inches when absolute
    bool lineHeightInches = false;
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0, indent = 0;
    double tabDistance = 0.5;
    std::vector<TextRun> runs;
};

// A run placed on a line: x from the box's left edge, baseline from its top.
struct PlacedRun {
    double x = 0;
    double baseline = 0;
    std::u32string text;
    TextStyle style;
};

struct TextLine {
    double baseline = 0;
    std::vector<PlacedRun> runs;
};

enum class VerticalAlign { Top, Middle, Bottom };

struct TextBox {
    double x = 0, y = 0, width = 0, height = 0;  // top left and size
    double rotateDegrees = 0;                    // about the box's centre
    double padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    std::vector<TextParagraph> paragraphs{};
    std::vector<TextLine> lines{};  // filled by layoutTextBox
};

struct PictureItem {
    double x = 0, y = 0, width = 0, height = 0;
    std::string mimeType;
    std::string data;
};

using DrawingItem = std::variant<PathItem, TextBox, PictureItem>;

struct RenderedPage {
    std::string name;
    double width = 8.5, height = 11;
    std::vector<DrawingItem> items;
};

struct RenderedDrawing {
    std::vector<RenderedPage> pages;
};

}  // namespace qm::draw
