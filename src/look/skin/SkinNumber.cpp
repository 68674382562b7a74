#include "look/skin/SkinNumber.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qm::look {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// "&H" and "&O" numbers: up to four hexadecimal digits (or an octal value
// that fits 16 bits) are a 16-bit signed value, longer ones 32-bit signed.
std::optional<double> radixNumber(std::string_view digits, int base) {
    std::uint64_t value = 0;
    std::size_t count = 0;
    for (char c : digits) {
        const int d = digitValue(c, base);
        if (d < 0) break;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFu) return std::nullopt;
        ++count;
    }
    const bool sixteenBits = base == 16 ? count <= 4 : value <= 0xFFFFu;
    if (sixteenBits) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Length of the longest decimal number at the start: sign, digits, point and
// digits, exponent.
std::size_t decimalLength(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < t.size() && isDigit(t[i]); ++i) ++digits;
    if (i < t.size() && t[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        for (; j < t.size() && isDigit(t[j]); ++j) ++fraction;
        if (fraction > 0 || digits > 0) i = j;
        digits += fraction;
    }
    if (digits == 0) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const std::size_t start = j;
        while (j < t.size() && isDigit(t[j])) ++j;
        if (j > start) i = j;
    }
    return i;
}

}  // namespace

std::optional<double> readSkinNumber(std::string_view text) {
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') t += c;

    if (t.size() >= 2 && t[0] == '&') {
        if (t[1] == 'H' || t[1] == 'h') return radixNumber(std::string_view(t).substr(2), 16);
        if (t[1] == 'O' || t[1] == 'o') return radixNumber(std::string_view(t).substr(2), 8);
    }

    const std::size_t length = decimalLength(t);
    if (length == 0) return 0.0;
    std::string number = t.substr(0, length);
    if (number[0] == '+') number.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is still a number, and rounds to 0; too large is not.
        const bool tiny = number.find("e-") != std::string::npos || number.find("E-") != std::string::npos;
        return tiny ? std::optional<double>(0.0) : std::nullopt;
    }
    if (error != std::errc()) return 0.0;
    return value;
}

std::optional<std::int32_t> readWholeSkinNumber(std::string_view text) {
    const auto number = readSkinNumber(text);
    if (!number) return std::nullopt;
    // The default rounding mode sends halves to the even neighbour.
    const double whole = std::nearbyint(*number);
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

}  // namespace qm::look
