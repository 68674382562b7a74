#pragma once
// A record's member list (next_step): member names joined by "," without
// blanks, and the two text helpers that look into such lists.

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::extract {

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

}  // namespace qm::extract
