#pragma once
// "Calculate Next Date==>": from a base time and the rule on screen, the
// first run time and a count of further ones, each computed from the one
// before it.

#include "schedule/NextTimeEngine.h"
#include "schedule/XmlElement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct RunTimes {
    std::string next;                 // the first run time after the base time
    std::vector<std::string> future;  // the further ones, in order
    bool ended = false;               // the rule ended before its first run: nothing listed
};

// Nothing when the base text is not a date. The count text is a whole
// number (empty means 1; 0 or less lists nothing); another text throws
// NumberTextError or NumberOverflowError. The list stops early at the end
// of the rule, or at a time that is not later than the one before it.
std::optional<RunTimes> calculateRunTimes(NextTimeEngine& engine, XmlElement rule, std::string_view baseText,
                                          std::string_view countText);

}  // namespace qm
