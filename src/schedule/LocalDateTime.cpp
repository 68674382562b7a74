/*
 * Implements LocalDateTime as one signed count of seconds from 1899-12-30, converted to and from
 * std::chrono calendar types through day numbers. Every constructor and add step ends in
 * fromSeconds, which enforces the range from year 100 to the end of 9999. checkedStep rejects
 * oversized steps before multiplying, so sums cannot overflow. floorDiv keeps the day and second
 * of day right for negative counts, which dates before the zero date have.
 */
#include "schedule/LocalDateTime.h"

#include <algorithm>

namespace qm {

namespace {

using namespace std::chrono;

constexpr sys_days kZeroDate = sys_days{year{1899} / December / 30};
constexpr std::int64_t kFirstDay = (sys_days{year{100} / January / 1} - kZeroDate).count();
constexpr std::int64_t kLastDay = (sys_days{year{9999} / December / 31} - kZeroDate).count();
constexpr std::int64_t kMinSeconds = kFirstDay * LocalDateTime::kSecondsPerDay;
// The last second of the last day: one day past kLastDay, minus one second.
constexpr std::int64_t kMaxSeconds = (kLastDay + 1) * LocalDateTime::kSecondsPerDay - 1;
// Larger steps than this cannot land inside the range; checking first keeps
// the arithmetic below from overflowing.
constexpr std::int64_t kMaxStep = kMaxSeconds - kMinSeconds;

// Rounds toward minus infinity, so floorDiv(-1, 86400) is -1, not 0: the second before the zero
// date falls on 1899-12-29 at second 86399.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t checkedStep(std::int64_t n, std::int64_t unit) {
    // Compares n against the limit divided by unit, so that n * unit is only computed when it
    // cannot overflow.
    if (n > kMaxStep / unit || n < -kMaxStep / unit) throw DateRangeError("date out of range");
    return n * unit;
}

// Year, month and day numbers far outside any calendar still fit here.
sys_days daysFrom(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Normalises the month through one month count: year 2024, month 14 gives 24301, so y is 2025
    // and m is 2. Month 0 gives December of the year before.
    const std::int64_t monthIndex = year * 12 + (month - 1);
    const std::int64_t y = floorDiv(monthIndex, 12);
    // Keeps y within what the int cast and std::chrono::year can hold.
    if (y < -30000 || y > 30000) throw DateRangeError("date out of range");
    const unsigned m = static_cast<unsigned>(monthIndex - y * 12) + 1;
    // The day is added as an offset from the 1st, so day 0 lands on the last day of the month
    // before.
    return sys_days{std::chrono::year{static_cast<int>(y)} / std::chrono::month{m} / 1} + days{day - 1};
}

}  // namespace

LocalDateTime LocalDateTime::fromSeconds(std::int64_t secondsSinceZero) {
    if (secondsSinceZero < kMinSeconds || secondsSinceZero > kMaxSeconds) throw DateRangeError("date out of range");
    LocalDateTime t;
    t.seconds_ = secondsSinceZero;
    return t;
}

LocalDateTime LocalDateTime::fromCalendar(year_month_day date, std::int64_t secondOfDay) {
    const std::int64_t dayNumber = (sys_days{date} - kZeroDate).count();
    if (dayNumber < kFirstDay || dayNumber > kLastDay) throw DateRangeError("date out of range");
    return fromSeconds(dayNumber * kSecondsPerDay + checkedStep(secondOfDay, 1));
}

LocalDateTime LocalDateTime::fromDate(int year, int month, int day) {
    // Two-digit years: 5 becomes 2005 and 45 becomes 1945.
    if (year >= 0 && year <= 29) year += 2000;
    else if (year >= 30 && year <= 99) year += 1900;
    const std::int64_t dayNumber = (daysFrom(year, month, day) - kZeroDate).count();
    if (dayNumber < kFirstDay || dayNumber > kLastDay) throw DateRangeError("date out of range");
    return fromSeconds(dayNumber * kSecondsPerDay);
}

LocalDateTime LocalDateTime::fromTimeOfDay(int hour, int minute, int second) {
    // Hours past 23 carry into later days. The range check in fromSeconds is the only limit.
    return fromSeconds(std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second);
}

year_month_day LocalDateTime::calendarDate() const {
    return year_month_day{kZeroDate + days{floorDiv(seconds_, kSecondsPerDay)}};
}

int LocalDateTime::year() const { return static_cast<int>(calendarDate().year()); }
int LocalDateTime::month() const { return static_cast<int>(static_cast<unsigned>(calendarDate().month())); }
int LocalDateTime::day() const { return static_cast<int>(static_cast<unsigned>(calendarDate().day())); }

std::int64_t LocalDateTime::secondOfDay() const {
    // Always 0 to 86399, even for negative counts, because of floorDiv.
    return seconds_ - floorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay;
}

int LocalDateTime::weekday() const {
    return static_cast<int>(std::chrono::weekday{kZeroDate + days{floorDiv(seconds_, kSecondsPerDay)}}.c_encoding());
}

LocalDateTime LocalDateTime::date() const { return fromSeconds(seconds_ - secondOfDay()); }

LocalDateTime LocalDateTime::addSeconds(std::int64_t n) const { return fromSeconds(seconds_ + checkedStep(n, 1)); }
LocalDateTime LocalDateTime::addMinutes(std::int64_t n) const { return fromSeconds(seconds_ + checkedStep(n, 60)); }
LocalDateTime LocalDateTime::addHours(std::int64_t n) const { return fromSeconds(seconds_ + checkedStep(n, 3600)); }
LocalDateTime LocalDateTime::addDays(std::int64_t n) const {
    return fromSeconds(seconds_ + checkedStep(n, kSecondsPerDay));
}

LocalDateTime LocalDateTime::addMonths(std::int64_t n) const {
    // The product is discarded. The call only rejects a month count that, at up to 31 days a
    // month, could not stay in range.
    checkedStep(n, 31 * kSecondsPerDay);
    const year_month_day ymd = calendarDate();
    // Steps to the 1st of the target month first, so the month arithmetic never meets a day the
    // month lacks. For example, Jan 31 plus one month gives Feb 1 here.
    const sys_days first = daysFrom(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()) + n, 1);
    const year_month_day target{first};
    const auto lastDay = year_month_day_last{target.year(), month_day_last{target.month()}}.day();
    // Clamps to the target month's last day, so Jan 31 plus one month gives Feb 28, or Feb 29 in a
    // leap year.
    const auto day = std::min(ymd.day(), lastDay);
    return fromCalendar(target.year() / target.month() / day, secondOfDay());
}

}  // namespace qm
