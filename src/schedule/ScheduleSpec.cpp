/*
 * Converts hours between the 24-hour clock and the rule's 12-hour form, and builds each of the
 * rule's three times of day from its hour, minute and afternoon fields.
 */
#include "schedule/ScheduleSpec.h"

namespace qm {

TwelveHour toTwelveHour(int hour) {
    // Only 13 to 23 are shifted, e.g. 15 gives {3, 1}; 0 stays 0 with flag 0.
    if (hour > 12) return {static_cast<std::int16_t>(hour - 12), 1};
    return {static_cast<std::int16_t>(hour), 0};
}

LocalDateTime timeFromTwelveHour(int hour, int minute, int afternoon) {
    return LocalDateTime::fromTimeOfDay(afternoon != 0 ? hour + 12 : hour, minute, 0);
}

LocalDateTime onceTime(const ScheduleSpec& s) {
    return timeFromTwelveHour(s.Freq_Once_Hr, s.Freq_Once_Min, s.Freq_Once_AMPM);
}

LocalDateTime windowStart(const ScheduleSpec& s) {
    return timeFromTwelveHour(s.Freq_Every_StartHr, s.Freq_Every_StartMin, s.Freq_Every_Startampm);
}

LocalDateTime windowEnd(const ScheduleSpec& s) {
    return timeFromTwelveHour(s.Freq_Every_EndHr, s.Freq_Every_EndMin, s.Freq_Every_Endampm);
}

}  // namespace qm
