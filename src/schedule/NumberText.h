#pragma once
// Whole numbers read from rule texts: the number at the start of the text
// (leading blanks skipped, an optional sign, digits and a fraction; 0 when
// the text does not begin with one), rounded to the nearest whole number
// with halves going to the even neighbour. The reading never depends on
// the process locale.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm {

// A number that does not fit the field it is read into.
class NumberOverflowError : public std::range_error {
public:
    using std::range_error::range_error;
};

// The rounded number; throws NumberOverflowError beyond the 32-bit range.
std::int64_t leadingNumber(std::string_view text);

// A text that is not a number as a whole.
class NumberTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// True when the text, blanks at both ends aside, is exactly one number:
// an optional sign, digits and an optional fraction.
bool isWholeNumberText(std::string_view text);

template <typename Int>
Int readNumber(std::string_view text) {
    const std::int64_t n = leadingNumber(text);
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
        throw NumberOverflowError("number out of range: \"" + std::string(text) + "\"");
    return static_cast<Int>(n);
}

// The same rounding, for a text that must be a number as a whole; an empty
// text or one with other characters throws NumberTextError.
template <typename Int>
Int readWholeNumber(std::string_view text) {
    if (!isWholeNumberText(text)) throw NumberTextError("not a number: \"" + std::string(text) + "\"");
    return readNumber<Int>(text);
}

}  // namespace qm
