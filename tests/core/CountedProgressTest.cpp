/*
 * Tests the counted progress helpers against FakeBar, which records what they set and computes its
 * percentage as the control does. ResetProgress and StepProgress fill in a bare "NN% " text. The
 * B-prefixed pair adds a "Complete. Loading" caption and keeps the step count in the bar's tag.
 * Only the B-prefixed step throws when no usable count was set first.
 */
#include "core/CountedProgress.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qm;

namespace {

// A bar with the control's percentage rule.
class FakeBar : public CountedBar {
public:
    std::int32_t min = 0, max = 100, value = 0;
    std::string text = "start", tag;
    void setMin(std::int32_t v) override { min = v; }
    void setMax(std::int32_t v) override { max = v; }
    void setValue(std::int32_t v) override { value = v; }
    std::int32_t Max() const override { return max; }
    std::int32_t Value() const override { return value; }
    // Equal bounds give 0, so a bar reset to zero steps never divides by zero; min 0, max 3, value
    // 2 gives 66.67, clamped into 0..100.
    double Percent() const override {
        if (max == min) return 0;
        return std::clamp(100.0 * (value - min) / (max - min), 0.0, 100.0);
    }
    void setText(const std::string& t) override { text = t; }
    std::string Tag() const override { return tag; }
    void setTag(const std::string& t) override { tag = t; }
};

std::vector<std::string> stepTexts(std::int32_t steps, std::int32_t stepSize, int times) {
    FakeBar bar;
    ResetProgress(bar, steps);
    std::vector<std::string> texts;
    for (int i = 0; i < times; ++i) {
        StepProgress(bar, stepSize);
        texts.push_back(bar.text);
    }
    return texts;
}

TEST(CountedProgressTest, StepTextsRoundHalvesToEvenAndStopBeforeTheEnd) {
    using V = std::vector<std::string>;
    // The text stops one step before the end: with 4 steps, the fourth keeps "75% ". Halves round
    // to even: 8 steps give 12.5 → 12, 37.5 → 38 and 62.5 → 62. Zero steps never replace "start".
    // With 3 steps of size 2, the second step would pass the end, so "67% " stays.
    EXPECT_EQ(stepTexts(4, 1, 4), (V{"25% ", "50% ", "75% ", "75% "}));
    EXPECT_EQ(stepTexts(3, 1, 3), (V{"33% ", "67% ", "67% "}));
    EXPECT_EQ(stepTexts(8, 1, 5), (V{"12% ", "25% ", "38% ", "50% ", "62% "}));
    EXPECT_EQ(stepTexts(0, 1, 2), (V{"start", "start"}));
    EXPECT_EQ(stepTexts(3, 2, 2), (V{"67% ", "67% "}));
}

TEST(CountedProgressTest, CaptionedStepsAndCountKeptInTheTag) {
    FakeBar bar;
    BResetprogressbar(bar, 2);
    BStepprogressbar(bar, 1, "EMPLOYEE");
    EXPECT_EQ(bar.text, "50% Complete. Loading EMPLOYEE");
    BStepprogressbar(bar, 1, "DEPARTMENT");
    // The last step leaves the caption of the one before, the same way the bare text stops before
    // the end.
    EXPECT_EQ(bar.text, "50% Complete. Loading EMPLOYEE");
    EXPECT_EQ(bar.tag, "2");
    EXPECT_EQ(bar.value, 2);
    EXPECT_EQ(bar.max, 2);
}

TEST(CountedProgressTest, StepBeforeAnyResetFailsOnlyForTheProgressWindow) {
    FakeBar bar;
    EXPECT_THROW(BStepprogressbar(bar, 1, "X"), std::runtime_error);
    EXPECT_NO_THROW(StepProgress(bar, 1));
    EXPECT_EQ(bar.text, "start");
    // A tag at the largest 32-bit value also makes the captioned step throw, as it does with no
    // reset at all.
    bar.tag = "2147483647";
    EXPECT_THROW(BStepprogressbar(bar, 1, "X"), std::runtime_error);
}

}  // namespace
