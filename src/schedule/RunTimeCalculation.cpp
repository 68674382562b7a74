#include "schedule/RunTimeCalculation.h"

#include "schedule/DateTimeText.h"
#include "schedule/NumberText.h"

#include <cstdint>

namespace qm {

std::optional<RunTimes> calculateRunTimes(NextTimeEngine& engine, XmlElement rule, std::string_view baseText,
                                          std::string_view countText) {
    if (!isDate(baseText)) return std::nullopt;
    const std::int16_t count = countText.empty() ? std::int16_t{1} : readWholeNumber<std::int16_t>(countText);

    RunTimes times;
    // From the base time itself, so that a rule starting on a later day
    // gets its first run on that day.
    rule.setAttribute("LastActionDateTime", std::string(baseText));
    rule.setAttribute("NextActionDateTime", std::string(baseText));
    LocalDateTime previous = engine.GetNextActionTime(rule);
    if (engine.ended()) {
        times.ended = true;
        return times;
    }
    times.next = dateTimeText(previous);
    for (int i = 0; i < count; ++i) {
        rule.setAttribute("LastActionDateTime", dateTimeText(previous));
        const LocalDateTime t = engine.GetNextActionTime(rule);
        if (engine.ended() || t <= previous) break;
        times.future.push_back(dateTimeText(t));
        previous = t;
    }
    return times;
}

}  // namespace qm
