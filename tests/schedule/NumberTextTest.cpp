// Numbers read from rule texts.

#include "schedule/NumberText.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

// Checks how rule texts become whole numbers. leadingNumber reads the number at the start of a
// text, rounds a .5 fraction to the even neighbour, and yields 0 where no number starts.
// readNumber rounds the same way for a chosen integer width and throws NumberOverflowError when
// the rounded value falls outside that width.
TEST(NumberTextTest, LeadingNumberRoundedHalfToEven) {
    struct Case {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"12", 12},    {"12abc", 12},   {"abc", 0},     {"", 0},       {"  7", 7},   {"-1", -1},
        {"+3", 3},     {"2.5", 2},      {"3.5", 4},     {"-2.5", -2},  {"-3.5", -4}, {"2.51", 3},
        {"2.4999", 2}, {"2.50000", 2},  {"2.500001", 3}, {"0.5", 0},   {".5", 0},    {"1.5", 2},
        {"-", 0},      {"- 5", 0},      {"7 8", 7},     {"1e3", 1},    {"0x10", 0},  {"inf", 0},
        {"12,5", 12},
    };
    // The failure message quotes the text so a wrong case is easy to find. The cases expect "2.5"
    // to give 2 and "3.5" to give 4 (half goes to even), "1e3" to stop at the 1, "0x10" to give 0,
    // and "12,5" to stop at the comma.
    for (const Case& c : cases) EXPECT_EQ(leadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberTextTest, FieldWidthsKeepTheirRange) {
    EXPECT_EQ(readNumber<std::int16_t>("32767"), 32767);
    // -32768.5 rounds half to even to -32768, the smallest int16, so it stays in range.
    EXPECT_EQ(readNumber<std::int16_t>("-32768.5"), -32768);
    EXPECT_THROW(readNumber<std::int16_t>("40000"), NumberOverflowError);
    // 32767.5 rounds to the even 32768, one past the int16 maximum, so the range is checked after
    // rounding, not before.
    EXPECT_THROW(readNumber<std::int16_t>("32767.5"), NumberOverflowError);
    EXPECT_THROW(readNumber<std::int16_t>("-32769"), NumberOverflowError);
    EXPECT_EQ(readNumber<std::int32_t>("40000"), 40000);
    EXPECT_EQ(readNumber<std::int32_t>("-2147483648"), INT32_MIN);
    // One past the int32 maximum.
    EXPECT_THROW(readNumber<std::int32_t>("2147483648"), NumberOverflowError);
    // A text far beyond even 64 bits must still throw NumberOverflowError.
    EXPECT_THROW(readNumber<std::int32_t>("99999999999999999999999999"), NumberOverflowError);
}

}  // namespace
