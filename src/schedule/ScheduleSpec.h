#pragma once
// A schedule rule: how the days recur, at which times within such a day,
// and from which start date to which end date. Field names and widths are
// those the rule's XML attributes carry.

#include "schedule/LocalDateTime.h"

#include <array>
#include <cstdint>

namespace qm {

// Values of Occurrence.
inline constexpr std::int32_t kOccursDaily = 0;
inline constexpr std::int32_t kOccursWeekly = 1;
inline constexpr std::int32_t kOccursMonthly = 2;
// Occurs_Monthly_Every_Week "Last"; 0 to 3 are "1st" to "4th".
inline constexpr std::int32_t kOrdinalLast = 4;
// Occurs_Monthly_Every_WeekDay beyond Sunday 0 to Saturday 6.
inline constexpr std::int32_t kAnyDay = 7;
inline constexpr std::int32_t kWorkDay = 8;
inline constexpr std::int32_t kWeekendDay = 9;

struct ScheduleSpec {
    LocalDateTime LastActionDateTime;
    LocalDateTime NextActionDateTime;
    std::int32_t Occurrence = 0;
    std::int16_t Occurs_DailyNum = 0;
    std::int16_t Occurs_WeeklyNum = 0;
    // Sunday 0 to Saturday 6; a day takes part when its flag is exactly 1
    // (a greyed check box stores 2).
    std::array<std::int16_t, 7> Occurs_Weekly_Days{};
    std::int32_t Occurs_MonthlyOption = 0;  // 0 day of the month, else an ordinal weekday
    std::int16_t Occurs_Monthly_Each_Day = 0;
    std::int16_t Occurs_Monthly_Each_Num = 0;
    std::int32_t Occurs_Monthly_Every_Week = 0;
    std::int32_t Occurs_Monthly_Every_WeekDay = 0;
    std::int16_t Occurs_Monthly_Every_Num = 0;
    std::int32_t Freq_Option = 0;  // 0 once a day, else every N hours or minutes
    LocalDateTime Freq_Once_Time;
    std::int16_t Freq_Once_Hr = 0;
    std::int16_t Freq_Once_Min = 0;
    std::int32_t Freq_Once_AMPM = 0;
    std::int16_t Freq_Every_Interval = 0;
    std::int32_t Freq_Every_Interval_HrMin = 0;  // 0 hours, any other value minutes
    LocalDateTime Freq_Every_StartTime;
    std::int16_t Freq_Every_StartHr = 0;
    std::int16_t Freq_Every_StartMin = 0;
    std::int32_t Freq_Every_Startampm = 0;
    LocalDateTime Freq_Every_EndTime;
    std::int16_t Freq_Every_EndHr = 0;
    std::int16_t Freq_Every_EndMin = 0;
    std::int32_t Freq_Every_Endampm = 0;
    LocalDateTime Freq_BuildStartTime;
    std::int16_t Freq_Rollover = 0;  // -1 when the time-of-day step used up the day
    LocalDateTime Duration_Start_Date;
    std::int16_t Duration_Start_Month = 0;
    std::int16_t Duration_Start_Day = 0;
    std::int16_t Duration_Start_Year = 0;
    std::int16_t Duration_End_Option = 0;  // 1 no end date, else Duration_End_Date ends the rule
    LocalDateTime Duration_End_Date;
    std::int16_t Duration_End_Month = 0;
    std::int16_t Duration_End_Day = 0;
    std::int16_t Duration_End_Year = 0;

    bool operator==(const ScheduleSpec&) const = default;
};

// Hours are kept in a 12-hour form: 13 to 23 as h - 12 with the afternoon
// flag 1, 0 to 12 unchanged with the flag 0 (noon is 12, flag 0).
struct TwelveHour {
    std::int16_t hour;
    std::int32_t afternoon;
};
TwelveHour toTwelveHour(int hour);

// Back to a time of day: 12 is added when the flag is not 0, seconds are 0,
// and 24:00 or more carries into the following day.
LocalDateTime timeFromTwelveHour(int hour, int minute, int afternoon);

// The rule's times of day, each from its three fields.
LocalDateTime onceTime(const ScheduleSpec& spec);
LocalDateTime windowStart(const ScheduleSpec& spec);
LocalDateTime windowEnd(const ScheduleSpec& spec);

}  // namespace qm
