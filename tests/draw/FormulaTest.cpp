// Cell formulas: every formula text the drawings write, references to the
// shape and the page, re-evaluation when inputs change, and refused syntax.

#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Characters.h"
#include "draw/model/DrawError.h"
#include "draw/model/FormulaText.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace qm::draw;

namespace {

// Each test gets its own fixture: a document from the flowchart template, the flowchart stencil,
// and one Process shape dropped on page 1 at (2, 3). Members are built in the order declared, so
// the measurer must come before app, and app, doc and flow before shape.
class FormulaTest : public ::testing::Test {
protected:
    // Gives the fixed text metrics that the TEXTWIDTH and TEXTHEIGHT expectations below are worked
    // out from.
    FixedTextMeasurer measurer;
    Application app{measurer};
    Document& doc = app.documents().add(kFlowchartTemplate);
    Document& flow = app.documents().openEx(kFlowchartStencil, 6);
    Shape& shape = doc.page(1).drop(flow.master("Process"), 2, 3);
};

// Width 3 and Height 0.6 are set first so the formulas have known inputs. For example, PinX is 3 *
// 0.2 + 0.625 + 0.25 = 1.475 in, and PinY is 11 - 0.06 - 0.125 - 0.25 = 10.565 in on the
// template's 11-in page.
TEST_F(FormulaTest, FormulaTextsOfTheDrawingsEvaluate) {
    shape.cell("Width").setResultIU(3);
    shape.cell("Height").setResultIU(0.6);
    struct Case {
        const char* cell;
        const char* formula;
        double inches;
    };
    const Case cases[] = {
        {"Char.Size", "=6 pt.", 6.0 / 72},
        {"PinX", "Width * 0.2 + 0.625 + 0.25 in", 3 * 0.2 + 0.875},
        {"PinY", "ThePage!PageHeight-Height * 0.1 - 0.125 - 0.25 in", 11 - 0.06 - 0.375},
        {"LocPinX", "GUARD(Width*0.5)", 1.5},
        {"LocPinY", "-(Height/2) + 2 * (1 + 0.5)", -0.3 + 3},
        {"Angle", "ThePage!PageWidth", 8.5},
    };
    for (const auto& c : cases) {
        shape.cell(c.cell).setFormula(c.formula);
        EXPECT_NEAR(shape.cell(c.cell).resultIU(), c.inches, 1e-9) << c.formula;
    }
    // The leading equals sign is not kept in the stored formula text.
    EXPECT_EQ(shape.cell("Char.Size").formula(), "6 pt.");
    // The result is kept in inches and converted on request: 6/72 in reads back as 6 points.
    EXPECT_NEAR(shape.cell("Char.Size").result(kUnitPoints), 6, 1e-9);
}

TEST_F(FormulaTest, ValuesOfOtherKinds) {
    shape.cell("FillForegnd").setFormulaU("RGB(254,179,200)");
    // Section 1, row 3, cell 0 is expected to be the same cell as FillForegnd. 254, 179 and 200
    // are FE, B3 and C8 in hex.
    FormulaValue colour = shape.cellSRC(1, 3, 0).value();
    EXPECT_EQ(colour.kind, FormulaValue::Kind::Colour);
    EXPECT_EQ(colour.rgb, 0xFEB3C8u);

    // A quoted string stays text and is not evaluated as an RGB call.
    shape.cell("Prop.Resources").setFormulaU(QuoteFormulaString("RGB(1,2,3)"));
    EXPECT_EQ(shape.cell("Prop.Resources").value().text, "RGB(1,2,3)");

    shape.cellSRC(1, 17, 16).setFormulaU(QuoteFormulaString("He said \"stop\""));
    EXPECT_EQ(shape.cell("Comment").value().text, "He said \"stop\"");
    // Quotes inside the text are doubled in the stored formula.
    EXPECT_EQ(shape.cell("Comment").formula(), "\"He said \"\"stop\"\"\"");

    // An empty quoted string gives a Text value, not an error or a number.
    shape.cellSRC(1, 5, 4).setFormulaU(QuoteFormulaString(""));
    EXPECT_EQ(shape.cell("EventDrop").value().kind, FormulaValue::Kind::Text);
    EXPECT_EQ(shape.cell("EventDrop").value().text, "");

    Layer& layer = doc.page(1).addLayer("L");
    // TRUE evaluates to 1.
    layer.cellsC(7).setFormulaU("TRUE");
    EXPECT_EQ(layer.cellsC(7).resultIU(), 1);
}

// Dependent cells recompute on read: LocPinX gives 1 after Width 2 and 2.5 after Width 5. A
// page-sheet change is also followed: 17 - 1 = 16.
TEST_F(FormulaTest, FormulasFollowWhatTheyDependOn) {
    shape.cell("LocPinX").setFormula("Width*0.5");
    shape.cell("Width").setResultIU(2);
    EXPECT_DOUBLE_EQ(shape.cell("LocPinX").resultIU(), 1);
    shape.cell("Width").setResultIU(5);
    EXPECT_DOUBLE_EQ(shape.cell("LocPinX").resultIU(), 2.5);

    shape.cell("PinY").setFormula("ThePage!PageHeight-1 in");
    doc.page(1).pageSheet().cell("PageHeight").setResultIU(17);
    EXPECT_DOUBLE_EQ(shape.cell("PinY").resultIU(), 16);
}

TEST_F(FormulaTest, RefusedFormulasLeaveTheCellAsItWas) {
    shape.cell("Width").setResultIU(2);
    // Each formula here must be refused: a dangling operator, an unclosed string, RUNADDON, an
    // unclosed parenthesis, GUARD and RGB with the wrong argument count, and a stray character.
    for (const char* bad : {"1 +", "\"open", "RUNADDON(\"x\")", "(1", "GUARD(1,2)", "RGB(1,2)", "1 $"})
        EXPECT_THROW(shape.cell("Width").setFormula(bad), DrawError) << bad;
    EXPECT_DOUBLE_EQ(shape.cell("Width").resultIU(), 2);
}

TEST_F(FormulaTest, CircularAndFaultyFormulasGiveErrorValues) {
    shape.cell("Width").setFormula("Height*2");
    shape.cell("Height").setFormula("Width/2");
    EXPECT_TRUE(shape.cell("Width").value().isError());
    // On an error, value() reports it but resultIU() throws.
    EXPECT_THROW(shape.cell("Width").resultIU(), DrawError);
    shape.cell("Height").setFormula("1/0");
    EXPECT_TRUE(shape.cell("Height").value().isError());
    shape.cell("Height").setFormula("\"a\"*2");
    EXPECT_TRUE(shape.cell("Height").value().isError());
    // A text size that depends on the text's own width ends instead of recursing.
    shape.setText("loop");
    shape.cell("Char.Size").setFormula("Width*0.1");
    // Width depends on the text's width, which depends on Char.Size, which depends on Width.
    shape.cell("Width").setFormula("GUARD(TEXTWIDTH(TheText))");
    EXPECT_NO_THROW(shape.cell("Width").value());
}

TEST_F(FormulaTest, GuardIsRecognisedAndResultsReplaceFormulas) {
    shape.cell("Width").setFormula("Guard(TextWidth(TheText))");
    // Cell names are matched regardless of case.
    EXPECT_TRUE(shape.cell("width").guarded());
    EXPECT_FALSE(shape.cell("Height").guarded());
    shape.cell("Width").setResult(1.5, kUnitInches);
    EXPECT_FALSE(shape.cell("Width").guarded());
    // setResult replaces the formula with a literal and drops the guard. An unknown unit code is
    // refused.
    EXPECT_EQ(shape.cell("Width").formula(), "1.5");
    EXPECT_THROW(shape.cell("Width").setResult(1, 12345), DrawError);
}

TEST_F(FormulaTest, TextWidthAndHeightFollowTextAndSize) {
    shape.setText("ABCD");
    shape.cell("Char.Size").setFormula("=10 pt.");
    shape.cell("Height").setFormula("Guard(TextHeight(TheText, Width))");
    shape.cell("Width").setFormula("Guard(TextWidth(TheText))");
    const double margins = 8.0 / 72;
    // Fixed metrics: 0.5 em per character, lines 1.2 em apart.
    EXPECT_NEAR(shape.cell("Width").resultIU(), 4 * 5.0 / 72 + margins, 1e-9);
    EXPECT_NEAR(shape.cell("Height").resultIU(), 12.0 / 72 + margins, 1e-9);

    shape.setText("ABCDEFGH\nAB");
    EXPECT_NEAR(shape.cell("Width").resultIU(), 8 * 5.0 / 72 + margins, 1e-9);
    EXPECT_NEAR(shape.cell("Height").resultIU(), 2 * 12.0 / 72 + margins, 1e-9);

    shape.cell("Char.Size").setFormula("=20 pt.");
    EXPECT_NEAR(shape.cell("Width").resultIU(), 8 * 10.0 / 72 + margins, 1e-9);

    // A fixed narrower width wraps the words onto more lines.
    shape.setText("AAAA BBBB CCCC");
    // With 20-pt characters this leaves room for 5 characters, so each 4-letter word takes its own
    // 24-pt line.
    shape.cell("Width").setResultIU(5 * 10.0 / 72 + margins);
    EXPECT_NEAR(shape.cell("Height").resultIU(), 3 * 24.0 / 72 + margins, 1e-9);
}

// A measure is kept while the shape is moved; whatever the text's width
// depends on, changed after that, has it measured anew.
TEST_F(FormulaTest, TextWidthKeptAcrossMovesFollowsWhatItDependsOn) {
    const double margins = 8.0 / 72;
    struct Case {
        const char* change;
        std::function<void(Shape&)> apply;
        double points;  // of "ABCD" after the change; fixed metrics, 10 pt: 20 points
    };
    // Worked widths: bold characters are 5.5 pt each, so 11 + 10 = 21 pt. PinX 6 gives a 0.6-in
    // size and 4 * 0.5 * 43.2 = 86.4 pt. A 36-pt left margin replaces 4 pt of the default margins.
    const std::vector<Case> cases = {
        {"longer text", [](Shape& s) { s.setText("ABCDEF"); }, 30},
        {"same characters, two of them bold",
         [](Shape& s) {
             Characters range = s.characters();
             range.setEnd(2);
             range.setCharProps(kCharStyle, 1);
         },
         2 * 5.5 + 2 * 5},
        {"a size that follows the shape's position", [](Shape& s) { s.cell("Char.Size").setFormula("PinX*0.1"); }, 4 * 0.5 * 0.6 * 72},
        {"wider margins", [](Shape& s) { s.cell("LeftMargin").setFormula("=0.5 in"); }, 20 + 0.5 * 72 - 4},
    };
    for (const Case& c : cases) {
        // Each case drops a fresh shape so that no earlier change carries over.
        Shape& s = doc.page(1).drop(flow.master("Process"), 2, 3);
        s.setText("ABCD");
        s.cell("Char.Size").setFormula("=10 pt.");
        s.cell("Width").setFormula("Guard(TextWidth(TheText))");
        EXPECT_NEAR(s.cell("Width").resultIU(), 20.0 / 72 + margins, 1e-9) << c.change;
        c.apply(s);
        // The move after each change checks that the kept measure is replaced, not reused.
        s.cell("PinX").setResultIU(6);
        EXPECT_NEAR(s.cell("Width").resultIU(), c.points / 72 + margins, 1e-9) << c.change;
    }
}

}  // namespace
