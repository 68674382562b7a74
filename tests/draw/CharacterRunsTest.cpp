// Character ranges: text written run by run, each run with its own colour,
// weight, size and font, as the record cards, connector labels and index
// annotations are formatted.

#include "SampleDrawing.h"

#include "draw/model/BuiltInLibrary.h"
#include "draw/model/DrawError.h"
#include "draw/model/TextCodec.h"

#include <gtest/gtest.h>

using namespace qm::draw;

namespace {

// One run as the tests compare it: colour and style are evaluated to integers, the size is in
// points and the font is resolved to its name.
struct RunView {
    std::string text;
    int colour;
    int style;
    double points;
    std::string font;
};

// The shape's runs as a reader of the file would see them.
std::vector<RunView> runsOf(Shape& shape) {
    // Characters that share a character-format row with their predecessor join its run, so
    // neighbouring ranges with the same row come out as one run.
    std::vector<RunView> runs;
    const ShapeText& t = shape.shapeText();
    for (std::size_t i = 0; i < t.size(); ++i) {
        int row = t.charRowOf()[i];
        if (i == 0 || row != t.charRowOf()[i - 1]) {
            const CharFormat& f = t.charRows()[row];
            // The evaluated size is multiplied by 72 to give points, so a size whose number is
            // 8/72 reads as 8.
            runs.push_back({"", static_cast<int>(shape.evaluate(f.color).number),
                            static_cast<int>(shape.evaluate(f.style).number), shape.evaluate(f.size).number * 72,
                            shape.document()->fontById(static_cast<int>(shape.evaluate(f.font).number))->name});
        }
        // Each UTF-32 character is encoded to UTF-8 on its own and appended, so the run's text is
        // UTF-8 even when a character needs several bytes.
        runs.back().text += toUtf8(std::u32string(1, t.text()[i]));
    }
    return runs;
}

class CharacterRunsTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: the measurer must exist before the application that
    // takes it, and the page comes from the document added just before it.
    FixedTextMeasurer measurer;
    Application app{measurer};
    Document& doc = app.documents().add(kFlowchartTemplate);
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    Page& page = doc.page(1);
};

TEST_F(CharacterRunsTest, RecordCardHasItsRunBoundariesColoursSizesAndFonts) {
    Shape& s = page.drop(flow.master("Process"), 1, 1);
    test::writeRecordCard(s, " EMPLOYEE ", "EMP-AREA");
    auto runs = runsOf(s);
    const std::string rule(52, '-');
    // Equal neighbours merge: the record-id line alternates blue values and black separators.
    std::vector<RunView> expected = {
        {" EMPLOYEE ", 2, 1, 10, "Arial"}, {"\n" + rule, 0, 1, 8, "Arial"}, {"\n4001", 4, 1, 8, "Arial"},
        {" | ", 0, 1, 8, "Arial"},         {"F", 4, 1, 8, "Arial"},         {" | ", 0, 1, 8, "Arial"},
        {"120", 4, 1, 8, "Arial"},         {" | ", 0, 1, 8, "Arial"},       {"CALC", 4, 1, 8, "Arial"},
        {"\n" + rule, 0, 1, 8, "Arial"},   {"\nEMP-ID | DN", 4, 1, 8, "Arial"},
        {"\n" + rule, 0, 1, 8, "Arial"},   {"\nEMP-AREA", 4, 1, 8, "Times New Roman"},
    };
    // An assert rather than an expect, so that the loop below never indexes past the end of either
    // vector.
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << i;
        EXPECT_EQ(runs[i].colour, expected[i].colour) << i;
        EXPECT_EQ(runs[i].style, expected[i].style) << i;
        EXPECT_DOUBLE_EQ(runs[i].points, expected[i].points) << i;
        EXPECT_EQ(runs[i].font, expected[i].font) << i;
    }
    // "Char.Size" is the first run's size; the other runs keep theirs.
    s.cell("Char.Size").setFormula("=6 pt.");
    // Only run 0 follows the formula; run 1 still reads 8 in the next line.
    EXPECT_DOUBLE_EQ(runsOf(s)[0].points, 6);
    EXPECT_DOUBLE_EQ(runsOf(s)[1].points, 8);
    // Addressed by indices, the second row's size cell still gives 8 points and the first row's
    // value still evaluates to 2.
    EXPECT_DOUBLE_EQ(s.cellSRC(3, 1, 7).result(kUnitPoints), 8);
    EXPECT_EQ(s.cellSRC(3, 0, 1).resultIU(), 2);
}

TEST_F(CharacterRunsTest, ConnectorLabelIsSplitAtItsFirstLineBreak) {
    Shape& s = page.drop(flow.master("Dynamic Connector"), 0.5, 0.5);
    s.setText("EMP-DEPT\r\nNEXT PRIOR  ");
    Characters chars = s.characters();
    chars.setBegin(0);
    std::string text = chars.text();
    // For "EMP-DEPT\r\nNEXT PRIOR  " the last non-space is at 19, so the trimmed end is 20 and the
    // two trailing spaces stay unformatted.
    int trimmed = static_cast<int>(text.find_last_not_of(' ') + 1);
    // find gives 8, so p is 9 and the first range ends after the "\r". The "\n" then opens the
    // second run, as runs[1] expects.
    int p = static_cast<int>(text.find("\r\n") + 1);
    chars.setEnd(p);
    chars.setCharProps(kCharColor, 2);
    // Style is set only on the first range, which is why runs[1].style stays 0.
    chars.setCharProps(kCharStyle, 1);
    chars.setCharProps(kCharSize, 6);
    chars.setBegin(chars.end());
    chars.setEnd(trimmed);
    chars.setCharProps(kCharColor, 4);
    chars.setCharProps(kCharSize, 6);
    // The lowercase lookup still yields the font whose name reads "Times New Roman", so font
    // lookup ignores case.
    chars.setCharProps(kCharFont, chars.document().font("times new roman").id);
    auto runs = runsOf(s);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "EMP-DEPT\r");
    EXPECT_EQ(runs[0].colour, 2);
    EXPECT_EQ(runs[0].style, 1);
    EXPECT_EQ(runs[1].text, "\nNEXT PRIOR");
    EXPECT_EQ(runs[1].colour, 4);
    EXPECT_EQ(runs[1].style, 0);
    EXPECT_EQ(runs[1].font, "Times New Roman");
    EXPECT_EQ(runs[2].text, "  ");
    EXPECT_EQ(runs[2].font, "Arial");
}

TEST_F(CharacterRunsTest, AnnotationTextIsRewrittenOverItsRangeAndLeftAligned) {
    Shape& s = page.drop(flow.master("Annotation"), 1, 1);
    const std::string note = "EMP-NDX\r\nEMP-ID ASC";
    s.setText(note);
    Characters chars = s.characters();
    int b = chars.begin();
    // Rewriting the range with the same text keeps its begin and widens its end to the text's
    // length. Here that is 19 characters, because the note is plain ASCII.
    chars.setText(note);
    EXPECT_EQ(chars.begin(), b);
    EXPECT_EQ(chars.end(), static_cast<int>(note.size()));
    // The paragraph property reaches every paragraph row, as the loop below checks.
    chars.setParaProps(kParaHorzAlign, 0);
    EXPECT_EQ(s.text(), note);
    for (const auto& row : s.shapeText().paraRows()) EXPECT_EQ(s.evaluate(row.horzAlign).number, 0);
    chars.setBegin(0);
    // Characters 0 to 9 cover "EMP-NDX\r\n" exactly, so the break belongs to the first run.
    chars.setEnd(9);
    chars.setCharProps(kCharColor, 2);
    chars.setBegin(9);
    // A fresh range spans the whole text, so its end is the text's end.
    chars.setEnd(s.characters().end());
    chars.setCharProps(kCharColor, 13);
    auto runs = runsOf(s);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "EMP-NDX\r\n");
    EXPECT_EQ(runs[1].colour, 13);
}

TEST_F(CharacterRunsTest, RangesStayInsideTheTextAndRefuseUnknownProperties) {
    Shape& s = page.drop(flow.master("Process"), 1, 1);
    s.setText("abc");
    Characters chars = s.characters();
    // An end past the text is clamped to its length, 3.
    chars.setEnd(99);
    EXPECT_EQ(chars.end(), 3);
    chars.setBegin(2);
    // An end set below the begin pulls the begin down to it.
    chars.setEnd(1);
    EXPECT_EQ(chars.begin(), 1);
    EXPECT_THROW(chars.setBegin(-1), DrawError);
    EXPECT_THROW(chars.setCharProps(5, 1), DrawError);
    EXPECT_THROW(chars.setCharProps(kCharFont, 999), DrawError);
    EXPECT_THROW(chars.setParaProps(1, 0), DrawError);
    EXPECT_THROW(s.cellSRC(3, 7, 7), DrawError);
    // A write on an empty shape starts the first run.
    Shape& empty = page.drop(flow.master("Process"), 2, 2);
    Characters c2 = empty.characters();
    // The é takes two UTF-8 bytes but counts as one character, so the end is 3, not 4.
    c2.setText("x\xC3\xA9y");
    EXPECT_EQ(c2.end(), 3);
    EXPECT_EQ(empty.text(), "x\xC3\xA9y");
}

}  // namespace
