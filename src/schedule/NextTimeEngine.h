#pragma once
// The next-run-time computation of a schedule rule. It works on one record,
// NextTimeSpec, which it keeps between calls: given an element it reads the
// rule from it first; given none it goes on from what the record holds.
// From NextActionDateTime it takes a time-of-day step inside the day and,
// when that step used up the day, a day step by the rule's day pattern.
// The application owns one engine; every step acts on NextTimeSpec.

#include "schedule/LocalClock.h"
#include "schedule/ScheduleSpec.h"
#include "schedule/XmlElement.h"

namespace qm {

class NextTimeEngine {
public:
    explicit NextTimeEngine(const LocalClock& clock) : clock_(clock) {}

    // The next run time, also left in NextTimeSpec.NextActionDateTime. An
    // empty element means none. A rule that has ended answers the current
    // time minus one hour and sets ended().
    LocalDateTime GetNextActionTime(const XmlElement& element = {});

    // True when the last answer came from a rule that has ended.
    bool ended() const { return ended_; }

    void AdvanceWithinDay();
    void AdvanceWeekly();
    void AdvanceMonthly();
    void AlignMonthlyWeekday();

    ScheduleSpec NextTimeSpec;
    // The last element given to GetNextActionTime.
    XmlElement NextTimeElement;

private:
    bool ruleHasEnded() const;
    LocalDateTime endedAnswer();

    const LocalClock& clock_;
    bool ended_ = false;
};

}  // namespace qm
