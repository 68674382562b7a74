#pragma once
// Turns outside text into a formula text constant, so that no outside text
// ever becomes part of a formula's syntax.

#include <string>
#include <string_view>

namespace qm::draw {

// Doubles every double quote and puts the text between double quotes:
// abc becomes "abc", the empty text becomes "".
std::string QuoteFormulaString(std::string_view text);

}  // namespace qm::draw
