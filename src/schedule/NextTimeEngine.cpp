#include "schedule/NextTimeEngine.h"

#include "schedule/ScheduleXml.h"

namespace qm {

namespace {

// The n-th day from `first` on (n counted from 0) that `matches` accepts.
template <typename Match>
LocalDateTime nthMatchingDay(LocalDateTime first, int n, Match matches) {
    LocalDateTime day = first;
    for (;; day = day.addDays(1)) {
        if (matches(day.weekday()) && n-- == 0) return day;
    }
}

// The last day on or before `last` that `matches` accepts.
template <typename Match>
LocalDateTime lastMatchingDay(LocalDateTime last, Match matches) {
    LocalDateTime day = last;
    while (!matches(day.weekday())) day = day.addDays(-1);
    return day;
}

bool isAnyDay(int) { return true; }
bool isWorkDay(int w) { return w >= 1 && w <= 5; }
bool isWeekendDay(int w) { return w == 0 || w == 6; }

}  // namespace

LocalDateTime NextTimeEngine::GetNextActionTime(const XmlElement& element) {
    ended_ = false;
    if (!element.empty()) {
        NextTimeElement = element;
        NextTimeSpec = ReadScheduleXml(element, clock_);
    }
    ScheduleSpec& s = NextTimeSpec;
    if (ruleHasEnded()) return endedAnswer();

    if (s.Duration_Start_Date > s.NextActionDateTime) {
        // The first run falls on the start day, whatever its day pattern.
        s.NextActionDateTime = s.Duration_Start_Date.addTime(s.Freq_BuildStartTime);
    } else {
        AdvanceWithinDay();
        if (s.Freq_Rollover != 0) {
            switch (s.Occurrence) {
            case kOccursDaily: s.NextActionDateTime = s.NextActionDateTime.addDays(s.Occurs_DailyNum); break;
            case kOccursWeekly: AdvanceWeekly(); break;
            case kOccursMonthly: AdvanceMonthly(); break;
            default: break;
            }
        }
    }
    if (ruleHasEnded()) return endedAnswer();
    return s.NextActionDateTime;
}

bool NextTimeEngine::ruleHasEnded() const {
    // The end limit is 23:59 on the end date; compared in seconds so that an
    // end date on the last representable day is no range error.
    const ScheduleSpec& s = NextTimeSpec;
    constexpr std::int64_t kEndOfDay = 23 * 3600 + 59 * 60;
    return s.Duration_End_Option != 1 &&
           s.NextActionDateTime.secondsSinceZero() > s.Duration_End_Date.secondsSinceZero() + kEndOfDay;
}

LocalDateTime NextTimeEngine::endedAnswer() {
    ended_ = true;
    NextTimeSpec.NextActionDateTime = clock_.now().addHours(-1);
    return NextTimeSpec.NextActionDateTime;
}

void NextTimeEngine::AdvanceWithinDay() {
    ScheduleSpec& s = NextTimeSpec;
    const LocalDateTime base = s.NextActionDateTime.date();
    s.Freq_Rollover = 0;
    if (s.Freq_Option == 0) {
        // Once a day: the day is always used up, even when the once time is
        // still ahead on it.
        s.Freq_Rollover = -1;
        s.NextActionDateTime = base.addTime(onceTime(s));
        return;
    }
    LocalDateTime candidate = s.Freq_Every_Interval_HrMin == 0 ? s.NextActionDateTime.addHours(s.Freq_Every_Interval)
                                                               : s.NextActionDateTime.addMinutes(s.Freq_Every_Interval);
    // The window end is exclusive; the window start applies only on a roll-over.
    if (base.addTime(windowEnd(s)) <= candidate) {
        candidate = base.addTime(windowStart(s));
        s.Freq_Rollover = -1;
    }
    s.NextActionDateTime = candidate;
}

void NextTimeEngine::AdvanceWeekly() {
    ScheduleSpec& s = NextTimeSpec;
    const auto takesPart = [&s](int day) { return s.Occurs_Weekly_Days[day] == 1; };
    const int today = s.NextActionDateTime.weekday();
    for (int day = today + 1; day < 7; ++day) {
        if (takesPart(day)) {
            s.NextActionDateTime = s.NextActionDateTime.addDays(day - today);
            return;
        }
    }
    for (int day = 0; day < 7; ++day) {
        if (takesPart(day)) {
            // Back to that day of this week, then on by the week count.
            s.NextActionDateTime = s.NextActionDateTime.addDays(day - today).addDays(7 * std::int64_t{s.Occurs_WeeklyNum});
            return;
        }
    }
}

void NextTimeEngine::AdvanceMonthly() {
    ScheduleSpec& s = NextTimeSpec;
    s.NextActionDateTime = s.NextActionDateTime.addDays(-(s.NextActionDateTime.day() - 1));
    if (s.Occurs_MonthlyOption == 0) {
        s.NextActionDateTime =
            s.NextActionDateTime.addMonths(s.Occurs_Monthly_Each_Num).addDays(s.Occurs_Monthly_Each_Day - 1);
    } else {
        s.NextActionDateTime = s.NextActionDateTime.addMonths(s.Occurs_Monthly_Every_Num);
        AlignMonthlyWeekday();
    }
}

void NextTimeEngine::AlignMonthlyWeekday() {
    ScheduleSpec& s = NextTimeSpec;
    const std::int32_t k = s.Occurs_Monthly_Every_Week;
    const std::int32_t target = s.Occurs_Monthly_Every_WeekDay;
    const LocalDateTime first = s.NextActionDateTime;
    const auto lastDay = [&first] { return first.addMonths(1).addDays(-1); };
    LocalDateTime& next = s.NextActionDateTime;

    if (target >= kAnyDay && target <= kWeekendDay && k >= 0 && k <= kOrdinalLast) {
        const auto matches = target == kAnyDay ? isAnyDay : target == kWorkDay ? isWorkDay : isWeekendDay;
        next = k == kOrdinalLast ? lastMatchingDay(lastDay(), matches) : nthMatchingDay(first, k, matches);
        return;
    }
    if (target >= 0 && target <= 6 && k == kOrdinalLast) {
        const LocalDateTime last = lastDay();
        const int w = last.weekday();
        next = w >= target ? last.addDays(-(w - target)) : last.addDays(-(7 - (target - w)));
        return;
    }
    // The ordinal position (day 1, 8, 15 or 22), then the first day from it
    // with the weekday index `target`. Entries left unchosen (-1) or unknown
    // go through the same arithmetic: "Last" then starts from the month's
    // last day, or a week before it for entries beyond Saturday.
    const LocalDateTime position = k != kOrdinalLast ? first.addDays(7 * std::int64_t{k})
                                   : target > 6      ? lastDay().addDays(-7)
                                                     : lastDay();
    if (target == kWorkDay) {
        next = position;
        return;
    }
    const int w = position.weekday();
    next = position.addDays(target - w + (w > target ? 7 : 0));
}

}  // namespace qm
