#pragma once
// A record's member list (next_step): record names joined by commas.

#include "core/ReportFileCheck.h"

#include <string>
#include <vector>

namespace qm::browse {

// Trims the blanks at both ends of the list (the caller's text too), then
// cuts it at every comma. Pieces keep their blanks, and empty pieces stay:
// "A,,B" gives A, "" and B. An empty list gives no pieces. Yields once per
// piece.
std::vector<std::string> SplitNextStep(std::string& list, const YieldHook& yield = {});

}  // namespace qm::browse
