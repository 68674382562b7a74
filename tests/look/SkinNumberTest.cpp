/*
 * Checks how number text from skin settings files is read. The first test covers the longest
 * number at the start of the text: blanks are skipped even between digits, trailing letters end
 * it, and &H or &O prefixes read hex or octal. Four-digit hex and six-digit octal wrap to signed
 * 16 bits, so &HFFFF is -1, while &O200000 stays 65536. Text with no number gives 0; only values
 * too large for a double or for 32 bits fail. The second test covers rounding to a whole 32-bit
 * value.
 */
#include "look/skin/SkinNumber.h"

#include <gtest/gtest.h>

using qm::look::readSkinNumber;
using qm::look::readWholeSkinNumber;

TEST(SkinNumberTest, ReadsTheNumberAtTheStartOfTheText) {
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"255", 255},          {"16711680", 16711680}, {"  -42  ", -42},     {"+7", 7},
        {"1 2 3", 123},        {"\t1\n0", 10},         {"12abc", 12},        {"3.25", 3.25},
        {".5", 0.5},           {"5.", 5},              {"1e3", 1000},        {"2E-2", 0.02},
        {"1e", 1},             {"1e+", 1},             {"&HFF", 255},        {"&hff", 255},
        {"&HFF0000", 16711680}, {"&HFFFF", -1},        {"&H8000", -32768},   {"&H7FFF", 32767},
        {"&HFFFFFFFF", -1},    {"&HFFZ", 255},         {"&H", 0},            {"&O17", 15},
        {"&o777", 511},        {"&O177777", -1},       {"&O200000", 65536},  {"", 0},
        {"abc", 0},            {"-", 0},               {".", 0},             {"&X12", 0},
        {"1e-999", 0},         {"- 5", -5},
    };
    for (const auto& c : cases) {
        const auto number = readSkinNumber(c.text);
        // Every text in this list, even empty or junk text, gives a number.
        ASSERT_TRUE(number) << c.text;
        EXPECT_DOUBLE_EQ(*number, c.number) << c.text;
    }
    // Only these overflows give no value at all.
    for (const char* tooLarge : {"&H1FFFFFFFF", "1e999", "&O77777777777"})
        EXPECT_FALSE(readSkinNumber(tooLarge)) << tooLarge;
}

// Halves go to even (12.5 to 12, 13.5 to 14). Anything outside the int32 range gives nullopt,
// while &HFFFFFFFF wraps to -1.
TEST(SkinNumberTest, WholeNumbersRoundHalvesToEvenAndStayIn32Bits) {
    const struct {
        const char* text;
        std::optional<std::int32_t> whole;
    } cases[] = {
        {"12.5", 12},          {"13.5", 14},      {"-2.5", -2},           {"0.5", 0},
        {"12.51", 13},         {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt}, {"99999999999", std::nullopt}, {"1e999", std::nullopt},
        {"&HFFFFFFFF", -1},    {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(readWholeSkinNumber(c.text), c.whole) << c.text;
}
