// Reading drawing files for showing: SVG path data and arcs, arrowheads
// placed at line ends, text laid out line by line, and files read back.

#include "SampleDrawing.h"
#include "ShellCommand.h"
#include "TestFolder.h"

#include "draw/render/Arrowhead.h"
#include "draw/model/DrawError.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/layout/ConnectorRoute.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/layout/LayoutStyle.h"
#include "draw/render/SvgPathData.h"
#include "draw/render/TextBoxLayout.h"
#include "draw/model/TextCodec.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qm::draw;
using Kind = PathSegment::Kind;

namespace {

// This is the tolerance for values the parser and layout compute exactly.
constexpr double kEps = 1e-9;

// Evaluates the cubic Bézier from a through s.c1 and s.c2 to s.to at t, in Bernstein form. At t =
// 0 it gives a, and at t = 1 it gives s.to.
Point cubicAt(Point a, const PathSegment& s, double t) {
    double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * s.c1.x + 3 * u * t * t * s.c2.x + t * t * t * s.to.x,
            u * u * u * a.y + 3 * u * u * t * s.c1.y + 3 * u * t * t * s.c2.y + t * t * t * s.to.y};
}

// An empty expected list means the data yields no segments at all.
struct PathCase {
    const char* data;
    std::vector<std::pair<Kind, Point>> expected;  // kind and end point of each segment
};

TEST(SvgPathDataTest, ReadsCommandsRelativeFormsAndRepeats) {
    // "m10 0-10 20h20z" traces as follows. The move goes to (10, 0). The relative line adds (-10,
    // 20) to reach (0, 20). The h20 goes to (20, 20), and z closes back to (10, 0).
    const PathCase cases[] = {
        {"m10 0-10 20h20z", {{Kind::Move, {10, 0}}, {Kind::Line, {0, 20}}, {Kind::Line, {20, 20}}, {Kind::Close, {10, 0}}}},
        {"M0,0 L1,1 2,2", {{Kind::Move, {0, 0}}, {Kind::Line, {1, 1}}, {Kind::Line, {2, 2}}}},
        {"m1 1 2 2", {{Kind::Move, {1, 1}}, {Kind::Line, {3, 3}}}},
        {"M0 0 H 5 V 5 h-1 v-1", {{Kind::Move, {0, 0}}, {Kind::Line, {5, 0}}, {Kind::Line, {5, 5}}, {Kind::Line, {4, 5}}, {Kind::Line, {4, 4}}}},
        {"M1e1 0 L-.5.5", {{Kind::Move, {10, 0}}, {Kind::Line, {-0.5, 0.5}}}},
        {"M0 0 Q 1 1 2 0 T 4 0", {{Kind::Move, {0, 0}}, {Kind::Cubic, {2, 0}}, {Kind::Cubic, {4, 0}}}},
        {"M0 0 L1 1 x 7 L 9 9", {{Kind::Move, {0, 0}}, {Kind::Line, {1, 1}}}},
        {"L 1 1", {}},
    };
    // Extra pairs after a move are read as lines, so "m1 1 2 2" ends at (1 + 2, 1 + 2). An unknown
    // command such as "x" ends parsing and keeps what came before it. Data without a leading move
    // gives nothing.
    for (const auto& c : cases) {
        auto path = parseSvgPathData(c.data);
        ASSERT_EQ(path.size(), c.expected.size()) << c.data;
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_EQ(path[i].kind, c.expected[i].first) << c.data << " #" << i;
            EXPECT_NEAR(path[i].to.x, c.expected[i].second.x, kEps) << c.data << " #" << i;
            EXPECT_NEAR(path[i].to.y, c.expected[i].second.y, kEps) << c.data << " #" << i;
        }
    }
    // Quadratic controls become cubic ones; S mirrors the last control.
    auto q = parseSvgPathData("M0 0 Q 3 3 6 0");
    // Q 3 3 becomes a cubic with c1 = start + 2/3 (control - start) = (2, 2). S reflects the
    // previous c2 (1, 1) about the current point (0, 1), giving (-1, 1).
    EXPECT_NEAR(q[1].c1.x, 2, kEps);
    EXPECT_NEAR(q[1].c1.y, 2, kEps);
    auto s = parseSvgPathData("M0 0 C1 0 1 1 0 1 S -1 2 0 2");
    EXPECT_NEAR(s[2].c1.x, -1, kEps);
    EXPECT_NEAR(s[2].c1.y, 1, kEps);
}

TEST(SvgPathDataTest, ArcsAndEllipsesStayOnTheirCurve) {
    std::vector<PathSegment> path{{Kind::Move, {}, {}, {1, 0}}};
    // A half circle of radius 1 from (1, 0) to (-1, 0) must split into at least two cubics. Every
    // quarter sample stays within 1e-3 of the unit circle.
    appendArc(path, {1, 0}, 1, 1, 0, false, true, {-1, 0});
    ASSERT_GE(path.size(), 3u);
    Point from{1, 0};
    for (std::size_t i = 1; i < path.size(); ++i) {
        ASSERT_EQ(path[i].kind, Kind::Cubic);
        for (double t : {0.25, 0.5, 0.75}) EXPECT_NEAR(std::hypot(cubicAt(from, path[i], t).x, cubicAt(from, path[i], t).y), 1, 1e-3);
        from = path[i].to;
    }
    EXPECT_NEAR(path.back().to.x, -1, kEps);
    // Sweep 1 turns the way y grows.
    EXPECT_GT(cubicAt({1, 0}, path[1], 0.5).y, 0);

    // A radius too small for the two ends is scaled up to reach them.
    std::vector<PathSegment> stretched;
    // Radius 0.1 cannot span 4 units, yet the arc still ends exactly at (4, 0). A zero radius
    // gives one straight line instead.
    appendArc(stretched, {0, 0}, 0.1, 0.1, 0, false, true, {4, 0});
    EXPECT_NEAR(stretched.back().to.x, 4, kEps);
    std::vector<PathSegment> flat;
    appendArc(flat, {0, 0}, 0, 1, 0, false, true, {4, 0});
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].kind, Kind::Line);

    std::vector<PathSegment> ellipse;
    // This ellipse is centred at (2, 3) with radii 2 and 1. The loop stops before the final Close
    // and checks each cubic's midpoint against the ellipse equation.
    appendEllipse(ellipse, {2, 3}, 2, 1, 0);
    ASSERT_EQ(ellipse.front().kind, Kind::Move);
    ASSERT_EQ(ellipse.back().kind, Kind::Close);
    Point at = ellipse.front().to;
    for (std::size_t i = 1; i + 1 < ellipse.size(); ++i) {
        Point p = cubicAt(at, ellipse[i], 0.5);
        EXPECT_NEAR(std::pow((p.x - 2) / 2, 2) + std::pow(p.y - 3, 2), 1, 2e-3);
        at = ellipse[i].to;
    }
}

TEST(ArrowheadTest, MarkerSitsOnTheLineEndPointingAlongIt) {
    // The triangle fills a 20 by 20 view box scaled to 0.125. Its tip (10, 0) lands on the line
    // end (1, 0), and its base corners lie 0.125 back with |y| = 0.125 / 2. The four segments are
    // a move, two lines and a close.
    auto marker = markerOf("m10 0-10 20h20z", "0 0 20 20", 0.125, false);
    ASSERT_TRUE(marker);
    auto head = placeMarker(*marker, {0, 0}, {1, 0});
    ASSERT_EQ(head.size(), 4u);
    EXPECT_NEAR(head[0].to.x, 1, kEps);  // the tip on the line's end
    EXPECT_NEAR(head[0].to.y, 0, kEps);
    for (int i : {1, 2}) {
        EXPECT_NEAR(head[i].to.x, 1 - 0.125, kEps);
        EXPECT_NEAR(std::abs(head[i].to.y), 0.0625, kEps);
    }
    auto centred = markerOf("m10 0-10 20h20z", "0 0 20 20", 0.125, true);
    // The centred form moves the tip half the marker's length past the end: 1 + 0.0625.
    EXPECT_NEAR(placeMarker(*centred, {0, 0}, {1, 0})[0].to.x, 1.0625, kEps);

    // A view box of zero width, empty path data or a zero size gives no marker.
    EXPECT_FALSE(markerOf("m10 0-10 20h20z", "0 0 0 20", 0.125, false));
    EXPECT_FALSE(markerOf("", "0 0 20 20", 0.125, false));
    EXPECT_FALSE(markerOf("m10 0-10 20h20z", "0 0 20 20", 0, false));

    // A curve's end points the way its last control leaves it; repeated points are passed over.
    std::vector<PathSegment> line{{Kind::Move, {}, {}, {0, 0}}, {Kind::Cubic, {0, 1}, {2, 1}, {2, 0}},
                                  {Kind::Line, {}, {}, {2, 0}}};
    Point before, end;
    ASSERT_TRUE(lineEnd(line, false, before, end));
    EXPECT_NEAR(before.x, 2, kEps);
    EXPECT_NEAR(before.y, 1, kEps);
    ASSERT_TRUE(lineEnd(line, true, before, end));
    EXPECT_NEAR(before.y, 1, kEps);
    // A path whose points all coincide has no direction, so lineEnd returns false.
    EXPECT_FALSE(lineEnd({{Kind::Move, {}, {}, {1, 1}}, {Kind::Line, {}, {}, {1, 1}}}, false, before, end));
}

// ---- text ----

TextBox boxOf(double width, std::vector<TextParagraph> paragraphs, VerticalAlign align = VerticalAlign::Top) {
    // Every test box is 2 units high. The tests read width and height in inches, at 72 points
    // each.
    TextBox box;
    box.width = width;
    box.height = 2;
    box.verticalAlign = align;
    box.paragraphs = std::move(paragraphs);
    return box;
}

// One run at 10 points. The fixed measurer gives each character 5 points, a 12 point line and an
// ascent of 0.8 of the line.
TextParagraph paragraph(const char* text, TextAlign align = TextAlign::Left) {
    TextParagraph p;
    p.align = align;
    TextStyle style;
    style.sizePoints = 10;  // 5 points a character with fixed metrics
    p.runs.push_back({toCodePoints(text), style});
    return p;
}

// Joins every run of a laid-out line back into UTF-8, so a line can be compared as one string.
std::string lineText(const TextLine& line) {
    std::u32string all;
    for (const auto& r : line.runs) all += r.text;
    return toUtf8(all);
}

TEST(TextBoxLayoutTest, WrapsBreaksAndAlignsLineByLine) {
    FixedTextMeasurer measurer;
    // 72 points wide: "aaaa bbbb cccc" is 70.
    TextBox box = boxOf(1, {paragraph("aaaa bbbb cccc dddd"), paragraph("x\ny", TextAlign::Right)});
    layoutTextBox(box, measurer);
    ASSERT_EQ(box.lines.size(), 4u);
    EXPECT_EQ(lineText(box.lines[0]), "aaaa bbbb cccc ");
    EXPECT_EQ(lineText(box.lines[1]), "dddd");
    EXPECT_EQ(lineText(box.lines[2]), "x");
    EXPECT_EQ(lineText(box.lines[3]), "y");
    for (std::size_t i = 1; i < box.lines.size(); ++i)
        EXPECT_NEAR(box.lines[i].baseline - box.lines[i - 1].baseline, 12.0 / 72, kEps);
    // Top alignment: the first line's ascent below the top.
    EXPECT_NEAR(box.lines[0].baseline, 0.8 * 12 / 72, kEps);
    EXPECT_NEAR(box.lines[0].runs[0].x, 0, kEps);
    // The right-aligned "y" starts one 5 point character short of the 1 inch edge.
    EXPECT_NEAR(box.lines[3].runs[0].x, 1 - 5.0 / 72, kEps);

    TextBox centred = boxOf(1, {paragraph("aaaa", TextAlign::Centre)}, VerticalAlign::Middle);
    centred.padTop = 0.5;
    layoutTextBox(centred, measurer);
    // Centred "aaaa" is 20 points, leaving (72 - 20) / 2 points on each side.
    EXPECT_NEAR(centred.lines[0].runs[0].x, (72 - 20) / 2.0 / 72, kEps);
    double lineTop = centred.lines[0].baseline - 0.8 * 12 / 72;
    // Middle alignment centres the 12 point line in the 1.5 units left below padTop 0.5.
    EXPECT_NEAR(lineTop, 0.5 + (1.5 - 12.0 / 72) / 2, kEps);

    TextBox bottom = boxOf(1, {paragraph("aaaa")}, VerticalAlign::Bottom);
    layoutTextBox(bottom, measurer);
    // Bottom alignment puts the line's bottom, its baseline minus the ascent plus one line, at the
    // box height 2.
    EXPECT_NEAR(bottom.lines[0].baseline - 0.8 * 12 / 72 + 12.0 / 72, 2, kEps);
}

TEST(TextBoxLayoutTest, LongWordsStandAloneAndTabsGoToTheNextStop) {
    FixedTextMeasurer measurer;
    // At 0.5 in, which is 36 points, the 60 point word cannot fit anywhere. It takes a line of its
    // own and is not split.
    TextBox box = boxOf(0.5, {paragraph("abcdefghijkl mn")});
    layoutTextBox(box, measurer);
    ASSERT_EQ(box.lines.size(), 2u);
    EXPECT_EQ(lineText(box.lines[0]), "abcdefghijkl ");
    EXPECT_EQ(lineText(box.lines[1]), "mn");

    // Blanks after a line break are kept; a wrap drops none of the words.
    TextBox indented = boxOf(3, {paragraph("x\n  y")});
    layoutTextBox(indented, measurer);
    ASSERT_EQ(indented.lines.size(), 2u);
    EXPECT_EQ(lineText(indented.lines[1]), "  y");

    TextBox tabbed = boxOf(3, {paragraph("ab\tcd")});
    layoutTextBox(tabbed, measurer);
    ASSERT_EQ(tabbed.lines.size(), 1u);
    ASSERT_EQ(tabbed.lines[0].runs.size(), 2u);
    // "ab" ends at 10 points, and here the tab's next stop is 0.5 in.
    EXPECT_NEAR(tabbed.lines[0].runs[1].x, 0.5, kEps);

    // Runs of different styles on one line keep their own styles and places.
    TextParagraph mixed = paragraph("ab");
    TextStyle bold = mixed.runs[0].style;
    bold.bold = true;
    mixed.runs.push_back({U"cd", bold});
    TextBox styled = boxOf(3, {mixed});
    layoutTextBox(styled, measurer);
    ASSERT_EQ(styled.lines[0].runs.size(), 2u);
    EXPECT_TRUE(styled.lines[0].runs[1].style.bold);
    // The bold run begins where "ab" ends, at 10 points.
    EXPECT_NEAR(styled.lines[0].runs[1].x, 10.0 / 72, kEps);
}

// ---- files ----

class DrawingFileReaderTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
    Application app{measurer};
    // Each test writes its files into its own temporary folder.
    qm::test::TempFolder folder;
};

TEST_F(DrawingFileReaderTest, WrittenDrawingReadsBackWithItsPageTextAndArrowhead) {
    Document& doc = test::buildSampleDrawing(app);
    Page& page = doc.page(1);
    // Layout style 4 is applied before saving, so the file holds the placed positions.
    applyLayoutStyle(page, 4);
    auto path = folder / "sample.vsdx";
    doc.saveAs(path);

    RenderedDrawing drawing = readDrawingFile(path);
    ASSERT_EQ(drawing.pages.size(), 1u);
    const RenderedPage& shown = drawing.pages.front();
    EXPECT_NEAR(shown.width, page.pageSheet().valueOf("PageWidth").number, 1e-3);
    EXPECT_NEAR(shown.height, page.pageSheet().valueOf("PageHeight").number, 1e-3);

    std::vector<std::string> paragraphs;
    int filled = 0;
    for (const auto& item : shown.items) {
        if (const auto* box = std::get_if<TextBox>(&item))
            for (const auto& p : box->paragraphs) {
                std::u32string text;
                for (const auto& r : p.runs) text += r.text;
                paragraphs.push_back(toUtf8(text));
            }
        if (const auto* p = std::get_if<PathItem>(&item))
            if (p->fill.visible && p->fill.rgb == 0x145A28) ++filled;
    }
    // Text set with "\r\n" or built from runs joined by "\n" reads back as separate paragraphs.
    // The runs between one pair of breaks form a single paragraph.
    for (const char* expected : {"EMPLOYEE", "DEPARTMENT", "EMPDEMO", "EMP-DEPT", "NEXT PRIOR OWNER", "4001 | F | 120 | CALC"})
        EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), expected), paragraphs.end()) << expected;
    EXPECT_EQ(filled, 1);  // the connector's arrowhead
}

TEST_F(DrawingFileReaderTest, OlderXmlDrawingIsReadToo) {
    RenderedDrawing drawing = readDrawingFile(std::filesystem::path(DRAW_TEST_DATA) / "two-records.vdx");
    ASSERT_EQ(drawing.pages.size(), 1u);
    const RenderedPage& shown = drawing.pages.front();
    EXPECT_DOUBLE_EQ(shown.width, 6);
    EXPECT_DOUBLE_EQ(shown.height, 4);
    std::vector<std::string> paragraphs;
    int heads = 0;
    for (const auto& item : shown.items) {
        if (const auto* box = std::get_if<TextBox>(&item)) {
            // Each paragraph here is compared by its first run only.
            for (const auto& p : box->paragraphs) paragraphs.push_back(toUtf8(p.runs.at(0).text));
            EXPECT_EQ(box->paragraphs[0].align, TextAlign::Centre);
            EXPECT_NEAR(box->paragraphs[0].runs[0].style.sizePoints, 10, 0.01);
        }
        if (const auto* p = std::get_if<PathItem>(&item))
            if (p->fill.visible && p->fill.rgb == 0x145A28) ++heads;
    }
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"OFFICE", "OFFICE-AREA", "COVERAGE"}));
    EXPECT_EQ(heads, 1);
}

// A connector's rounded corners are written as curves: read back, the line
// runs through every point the layout gave it, and the arrowhead still sits
// on its straight last step.
TEST_F(DrawingFileReaderTest, RoundedCornersReadBackThroughTheLayoutsPoints) {
    Document& doc = app.documents().add(kFlowchartTemplate);
    Page& page = doc.page(1);
    Shape& owner = test::dropRecord(page, "EMPLOYEE", "EMP-AREA", 2, 8);
    Shape& member = test::dropRecord(page, "DEPARTMENT", "DEPT-AREA", 6, 3);
    Shape& connector = test::glueConnector(page, owner, member);
    const Point begin{connector.valueOf("BeginX").number, connector.valueOf("BeginY").number};
    const Point end{connector.valueOf("EndX").number, connector.valueOf("EndY").number};
    // Three bends, turning both ways, the middle step too short for two full
    // corners; the route repeats its ends, as the layout's routes do.
    const double middle = (begin.y + end.y) / 2;
    const std::vector<Point> route = roundedPath(
        {begin, {begin.x, middle}, {begin.x + 0.3, middle}, {begin.x + 0.3, end.y}, end});
    page.setRoute(connector.id(), route);
    const auto path = folder / "rounded.vsdx";
    doc.saveAs(path);

    // The points that differ from the one before, y downwards as read.
    const auto append = [](std::vector<Point>& points, Point p) {
        if (points.empty() || std::hypot(p.x - points.back().x, p.y - points.back().y) > 1e-9) points.push_back(p);
    };
    std::vector<Point> expected;
    const double height = page.pageSheet().valueOf("PageHeight").number;
    // The model's y grows upward, while the file is read with y downward, hence height - y.
    for (Point p : page.connectorPath(connector)) append(expected, {p.x, height - p.y});
    RenderedDrawing drawing = readDrawingFile(path);
    const PathItem* line = nullptr;
    for (const auto& item : drawing.pages.at(0).items)
        if (const auto* p = std::get_if<PathItem>(&item); p && !p->fill.visible && p->segments.size() > 4) line = p;
    ASSERT_TRUE(line);
    std::vector<Point> read;
    int curves = 0;
    for (const PathSegment& s : line->segments) {
        if (s.kind == Kind::Cubic) {
            ++curves;
            // The path starts with a move, so read already has a point before any cubic.
            const Point from = read.back();
            // Each read-back cubic contributes three samples. Their count and positions must match
            // the points connectorPath gives for the same corner.
            for (double t : {0.25, 0.5, 0.75}) read.push_back(cubicAt(from, s, t));
        }
        append(read, s.to);
    }
    EXPECT_EQ(curves, 3);
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_NEAR(read[i].x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(read[i].y, expected[i].y, 1e-6) << i;
    }
    int heads = 0;
    for (const auto& item : drawing.pages.at(0).items)
        if (const auto* p = std::get_if<PathItem>(&item); p && p->fill.visible && p->fill.rgb == line->stroke.rgb) ++heads;
    EXPECT_EQ(heads, 1);
    // The external converter must also accept the written file and exit with 0.
    const auto xhtml = qm::test::runCommand(std::string(VSD2XHTML_PATH) + " " + qm::test::quoted(path));
    EXPECT_EQ(xhtml.status, 0);
}

TEST_F(DrawingFileReaderTest, MissingOrForeignFilesAreRefused) {
    EXPECT_THROW(readDrawingFile(folder / "missing.vsd"), DrawError);
    EXPECT_THROW(readDrawingFile(folder.write("plain.vsd", "plain text, not a drawing")), DrawError);
    // A missing file, a text file with a drawing's extension and a directory are all refused with
    // DrawError.
    EXPECT_THROW(readDrawingFile(folder.path()), DrawError);
}

}  // namespace
