/*
 * Checks a schedule rule before it is used. It returns the first message that applies, or nothing
 * when the rule passes. The day pattern's own fields are checked according to Occurrence. The
 * daily frequency's interval is checked only when the rule runs more than once a day.
 */
#include "schedule/RuleCheck.h"

#include <algorithm>

namespace qm {

std::optional<std::string> ruleProblem(const ScheduleSpec& s) {
    // Only the fields of the chosen options count: the others keep old values.
    switch (s.Occurrence) {
    case kOccursDaily:
        if (s.Occurs_DailyNum < 1) return "Daily: the number of Day(s) after Every must be 1 or more";
        break;
    case kOccursWeekly:
        if (s.Occurs_WeeklyNum < 1) return "Weekly: the number of Week(s) after Every must be 1 or more";
        // With no ticked day, AdvanceWeekly finds no day to move to and leaves the next time where
        // it was.
        if (std::none_of(s.Occurs_Weekly_Days.begin(), s.Occurs_Weekly_Days.end(), [](auto d) { return d == 1; }))
            return "Weekly: tick at least one day under Week(s) on:";
        break;
    case kOccursMonthly:
        if (s.Occurs_MonthlyOption == 0) {
            if (s.Occurs_Monthly_Each_Day < 1) return "Monthly: the day after Each must be 1 or more";
            if (s.Occurs_Monthly_Each_Num < 1) return "Monthly: the number of Month(s) after Day Of must be 1 or more";
        } else {
            // Ordinals run from 0 (1st) to kOrdinalLast. AlignMonthlyWeekday multiplies smaller
            // values by seven to find the week.
            if (s.Occurs_Monthly_Every_Week < 0 || s.Occurs_Monthly_Every_Week > kOrdinalLast)
                return "Monthly: choose 1st, 2nd, 3rd, 4th or Last after The";
            // Accepts the weekday indexes and the day-kind entries, up to kWeekendDay.
            if (s.Occurs_Monthly_Every_WeekDay < 0 || s.Occurs_Monthly_Every_WeekDay > kWeekendDay)
                return "Monthly: choose the day after The";
            if (s.Occurs_Monthly_Every_Num < 1) return "Monthly: the number of Month(s) after of Every must be 1 or more";
        }
        break;
    default: break;
    }
    // Freq_Option 0 means once a day, where AdvanceWithinDay never reads the interval.
    if (s.Freq_Option != 0 && s.Freq_Every_Interval < 1)
        return "Daily Frequency: the interval after Occures Every: must be 1 or more";
    return std::nullopt;
}

}  // namespace qm
