// The drawing checker on small drawings written by hand, each showing one
// fault a reader trips over: a label with another set's line through it, a
// callout that another callout's leader strikes, two lines that run side by
// side too close to tell apart.

#include "drawcheck/DrawingCheck.h"

#include "TestFolder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace qm;
namespace fs = std::filesystem;

namespace {

struct Pt {
    double x, y;
};

// A one-page drawing package with cards, connectors and callouts, in page inches.
class HandDrawing {
public:
    int card(double left, double bottom, double width, double height) {
        const int id = next_++;
        shapes_ << "<Shape ID='" << id << "' Master='1'>" << cells(left, bottom, width, height) << "</Shape>";
        return id;
    }
    // A connector from card `from` to card `to` along `path`, with a label box when given.
    int connector(int from, int to, const std::vector<Pt>& path, const double* label = nullptr) {
        const int id = next_++;
        shapes_ << "<Shape ID='" << id << "' Master='2'><Cell N='PinX' V='0'/><Cell N='PinY' V='0'/>"
                << "<Cell N='LocPinX' V='0'/><Cell N='LocPinY' V='0'/><Cell N='EndArrow' V='4'/>";
        if (label)
            shapes_ << "<Cell N='TxtWidth' V='" << label[2] << "'/><Cell N='TxtHeight' V='" << label[3] << "'/>"
                    << "<Cell N='TxtLocPinX' V='0'/><Cell N='TxtLocPinY' V='0'/><Cell N='TxtPinX' V='" << label[0]
                    << "'/><Cell N='TxtPinY' V='" << label[1] << "'/>";
        shapes_ << geometry(0, path) << (label ? "<Text>SET-NAME\nNEXT PRIOR</Text>" : "") << "</Shape>";
        connects_ << "<Connect FromSheet='" << id << "' FromCell='BeginX' ToSheet='" << from << "'/>"
                  << "<Connect FromSheet='" << id << "' FromCell='EndX' ToSheet='" << to << "'/>";
        return id;
    }
    // A connector that turns one corner along a quadratic curve, written as the
    // drawings write rounded corners: a spline row through `control`.
    void curvedConnector(int from, int to, Pt begin, Pt control, Pt end) {
        const int id = next_++;
        shapes_ << "<Shape ID='" << id << "' Master='2'><Cell N='PinX' V='0'/><Cell N='PinY' V='0'/>"
                << "<Cell N='LocPinX' V='0'/><Cell N='LocPinY' V='0'/><Cell N='EndArrow' V='4'/>"
                << "<Section N='Geometry' IX='0'><Row T='MoveTo'><Cell N='X' V='" << begin.x << "'/><Cell N='Y' V='"
                << begin.y << "'/></Row><Row T='NURBSTo'><Cell N='X' V='" << end.x << "'/><Cell N='Y' V='" << end.y
                << "'/><Cell N='E' V='NURBS(1, 2, 1, 1, " << control.x << ", " << control.y << ", 0, 1)'/></Row>"
                << "</Section></Shape>";
        connects_ << "<Connect FromSheet='" << id << "' FromCell='BeginX' ToSheet='" << from << "'/>"
                  << "<Connect FromSheet='" << id << "' FromCell='EndX' ToSheet='" << to << "'/>";
    }
    // A callout whose leader runs from the middle of its left side to `to`, glued to `card`.
    void callout(int card, double left, double bottom, double width, double height, Pt to) {
        const int id = next_++;
        shapes_ << "<Shape ID='" << id << "' Master='3'>" << cells(left, bottom, width, height)
                << geometry(0, {{0.1, height}, {0, height}, {0, 0}, {0.1, 0}})
                << geometry(1, {{0, height / 2}, {to.x - left, to.y - bottom}}) << "<Text>NDX</Text></Shape>";
        connects_ << "<Connect FromSheet='" << id << "' FromCell='BeginX' ToSheet='" << card << "'/>";
    }

    fs::path save(const fs::path& file) const {
        int error = 0;
        zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        auto add = [&](const char* name, const std::string& text) {
            auto* copy = new std::string(text);
            zip_source_t* source = zip_source_buffer(zip, copy->data(), copy->size(), 0);
            zip_file_add(zip, name, source, ZIP_FL_OVERWRITE);
            kept_.emplace_back(copy);
        };
        add("visio/pages/pages.xml", "<Pages><Page><PageSheet><Cell N='PageWidth' V='20'/><Cell N='PageHeight' V='20'/>"
                                     "</PageSheet></Page></Pages>");
        add("visio/pages/page1.xml", "<PageContents><Shapes>" + shapes_.str() + "</Shapes><Connects>" + connects_.str() +
                                         "</Connects></PageContents>");
        add("visio/masters/masters.xml", "<Masters><Master ID='1' NameU='Process'/><Master ID='2' NameU='Dynamic "
                                         "connector'/><Master ID='3' NameU='Annotation'/></Masters>");
        zip_close(zip);
        kept_.clear();
        return file;
    }

private:
    static std::string cells(double left, double bottom, double width, double height) {
        std::ostringstream out;
        out << "<Cell N='PinX' V='" << left << "'/><Cell N='PinY' V='" << bottom << "'/><Cell N='LocPinX' V='0'/>"
            << "<Cell N='LocPinY' V='0'/><Cell N='Width' V='" << width << "'/><Cell N='Height' V='" << height << "'/>";
        return out.str();
    }
    static std::string geometry(int index, const std::vector<Pt>& points) {
        std::ostringstream out;
        out << "<Section N='Geometry' IX='" << index << "'>";
        for (std::size_t k = 0; k < points.size(); ++k)
            out << "<Row T='" << (k ? "LineTo" : "MoveTo") << "'><Cell N='X' V='" << points[k].x << "'/><Cell N='Y' V='"
                << points[k].y << "'/></Row>";
        out << "</Section>";
        return out.str();
    }
    int next_ = 1;
    std::ostringstream shapes_, connects_;
    mutable std::vector<std::unique_ptr<std::string>> kept_;
};

class DrawingCheckTest : public ::testing::Test {
protected:
    drawcheck::DrawingFigures check(const HandDrawing& drawing) {
        return drawcheck::checkDrawing(drawing.save(folder.path() / "hand.vsdx"));
    }
    test::TempFolder folder;
};

// Two owners above one member, each line straight down; the first line's label sits beside it.
TEST_F(DrawingCheckTest, LabelWithAnotherSetsLineThroughItIsCounted) {
    struct Case {
        const char* what;
        double secondX;  // where the second owner's line comes down
        int crossed;
    };
    for (const Case c : {Case{"second line through the label", 2.6, 1}, Case{"second line clear of it", 4.0, 0}}) {
        SCOPED_TRACE(c.what);
        HandDrawing d;
        const int owner = d.card(1, 8, 1, 1), other = d.card(c.secondX - 0.5, 8, 1, 1), member = d.card(1, 2, 4, 1);
        const double label[4] = {2.03, 5, 1.1, 0.45};  // left, bottom, width, height
        d.connector(owner, member, {{2, 8}, {2, 3}}, label);
        d.connector(other, member, {{c.secondX, 8}, {c.secondX, 3}});
        const auto f = check(d);
        EXPECT_EQ(f.labels, 1);
        EXPECT_EQ(f.labelsAway, 0);
        EXPECT_EQ(f.labelsCrossed, c.crossed);
    }
}

// A corner's curve bulges towards its corner, past where a straight line
// between its ends would run: a card inside the bend is crossed by the curve.
TEST_F(DrawingCheckTest, RoundedCornerIsFollowedAlongItsCurve) {
    struct Case {
        const char* what;
        Pt control;
        int through;
    };
    for (const Case c : {Case{"rounded corner", {4, 5}, 1}, Case{"straight between its ends", {3, 4}, 0}}) {
        SCOPED_TRACE(c.what);
        HandDrawing d;
        const int owner = d.card(1, 4.5, 1, 1), member = d.card(3.5, 2, 1, 1);
        d.card(3.55, 4, 0.3, 0.3);  // inside the bend
        d.curvedConnector(owner, member, {2, 5}, c.control, {4, 3});
        EXPECT_EQ(check(d).segmentsThroughCards, c.through);
    }
}

// A record with three callouts: in a row at its middle every further leader
// runs through the callouts before it; in a column beside it none does.
TEST_F(DrawingCheckTest, CalloutsStruckByAnotherLeaderAreCounted) {
    struct Case {
        const char* what;
        bool row;
        int struck;
    };
    for (const Case c : {Case{"callouts in a row", true, 2}, Case{"callouts in a column", false, 0}}) {
        SCOPED_TRACE(c.what);
        HandDrawing d;
        const int card = d.card(1, 5, 1.5, 1);
        const Pt pin{1.75, 5.5};
        for (int k = 0; k < 3; ++k) {
            if (c.row) d.callout(card, 2.6 + 2.1 * k, 4.5, 2, 2, pin);
            else d.callout(card, 2.6, 7.6 - 2.1 * k - 2, 2, 2, pin);
        }
        const auto f = check(d);
        EXPECT_EQ(f.callouts, 3);
        EXPECT_EQ(f.calloutOverlaps, 0);
        EXPECT_EQ(f.calloutsStruck, c.struck);
    }
}

// A callout's leader across a set's label strikes the name out; a label
// beside the leader, or one the leader ends short of, is clear.
TEST_F(DrawingCheckTest, LabelsAcrossWhichALeaderRunsAreCounted) {
    struct Case {
        const char* what;
        double labelLeft, labelBottom;
        int struck;
    };
    const Case cases[] = {
        {"the leader across the label", 3.0, 5.25, 1},
        {"the label above the leader", 3.0, 5.6, 0},
        {"the label beyond the callout", 7.0, 5.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandDrawing d;
        const int card = d.card(1, 5, 1.5, 1);
        const int member = d.card(1, 1, 1.5, 1);
        const double label[] = {c.labelLeft, c.labelBottom, 1.0, 0.5};
        d.connector(card, member, {{1.75, 5}, {1.75, 2}}, label);
        d.callout(card, 4.6, 4.5, 2, 2, {2.5, 5.5});  // its leader runs along y = 5.5 from x = 4.6 to 2.5
        const auto f = check(d);
        EXPECT_EQ(f.callouts, 1);
        EXPECT_EQ(f.labelsStruck, c.struck);
        EXPECT_EQ(f.labelsCrossed, 0);
    }
}

// Two lines from one owner down to two members: side by side at 0.04 in
// they read as one; at 0.1 in they do not; a short run does not count.
TEST_F(DrawingCheckTest, LinesRunningTooCloseSideBySideAreCounted) {
    struct Case {
        const char* what;
        double apart, run;
        int close;
    };
    for (const Case c : {Case{"0.04 in apart over 2 in", 0.04, 2, 1}, Case{"0.1 in apart over 2 in", 0.1, 2, 0},
                         Case{"0.04 in apart over 0.2 in", 0.04, 0.2, 0}}) {
        SCOPED_TRACE(c.what);
        HandDrawing d;
        const int owner = d.card(1, 8, 2, 1), a = d.card(0, 2, 1, 1), b = d.card(4, 2, 1, 1);
        // Both leave the owner's bottom side, run down side by side, then part.
        const double x = 2, y = 8 - c.run;
        d.connector(owner, a, {{x, 8}, {x, y}, {0.5, y}, {0.5, 3}});
        d.connector(owner, b, {{x + c.apart, 8}, {x + c.apart, y - 0.2}, {4.5, y - 0.2}, {4.5, 3}});
        const auto f = check(d);
        EXPECT_EQ(f.sharedStretches, 0);
        EXPECT_EQ(f.closeRuns, c.close);
    }
}

// A long slanted line is looked up by the cells it passes: neighbours met far
// from its ends are found all the same.
TEST_F(DrawingCheckTest, LongSlantedLinesMeetTheirNeighboursMidway) {
    struct Case {
        const char* what;
        std::vector<Pt> other;
        int crossings, shared, close;
    };
    // The long line runs from (1.5, 1.5) to (17.5, 16.5); the points on it are written exactly.
    const double slope = 15.0 / 16.0, across = 0.04 * std::sqrt(1 + slope * slope);
    auto on = [&](double x, double above = 0) { return Pt{x, 1.5 + (x - 1.5) * slope + above}; };
    for (const Case& c : {Case{"crossing it midway", {{9, 19}, {9, 9.5}, {10, 8.5}, {10, 0.5}}, 1, 0, 0},
                          Case{"on its line for 4 in", {{7.9, 19}, on(7.9), on(11.1), {11.1, 19}}, 0, 1, 1},
                          Case{"0.04 in beside it for 4 in", {{7.9, 19}, on(7.9, across), on(11.1, across), {11.1, 19}}, 0, 0, 1}}) {
        SCOPED_TRACE(c.what);
        HandDrawing d;
        const int low = d.card(0.5, 0.5, 1, 1), high = d.card(17.5, 16.5, 1, 1);
        d.connector(low, high, {{1.5, 1.5}, {17.5, 16.5}});
        const int from = d.card(c.other.front().x - 0.5, c.other.front().y, 1, 0.5);
        const int to = d.card(c.other.back().x - 0.5, c.other.back().y - 0.5, 1, 0.5);
        d.connector(from, to, c.other);
        const auto f = check(d);
        EXPECT_EQ(f.crossings, c.crossings);
        EXPECT_EQ(f.sharedStretches, c.shared);
        EXPECT_EQ(f.closeRuns, c.close);
    }
}

}  // namespace

namespace {

// A page made by hand in memory, for the measures of what following a set
// costs a reader.
struct HandPage {
    drawcheck::DrawnPage page;
    explicit HandPage(double width = 40, double height = 40) {
        page.width = width;
        page.height = height;
    }
    int card(double left, double bottom, double width, double height) {
        page.cards.push_back({left, bottom, left + width, bottom + height});
        return static_cast<int>(page.cards.size()) - 1;
    }
    // A set's line from card `from` to card `to`, its arrow at `to`.
    void line(int from, int to, const std::vector<Pt>& path, std::optional<drawcheck::Box> label = {}) {
        drawcheck::DrawnConnector c;
        for (const Pt& p : path) c.path.push_back({p.x, p.y});
        c.from = from;
        c.to = to;
        c.endArrow = true;
        c.label = label;
        page.connectors.push_back(std::move(c));
    }
    drawcheck::DrawingFigures measured() const { return drawcheck::measureDrawing(page); }
};

// Points of an arc round (cx, cy) from angle a0 to a1 (degrees), in 5-degree steps.
std::vector<Pt> arc(double cx, double cy, double radius, double a0, double a1) {
    std::vector<Pt> points;
    const int steps = static_cast<int>(std::abs(a1 - a0) / 5);
    for (int k = 0; k <= steps; ++k) {
        const double a = (a0 + (a1 - a0) * k / steps) * M_PI / 180;
        points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return points;
}

// Three sets from one owner: straight down 4 in, an L of 2.5 + 1.5 in, and a
// long way round of 11 in.
TEST(DrawingMeasuresTest, RoutesAreMeasuredAlongTheirLinesAndCardsByTheirCentres) {
    HandPage d(20, 5);
    const int owner = d.card(0, 3, 2, 1);  // centre (1, 3.5)
    const int below = d.card(0, -2, 2, 1), right = d.card(3, 0, 1, 1), far = d.card(4, 0, 2, 1);  // far's centre (5, 0.5)
    d.line(owner, below, {{1, 3}, {1, -1}});
    d.line(owner, right, {{1.5, 3}, {1.5, 0.5}, {3, 0.5}});
    d.line(owner, far, {{2, 3.5}, {8, 3.5}, {8, 0.5}, {6, 0.5}});
    d.page.cards.push_back({10, 0, 11, 1});  // a card of no set
    const auto f = d.measured();
    EXPECT_DOUBLE_EQ(f.medianRoute, 4);
    EXPECT_DOUBLE_EQ(f.longestRoute, 11);
    // Centre distances, across plus down: 0 + 5 (below), 2.5 + 3 (right), 4 + 3 (far).
    EXPECT_DOUBLE_EQ(f.medianCentreDistance, 5.5);
    EXPECT_DOUBLE_EQ(f.medianCentreAcross, 2.5);
    EXPECT_DOUBLE_EQ(f.areaPerCard(), 20);
    EXPECT_DOUBLE_EQ(f.aspect(), 4);
}

// Lines out of their way: more than twice the way across plus down between
// their ends and 10 in or more longer; a short way round is not one.
TEST(DrawingMeasuresTest, LinesFarOutOfTheirWayAreCounted) {
    struct Case {
        const char* what;
        std::vector<Pt> path;
        int detours;
    };
    for (const Case& c : {Case{"straight down 20 in", {{0, 20}, {0, 0}}, 0},
                          Case{"6 in out and back over 20 in down", {{0, 20}, {6, 20}, {6, 0}, {0, 0}}, 0},
                          Case{"10 in out and back over 5 in down", {{0, 10}, {10, 10}, {10, 5}, {0, 5}}, 1},
                          Case{"3 in out and back over 2 in down", {{0, 2}, {3, 2}, {3, 0}, {0, 0}}, 0}}) {
        SCOPED_TRACE(c.what);
        HandPage d;
        const int owner = d.card(-1, c.path.front().y, 2, 1), member = d.card(-1, c.path.back().y - 1, 2, 1);
        d.line(owner, member, c.path);
        EXPECT_EQ(d.measured().detours, c.detours);
    }
}

// Sets against the flow: a member wholly above its owner, one wholly left of
// it, one above and left, and two that only overlap the owner's side.
TEST(DrawingMeasuresTest, MembersAboveOrLeftOfTheirOwnersAreCounted) {
    HandPage d(20, 20);
    const int owner = d.card(5, 5, 2, 1);
    const int above = d.card(5, 8, 2, 1), left = d.card(1, 5, 2, 1), aboveLeft = d.card(0, 9, 2, 1);
    const int besideHigher = d.card(9, 5.5, 2, 1), underLeft = d.card(4, 2, 2, 1);
    for (int member : {above, left, aboveLeft, besideHigher, underLeft}) d.line(owner, member, {{6, 5.5}, {6, 5.5}});
    const auto f = d.measured();
    EXPECT_EQ(f.membersAbove, 2);
    EXPECT_EQ(f.membersLeft, 2);
}

// A page of 2 x 2 windows (or 3 x 2, the third column cut short), cards in
// the left column: a line that stays beside the cards shows in no empty
// window; one that goes round by the right shows in both right windows.
TEST(DrawingMeasuresTest, WindowsShowingLinesButNoCardAreCounted) {
    struct Case {
        const char* what;
        double width;
        std::vector<Pt> path;
        int windows, linesOnly;
    };
    for (const Case& c : {Case{"straight down the left", 32, {{3, 15}, {3, 5}}, 4, 0},
                          Case{"round by the right", 32, {{4, 16}, {20, 16}, {20, 4}, {4, 4}}, 4, 2},
                          Case{"into a column cut short", 40, {{4, 16}, {35, 16}, {35, 4}, {4, 4}}, 6, 4}}) {
        SCOPED_TRACE(c.what);
        HandPage d(c.width, 20);
        const int top = d.card(2, 15, 2, 2), bottom = d.card(2, 3, 2, 2);
        d.line(top, bottom, c.path);
        const auto f = d.measured();
        EXPECT_EQ(f.windows, c.windows);
        EXPECT_EQ(f.windowsLinesOnly, c.linesOnly);
    }
}

// A label beside a line of 10 in: how far along the line its nearest point
// is from the arrowhead. A label beside a stretch counts from the stretch's
// end nearest the arrow.
TEST(DrawingMeasuresTest, LabelsAreMeasuredAlongTheLineFromTheirArrowhead) {
    struct Case {
        const char* what;
        std::vector<Pt> path;
        drawcheck::Box label;
        double along;
    };
    const std::vector<Pt> down{{1, 11}, {1, 1}}, corner{{1, 11}, {1, 6}, {6, 6}, {6, 1}};
    for (const Case& c : {Case{"beside the arrowhead", down, {1.05, 1.2, 2.1, 1.6}, 0.2},
                          Case{"beside the middle", down, {1.05, 6, 2.1, 6.4}, 5},
                          Case{"beside the owner's end", down, {1.05, 10.5, 2.1, 10.9}, 9.5},
                          Case{"over the line", down, {0.5, 3, 1.5, 3.4}, 2},
                          Case{"before the corner", corner, {1.05, 7, 2.1, 7.4}, 11},
                          Case{"after the corner", corner, {2, 5.5, 3, 5.95}, 8}}) {
        SCOPED_TRACE(c.what);
        HandPage d;
        const int owner = d.card(0, 11, 2, 1), member = d.card(c.path.back().x - 1, 0, 2, 1);
        d.line(owner, member, c.path, c.label);
        d.line(owner, member, {{30, 11}, {30, 1}}, drawcheck::Box{30.05, 1.5, 31, 1.9});  // 0.5 in from its arrowhead
        const auto f = d.measured();
        EXPECT_NEAR(f.farthestLabelToArrow, std::max(c.along, 0.5), 1e-4);
        EXPECT_NEAR(f.medianLabelToArrow, (c.along + 0.5) / 2, 1e-4);
        EXPECT_EQ(f.labelsNearArrow, c.along <= 3 ? 2 : 1);
    }
}

// A label beside its own line is clear; over its line, or where its line
// turns through it, the name is struck out by the line it names. Another
// set's line through it is counted apart.
TEST(DrawingMeasuresTest, LabelsThatTheirOwnLineRunsThroughAreCounted) {
    struct Case {
        const char* what;
        std::vector<Pt> path;  // the arrow at (1, 1)
        drawcheck::Box label;
        double otherX;  // another set's line down at this x
        int struckByOwn, crossed;
    };
    const std::vector<Pt> down{{1, 11}, {1, 1}}, turning{{4, 11}, {4, 2.2}, {1, 2.2}, {1, 1}};
    for (const Case& c : {Case{"beside its line", down, {1.05, 2, 2.05, 2.45}, 5, 0, 0},
                          Case{"over its line", down, {0.5, 2, 1.5, 2.45}, 5, 1, 0},
                          Case{"its line turning through it", turning, {1.05, 1.9, 2.05, 2.35}, 5, 1, 0},
                          Case{"its line turning just above it", turning, {1.05, 1.6, 2.05, 2.15}, 5, 0, 0},
                          Case{"another set's line through it", down, {1.05, 2, 2.05, 2.45}, 1.5, 0, 1}}) {
        SCOPED_TRACE(c.what);
        HandPage d;
        const int owner = d.card(0, 11, 6, 1), member = d.card(0, 0, 6, 1);
        d.line(owner, member, c.path, c.label);
        d.line(owner, member, {{c.otherX, 11}, {c.otherX, 1}});
        const auto f = d.measured();
        EXPECT_EQ(f.labelsAway, 0);
        EXPECT_EQ(f.labelsStruckByOwnLine, c.struckByOwn);
        EXPECT_EQ(f.labelsCrossed, c.crossed);
    }
}

// A set from an owner right of its member: straight across, its line meets
// the member's side square on; one that goes under the member and up its far
// side runs along the card it ends at (or, from the owner's top, round the
// card it starts at) and reads as meeting it where it first comes near.
TEST(DrawingMeasuresTest, LinesRunningAlongTheirOwnCardsAreCounted) {
    struct Case {
        const char* what;
        std::vector<Pt> path;
        int along;
    };
    // Under the member `off` inches from it, and up its far side as far off.
    auto underAndUp = [](double off) {
        return std::vector<Pt>{{5, 0.5}, {3, 0.5}, {3, -off}, {-off, -off}, {-off, 0.5}, {0, 0.5}};
    };
    for (const Case& c : {Case{"straight across into its side", {{5, 0.5}, {2, 0.5}}, 0},
                          Case{"under it and up its far side", underAndUp(0.07), 1},
                          Case{"under it 0.2 in off", underAndUp(0.2), 0},
                          Case{"from the owner's top down its far side",
                               {{6, 1}, {6, 1.05}, {7.05, 1.05}, {7.05, -0.5}, {1, -0.5}, {1, 0}}, 1}}) {
        SCOPED_TRACE(c.what);
        HandPage d;
        const int member = d.card(0, 0, 2, 1), owner = d.card(5, 0, 2, 1);
        d.line(owner, member, c.path);
        EXPECT_EQ(d.measured().linesAlongOwnCards, c.along);
    }
}

// A callout right of a member whose leader runs to the member's top edge:
// across a set's arrowhead there, the set seems to come in along the leader;
// to the edge beside the arrowhead, or across the line an inch above it, not.
TEST(DrawingMeasuresTest, ArrowheadsThatALeaderRunsThroughAreCounted) {
    struct Case {
        const char* what;
        Pt from, to;  // the leader
        int struck;
    };
    for (const Case& c : {Case{"across the arrowhead", {4, 2.5}, {0.9, 1}, 1},
                          Case{"to the edge beside it", {4, 2.5}, {1.5, 1}, 0},
                          Case{"across the line above it", {4, 3}, {0.2, 1}, 0}}) {
        SCOPED_TRACE(c.what);
        HandPage d;
        const int member = d.card(0, 0, 2, 1), owner = d.card(0, 5, 2, 1);
        d.line(owner, member, {{1, 5}, {1, 1}});
        d.page.callouts.push_back({{4, 1.5, 6, 3.5}, {{c.from.x, c.from.y}, {c.to.x, c.to.y}}, member});
        EXPECT_EQ(d.measured().arrowheadsStruck, c.struck);
    }
}

// A set comes down into the top of its member at x = 1; another set's line
// passes by. Along the member's top edge through the arrowhead, the arrow
// seems to end the passing line; leaving the member right beside the arrow,
// the line seems to start at it. An inch above, or as a second arrow beside
// it, the arrow stays the set's own.
TEST(DrawingMeasuresTest, ArrowheadsThatAnotherSetsLineRunsThroughAreCounted) {
    struct Case {
        const char* what;
        std::vector<Pt> other;  // the other set's line, between the third card and the member
        int struck;
    };
    for (const Case& c :
         {Case{"along the member's top through the arrowhead", {{6, 3}, {6, 1.03}, {-1, 1.03}, {-1, 0.5}, {0, 0.5}}, 1},
          Case{"leaving the member 0.03 in beside the arrow", {{1.03, 1}, {1.03, 2}, {6, 2}, {6, 3}}, 1},
          Case{"across the set's line an inch above", {{6, 3}, {6, 2}, {-1, 2}, {-1, 0.5}, {0, 0.5}}, 0},
          Case{"a second arrow 0.15 in beside it", {{6, 3}, {6, 2}, {1.15, 2}, {1.15, 1}}, 0}}) {
        SCOPED_TRACE(c.what);
        HandPage d;
        const int member = d.card(0, 0, 2, 1), owner = d.card(0, 5, 2, 1), third = d.card(5, 3, 2, 1);
        d.line(owner, member, {{1, 5}, {1, 1}});
        const bool leaves = c.other.front().y == 1;
        d.line(leaves ? member : third, leaves ? third : member, c.other);
        EXPECT_EQ(d.measured().arrowheadsStruckByLines, c.struck);
    }
}

// A label 0.05 in right of its own line, and another set's line to its right:
// as near as its own (within 0.1 in more) it could name either.
TEST(DrawingMeasuresTest, LabelsThatAnotherLinePassesAsNearAsTheirOwnAreCounted) {
    struct Case {
        const char* what;
        double labelLeft;  // the own line runs at x = 1
        double otherX;     // the other set's line
        int ambiguous;
    };
    // The label is 1 in wide.
    for (const Case& c : {Case{"other line 0.3 in off", 1.05, 2.35, 0}, Case{"other line 0.12 in off", 1.05, 2.17, 1},
                          Case{"other line through it", 1.05, 1.5, 1}, Case{"label 1 in off both lines", 2, 4, 1},
                          Case{"label 1 in off its line, 1.5 in off the other", 2, 4.5, 0}}) {
        SCOPED_TRACE(c.what);
        HandPage d;
        const int owner = d.card(0, 11, 6, 1), member = d.card(0, 0, 6, 1);
        d.line(owner, member, {{1, 11}, {1, 1}}, drawcheck::Box{c.labelLeft, 2, c.labelLeft + 1, 2.5});
        d.line(owner, member, {{c.otherX, 11}, {c.otherX, 1}});
        const auto f = d.measured();
        EXPECT_EQ(f.labels, 1);
        EXPECT_EQ(f.labelsAmbiguous, c.ambiguous);
    }
}

// Two sets come down into the top of one card, their arrows 2 in apart. A
// name beside its own arrow, or well nearer it, names that arrow; a name
// midway between the two, or nearer the other, could name either.
TEST(DrawingMeasuresTest, LabelsThatAnotherSetsArrowheadIsAsNearToAreCounted) {
    struct Case {
        const char* what;
        double labelLeft;  // the label is 0.8 in wide, just above the card
        int counted;
    };
    for (const Case& c : {Case{"beside its own arrow", 0.55, 0}, Case{"0.4 in nearer its own arrow", 0.9, 0},
                          Case{"midway between the arrows", 1.1, 1}, Case{"nearer the other arrow", 1.6, 1}}) {
        SCOPED_TRACE(c.what);
        HandPage d;
        const int member = d.card(0, 0, 3, 1), left = d.card(-3, 6, 2, 1), right = d.card(4, 6, 2, 1);
        d.line(left, member, {{-2, 6}, {-2, 3}, {0.5, 3}, {0.5, 1}},
               drawcheck::Box{c.labelLeft, 1.05, c.labelLeft + 0.8, 1.45});
        d.line(right, member, {{5, 6}, {5, 3}, {2.5, 3}, {2.5, 1}});
        EXPECT_EQ(d.measured().labelsAtAnotherArrowhead, c.counted);
    }
}

// Two lines side by side at a slant, or along arcs: too close to follow when
// nearer than 0.07 in over 0.25 in or more and within 15 degrees of each
// other; round a card, where lines gather, they may be.
TEST(DrawingMeasuresTest, LinesRunningCloseAtAnyAngleAreCounted) {
    struct Case {
        const char* what;
        std::vector<Pt> first, second;
        int close;
        double longest;
    };
    const double s = std::sin(M_PI / 6), c30 = std::cos(M_PI / 6);
    auto slant = [&](double apart, double from, double to) {  // at 30 degrees, `apart` to the left of the first
        return std::vector<Pt>{{5 + from * c30 - apart * s, 5 + from * s + apart * c30},
                               {5 + to * c30 - apart * s, 5 + to * s + apart * c30}};
    };
    const double c10 = std::cos(M_PI / 18), s10 = std::sin(M_PI / 18), c20 = std::cos(M_PI / 9), s20 = std::sin(M_PI / 9);
    for (const Case& k :
         {Case{"0.04 in apart at 30 degrees over 2 in", slant(0, 0, 6), slant(0.04, 2, 4), 1, 2},
          Case{"0.1 in apart at 30 degrees", slant(0, 0, 6), slant(0.1, 2, 4), 0, 0},
          Case{"0.04 in apart over 0.2 in", slant(0, 0, 6), slant(0.04, 2, 2.2), 0, 0},
          Case{"10 degrees apart, crossing", {{10, 10}, {10 + 4 * c10, 10 + 4 * s10}}, {{10.5, 10.35}, {13.5, 10.35}}, 1, 0.79},
          Case{"20 degrees apart, crossing", {{10, 10}, {10 + 4 * c20, 10 + 4 * s20}}, {{10.5, 10.35}, {13.5, 10.35}}, 0, 0},
          Case{"arcs 0.05 in apart over 90 degrees", arc(20, 20, 5, 0, 90), arc(20, 20, 5.05, 0, 90), 1, 7.9},
          Case{"meeting at a card's side", {{31.05, 30}, {31.5, 30.1}}, {{31.05, 30.04}, {31.5, 30.12}}, 0, 0}}) {
        SCOPED_TRACE(k.what);
        HandPage d;
        const int a = d.card(31.5, 29.5, 2, 1), b = d.card(36, 36, 1, 1);  // the first is at the lines' meeting
        d.line(b, a, k.first);
        d.line(b, a, k.second);
        const auto f = d.measured();
        EXPECT_EQ(f.closeRunsAnyAngle, k.close);
        EXPECT_NEAR(f.longestCloseRun, k.longest, 0.05);
    }
}

}  // namespace
