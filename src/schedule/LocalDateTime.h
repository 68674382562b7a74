#pragma once
// A local wall-clock date and time in whole seconds, counted from the zero
// date 1899-12-30 00:00:00. No time zone is involved: "09:30" stays 09:30
// whatever the season. Values lie between 0100-01-01 and 9999-12-31
// 23:59:59; an operation that would leave that range throws DateRangeError.

#include <chrono>
#include <compare>
#include <cstdint>
#include <stdexcept>

namespace qm {

class DateRangeError : public std::range_error {
public:
    using std::range_error::range_error;
};

class LocalDateTime {
public:
    static constexpr std::int64_t kSecondsPerDay = 86400;

    // The zero date at midnight.
    constexpr LocalDateTime() = default;

    static LocalDateTime fromSeconds(std::int64_t secondsSinceZero);
    static LocalDateTime fromCalendar(std::chrono::year_month_day date, std::int64_t secondOfDay = 0);
    // Midnight of a date from numbers. A month or day outside its range
    // carries into the neighbouring months and years; years 0 to 29 mean
    // 2000 to 2029 and 30 to 99 mean 1930 to 1999.
    static LocalDateTime fromDate(int year, int month, int day);
    // A time of day on the zero date; 24:00 or more carries into later days.
    static LocalDateTime fromTimeOfDay(int hour, int minute, int second);

    std::int64_t secondsSinceZero() const { return seconds_; }
    std::chrono::year_month_day calendarDate() const;
    int year() const;
    int month() const;
    int day() const;
    std::int64_t secondOfDay() const;
    // Sunday 0 to Saturday 6.
    int weekday() const;

    // Midnight of this value's day.
    LocalDateTime date() const;
    LocalDateTime addSeconds(std::int64_t n) const;
    LocalDateTime addMinutes(std::int64_t n) const;
    LocalDateTime addHours(std::int64_t n) const;
    LocalDateTime addDays(std::int64_t n) const;
    // Calendar months; a day that the target month lacks becomes its last day.
    LocalDateTime addMonths(std::int64_t n) const;
    // Adds the span a time value holds past the zero date (a time of day,
    // or more when it carried past 24:00).
    LocalDateTime addTime(const LocalDateTime& time) const { return addSeconds(time.seconds_); }

    auto operator<=>(const LocalDateTime&) const = default;

private:
    std::int64_t seconds_ = 0;
};

}  // namespace qm
