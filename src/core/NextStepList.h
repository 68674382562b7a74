#pragma once
// A record's member list (next_step): member names joined by "," without
// blanks. Extraction writes these lists; the tree and the drawings walk them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The number of pieces less one when text is split at every delimiter: the
// delimiter count for a non-empty text, -1 for an empty one, 0 for an empty
// delimiter.
std::int64_t InstrCount(std::string_view text, std::string_view delimiter);

// The text before the first delimiter; the whole text when there is none or
// the delimiter is empty.
std::string InstrStrip(std::string_view text, std::string_view delimiter);

// Appends member unless the list names it already (letter case aside, as the
// tables compare names).
void appendMember(std::string& list, std::string_view member);

// Trims the blanks at both ends of the list (the caller's text too), then
// cuts it at every comma. Pieces keep their blanks, and empty pieces stay:
// "A,,B" gives A, "" and B. An empty list gives no pieces. Yields once per
// piece.
std::vector<std::string> SplitNextStep(std::string& list, const std::function<void()>& yield = {});

}  // namespace qm
