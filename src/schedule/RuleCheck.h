#pragma once
// Rules whose run times could not move on: a count or interval of 0, a
// weekly rule with no day ticked, a monthly rule on day 0, or with its
// ordinal or weekday left unchosen. Such a rule would list the same time
// again, or an earlier one, and every stored row of it would run. The rule
// editor refuses them with a message that names the field.

#include "schedule/ScheduleSpec.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace qm {

class RuleRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// What is wrong with the fields the rule uses; nothing for a rule that can run.
std::optional<std::string> ruleProblem(const ScheduleSpec& spec);

}  // namespace qm
