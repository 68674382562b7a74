// The local date-time value, its calendar operations and its one text form.

#include "schedule/DateTimeText.h"
#include "schedule/LocalDateTime.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

// dateTimeText leaves out the time when it is midnight, and leaves out the date when it is the
// zero day 1899-12-30, as the expectations below show; fullDateTimeText always writes both parts.
std::string text(const LocalDateTime& t) { return dateTimeText(t); }

// fromDate carries months and days outside their range into the neighbouring month or year, and
// reads years 0 to 29 as 2000 to 2029 and 30 to 99 as 1930 to 1999. For {0, 0, 0}, year 0 becomes
// 2000, month 0 steps back to December 1999, and day 0 is the last day of the month before, 30
// November.
TEST(DateTimeTest, DateFromNumbersCarriesAndWindowsTwoDigitYears) {
    struct Case {
        int year, month, day;
        const char* expected;
    } cases[] = {
        {2009, 1, 14, "2009-01-14"},
        {2009, 2, 29, "2009-03-01"},   // no 29 February in 2009
        {2012, 2, 29, "2012-02-29"},   // leap year
        {2000, 2, 29, "2000-02-29"},   // divisible by 400
        {2009, 13, 1, "2010-01-01"},   // month carries into the year
        {2009, 0, 1, "2008-12-01"},
        {2009, 3, 0, "2009-02-28"},    // day 0 is the last day of the month before
        {2009, 1, 32, "2009-02-01"},
        {2009, -1, 1, "2008-11-01"},
        {0, 0, 0, "1999-11-30"},       // year 0 is 2000, then both carries back
        {29, 6, 1, "2029-06-01"},
        {30, 6, 1, "1930-06-01"},
        {99, 12, 31, "1999-12-31"},
        {100, 1, 1, "0100-01-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(LocalDateTime::fromDate(c.year, c.month, c.day)), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

// The range runs from 0100-01-01 to 9999-12-31 23:59:59. fromDate(100, 0, 1) throws because the
// month carry lands in year 99 and is not windowed again. A negative year is not windowed either,
// and INT64_MAX days must raise the error.
TEST(DateTimeTest, OutOfRangeIsAnError) {
    EXPECT_THROW(LocalDateTime::fromDate(100, 0, 1), DateRangeError);
    EXPECT_THROW(LocalDateTime::fromDate(9999, 12, 32), DateRangeError);
    EXPECT_THROW(LocalDateTime::fromDate(-5, 1, 1), DateRangeError);
    const LocalDateTime last = LocalDateTime::fromDate(9999, 12, 31).addTime(LocalDateTime::fromTimeOfDay(23, 59, 59));
    EXPECT_THROW(last.addSeconds(1), DateRangeError);
    EXPECT_THROW(last.addMonths(1), DateRangeError);
    EXPECT_THROW(LocalDateTime::fromDate(100, 1, 1).addDays(-1), DateRangeError);
    EXPECT_THROW(last.addDays(INT64_MAX), DateRangeError);
}

// weekday counts 0 for Sunday up to 6 for Saturday, also before the zero date. date() gives the
// day the value falls on, even before the zero date. addMonths keeps the time of day and moves a
// 31st that February lacks to the 28th; 620 minutes is 10 h 20 min, taking 10:20:30 to 00:00:30.
TEST(DateTimeTest, CalendarOperations) {
    const LocalDateTime t = readDateTime("2009-01-31 10:20:30");
    EXPECT_EQ(t.weekday(), 6);  // Saturday
    EXPECT_EQ(readDateTime("2009-01-18").weekday(), 0);
    EXPECT_EQ(readDateTime("1899-12-29 12:00:00").weekday(), 5);  // before the zero date
    EXPECT_EQ(t.day(), 31);
    EXPECT_EQ(text(t.date()), "2009-01-31");
    EXPECT_EQ(text(readDateTime("1899-12-29 12:00:00").date()), "1899-12-29");
    EXPECT_EQ(text(t.addMonths(1)), "2009-02-28 10:20:30");
    EXPECT_EQ(text(readDateTime("2009-11-01 06:00:00").addMonths(3)), "2010-02-01 06:00:00");
    EXPECT_EQ(text(readDateTime("2009-01-01").addMonths(-1)), "2008-12-01");
    EXPECT_EQ(text(t.addDays(-31)), "2008-12-31 10:20:30");
    EXPECT_EQ(text(t.addHours(14)), "2009-02-01 00:20:30");
    EXPECT_EQ(text(t.addMinutes(-620)), "2009-01-31 00:00:30");
}

// Hours and minutes past a day carry into whole days after the zero date: 24:00 is shown as
// 1899-12-31, and 23:75 is 24:15. addTime adds such a value as an offset.
TEST(DateTimeTest, TimeOfDayCarriesPast24Hours) {
    EXPECT_EQ(text(LocalDateTime::fromTimeOfDay(14, 30, 0)), "14:30:00");
    EXPECT_EQ(text(LocalDateTime::fromTimeOfDay(24, 0, 0)), "1899-12-31");
    EXPECT_EQ(text(LocalDateTime::fromTimeOfDay(23, 75, 0)), "1899-12-31 00:15:00");
    EXPECT_EQ(text(readDateTime("2009-01-16").addTime(LocalDateTime::fromTimeOfDay(24, 0, 0))), "2009-01-17");
}

// readDateTime accepts only date and time, date alone, or time alone, with padded fields, no outer
// spaces, no carrying and no year below 100. Zero-padded years keep string order equal to time
// order.
TEST(DateTimeTest, TextFormsAndWhatTheParserAccepts) {
    EXPECT_EQ(text(LocalDateTime{}), "00:00:00");
    EXPECT_EQ(fullDateTimeText(readDateTime("2009-01-16")), "2009-01-16 00:00:00");
    EXPECT_EQ(fullDateTimeText(readDateTime("08:05:09")), "1899-12-30 08:05:09");
    EXPECT_LT(fullDateTimeText(readDateTime("0999-12-31 23:59:59")), fullDateTimeText(readDateTime("1000-01-01")));

    for (const char* good : {"2009-01-16 10:20:00", "2009-01-16", "23:59:59", "2012-02-29", "0100-01-01"})
        EXPECT_EQ(text(readDateTime(good)), good);
    for (const char* bad : {"", "2009-1-16", "16/01/2009", "2009-02-29", "2009-13-01", "24:00:00", "10:20",
                            "2009-01-16T10:20:00", " 2009-01-16", "2009-01-16 ", "2009-01-16 10:60:00",
                            "0099-12-31", "2009-01-16 10:20:00 PM", "abc"}) {
        EXPECT_FALSE(isDate(bad)) << bad;
        EXPECT_THROW(readDateTime(bad), DateTextError) << bad;
    }
}

}  // namespace
