// The shared routines: formula text constants, stencil lookup with its
// message, and the random light and dark colours.

#include "ScriptedUi.h"

#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/FormulaText.h"
#include "diagram/RandomColors.h"
#include "draw/model/StencilLookup.h"

#include <gtest/gtest.h>

#include <deque>
#include <regex>

using namespace qm::draw;

namespace {

// The whole text is wrapped in quotes and each inner quote is doubled; for example say "hi"
// becomes "say ""hi""". An empty string gives just the two quotes, and a newline is kept as it is.
TEST(QuoteFormulaStringTest, QuotesAndDoublesInnerQuotes) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"abc", "\"abc\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"RGB(1,2,3)", "\"RGB(1,2,3)\""},
        {"x\ny", "\"x\ny\""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(QuoteFormulaString(in), out) << in;
}

// Each text is set as a quoted formula and must read back unchanged. Texts that look like
// operators, cell references, booleans or division therefore stay literal.
TEST(QuoteFormulaStringTest, OutsideTextNeverBecomesFormulaSyntax) {
    FixedTextMeasurer m;
    Application app(m);
    Document& doc = app.documents().add(kFlowchartTemplate);
    // A Process master is dropped at (1,1) so there is a Comment cell to write to.
    Shape& s = doc.page(1).drop(app.documents().openEx(kFlowchartStencil, 6).master("Process"), 1, 1);
    for (const std::string text : {"\") + Width + (\"", "TRUE", "1/0", "\"\"\"", "ThePage!PageWidth"}) {
        s.cell("Comment").setFormulaU(QuoteFormulaString(text));
        EXPECT_EQ(s.cell("Comment").value().text, text);
    }
}

// A stencil is looked up among open documents first, and opened read-only only if it is not found.
TEST(OpenStencilTest, FindsOpensOrReportsAccordingToAlertResponse) {
    FixedTextMeasurer m;
    Application app(m);
    qm::test::ScriptedUi ui;
    Document* opened = OpenStencil(app.documents(), kFlowchartStencil, ui);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->readOnly());
    // Asking again with the name in different letter case returns the same document, and no second
    // copy is opened.
    EXPECT_EQ(OpenStencil(app.documents(), "basic flowchart shapes (us units).vss", ui), opened);
    EXPECT_EQ(app.documents().count(), 1);

    // With alert response 1 a missing stencil returns null and nothing is shown. With 0, a single
    // OK box names the stencil.
    app.setAlertResponse(1);
    EXPECT_EQ(OpenStencil(app.documents(), "Nowhere.vss", ui), nullptr);
    EXPECT_TRUE(ui.boxes().empty());

    app.setAlertResponse(0);
    EXPECT_EQ(OpenStencil(app.documents(), "Nowhere.vss", ui), nullptr);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Stencil not found: \r\nNowhere.vss");
    EXPECT_EQ(ui.boxes()[0].title, kSampleCaption);
    EXPECT_EQ(ui.boxes()[0].buttons, qm::Buttons::Ok);
}

// Plays back planned numbers; once they run out it repeats the last one.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<double> values) : values_(std::move(values)) {}
    void seedFromClock() override { ++seeds; }
    double next() override {
        ++draws;
        // The last value is never removed, so a one-value source repeats it forever and next()
        // never reads an empty deque.
        if (values_.size() > 1) {
            double v = values_.front();
            values_.pop_front();
            return v;
        }
        return values_.front();
    }
    // seeds counts calls to seedFromClock; draws counts calls to next.
    int seeds = 0;
    int draws = 0;

private:
    std::deque<double> values_;
};

// Gives a value inside the component's 1/255 slot, away from its edges. For example of(200) =
// 200.5/255, which reads back as 200.
double of(int component) { return (component + 0.5) / 255.0; }

TEST(RandomColourTest, TakesTheFirstPassingTry) {
    // First try fails on blue (178 passes neither test), the second passes.
    ScriptedRandom light({of(200), of(250), of(178), of(179), of(254), of(180)});
    EXPECT_EQ(RandomLightColor(light), "RGB(179,254,180)");
    // Seeded once per colour, however many tries it takes.
    EXPECT_EQ(light.seeds, 1);
    EXPECT_EQ(light.draws, 6);

    ScriptedRandom dark({of(0), of(177), of(5)});
    EXPECT_EQ(RandomDarkColor(dark), "RGB(0,177,5)");
}

TEST(RandomColourTest, AllTriesFailingGivesTheLastTry) {
    ScriptedRandom stuck({of(178)});
    EXPECT_EQ(RandomLightColor(stuck), "RGB(178,178,178)");
    // 3000 draws at three per try is 1000 tries; when all of them fail, the last try's colour is
    // returned as it stands.
    EXPECT_EQ(stuck.draws, 3000);
    // 0.9999 gives 254 for each component, above the dark limit of 177, so every try fails and the
    // last one is returned.
    ScriptedRandom bright({0.9999});
    EXPECT_EQ(RandomDarkColor(bright), "RGB(254,254,254)");
}

// Light components stay within 179..254. Dark ones stay at most 177 and are written without
// leading zeros.
TEST(RandomColourTest, ClockSourceStaysInBoundsAndFormat) {
    ClockRandomSource random;
    const std::regex form(R"(RGB\((\d{1,3}),(\d{1,3}),(\d{1,3})\))");
    for (int i = 0; i < 200; ++i) {
        std::smatch m;
        std::string light = RandomLightColor(random);
        ASSERT_TRUE(std::regex_match(light, m, form)) << light;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_GE(std::stoi(m[k]), 179);
            EXPECT_LE(std::stoi(m[k]), 254);
        }
        std::string dark = RandomDarkColor(random);
        ASSERT_TRUE(std::regex_match(dark, m, form)) << dark;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_LE(std::stoi(m[k]), 177);
            EXPECT_FALSE(m[k].str().size() > 1 && m[k].str()[0] == '0') << dark;
        }
    }
}

}  // namespace
