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
    rule.setAttribute("LastActionDateTime", std::string(baseText));
    std::string t = dateTimeText(engine.GetNextActionTime(rule));
    times.next = t;
    for (int i = 0; i < count; ++i) {
        rule.setAttribute("LastActionDateTime", t);
        t = dateTimeText(engine.GetNextActionTime(rule));
        times.future.push_back(t);
    }
    return times;
}

}  // namespace qm
