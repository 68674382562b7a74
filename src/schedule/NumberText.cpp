/*
 * Reads rule numbers one character at a time, so the result never depends on the locale.
 * leadingNumber scans blanks, a sign, whole digits and a fraction, then rounds. isWholeNumberText
 * scans the same shape and also requires that nothing else follows. The header's read templates
 * combine the two.
 */
#include "schedule/NumberText.h"

#include <algorithm>
#include <string>

namespace qm {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Anything beyond this is out of every field's range; stop growing there.
constexpr std::int64_t kCap = std::int64_t{1} << 40;
}  // namespace

std::int64_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    std::int64_t whole = 0;
    // Capped at 2^40, so a long run of digits cannot overflow yet still fails the 32-bit check
    // below.
    for (; i < text.size() && isDigit(text[i]); ++i) whole = std::min(kCap, whole * 10 + (text[i] - '0'));

    // The fraction decides the rounding exactly: above, below or at one half.
    int firstFractionDigit = 0;
    bool restNonZero = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && isDigit(text[i])) firstFractionDigit = text[i++] - '0';
        for (; i < text.size() && isDigit(text[i]); ++i) restNonZero = restNonZero || text[i] != '0';
    }
    // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4. Anything past the half
    // rounds up: "2.51" gives 3.
    const bool roundUp = firstFractionDigit > 5 || (firstFractionDigit == 5 && (restNonZero || whole % 2 == 1));
    if (roundUp) ++whole;
    // The check applies to the magnitude before the sign is applied.
    if (whole > std::numeric_limits<std::uint32_t>::max())
        throw NumberOverflowError("number out of range: \"" + std::string(text) + "\"");
    return negative ? -whole : whole;
}

bool isWholeNumberText(std::string_view text) {
    std::size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ') ++i;
    while (end > i && text[end - 1] == ' ') --end;
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < end && isDigit(text[i]); ++i) ++digits;
    if (i < end && text[i] == '.') {
        ++i;
        for (; i < end && isDigit(text[i]); ++i) ++digits;
    }
    // The digit count spans both parts, so "5." and ".5" pass, while "." or a sign alone fails.
    return digits > 0 && i == end;
}

}  // namespace qm
