/*
 * Converts LocalDateTime values to and from the three fixed text forms. Writing uses appendDate
 * and appendTime, which emit zero-padded fields. dateTimeText chooses among the forms. Reading
 * checks the text's length first. Then parseDate and parseTime check separators, digits and ranges
 * before a value is built. Any failure gives an empty optional, and readDateTime turns that into
 * DateTextError.
 */
#include "schedule/DateTimeText.h"


namespace qm {

namespace {

// Appends n as exactly `width` digits.
void appendDigits(std::string& out, int n, int width) {
    char digits[8];
    // Fills the buffer from the right, dividing by 10 at each step, so 7 with width 2 gives "07"
    // and digits above the width are dropped.
    for (int i = width - 1; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
    out.append(digits, static_cast<std::size_t>(width));
}

void appendDate(std::string& out, const LocalDateTime& t) {
    const std::chrono::year_month_day date = t.calendarDate();
    appendDigits(out, static_cast<int>(date.year()), 4);
    out += '-';
    appendDigits(out, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    out += '-';
    appendDigits(out, static_cast<int>(static_cast<unsigned>(date.day())), 2);
}

void appendTime(std::string& out, const LocalDateTime& t) {
    const auto s = static_cast<int>(t.secondOfDay());
    appendDigits(out, s / 3600, 2);
    out += ':';
    // Splits the second of the day into fields, e.g. 3725 gives 01, 2 and 5, written as
    // "01:02:05".
    appendDigits(out, s / 60 % 60, 2);
    out += ':';
    appendDigits(out, s % 60, 2);
}

// Reads exactly `width` digits at `pos`.
bool digits(std::string_view text, std::size_t pos, std::size_t width, int& value) {
    value = 0;
    // Reads text[pos] to text[pos + width - 1] without a bounds check, so callers must check the
    // length first, as parseTime and parseDate do.
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<std::int64_t> parseTime(std::string_view text) {
    int h, m, s;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    if (!digits(text, 0, 2, h) || !digits(text, 3, 2, m) || !digits(text, 6, 2, s)) return std::nullopt;
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    // "12:30:15" gives 12 * 3600 + 30 * 60 + 15 = 45015 seconds.
    return std::int64_t{h} * 3600 + m * 60 + s;
}

std::optional<std::chrono::year_month_day> parseDate(std::string_view text) {
    int y, m, d;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!digits(text, 0, 4, y) || !digits(text, 5, 2, m) || !digits(text, 8, 2, d)) return std::nullopt;
    // Years below 100 lie before the first day a LocalDateTime can hold.
    if (y < 100) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    // ok() rejects days the month lacks, such as "2023-02-30".
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace

std::string dateTimeText(const LocalDateTime& t) {
    std::string out;
    // A value on the zero date prints as a time alone, so the default value prints as "00:00:00"
    // rather than as its date.
    if (t.date() == LocalDateTime{}) appendTime(out, t);
    else if (t.secondOfDay() == 0) appendDate(out, t);
    else return fullDateTimeText(t);
    return out;
}

std::string fullDateTimeText(const LocalDateTime& t) {
    std::string out;
    out.reserve(19);
    appendDate(out, t);
    out += ' ';
    appendTime(out, t);
    return out;
}

std::optional<LocalDateTime> parseDateTime(std::string_view text) {
    if (text.size() == 8) {
        const auto time = parseTime(text);
        if (!time) return std::nullopt;
        return LocalDateTime::fromSeconds(*time);
    }
    // Only 10 characters (date) or 19 characters with a blank between date and time get past here.
    if (text.size() != 10 && (text.size() != 19 || text[10] != ' ')) return std::nullopt;
    const auto date = parseDate(text.substr(0, 10));
    if (!date) return std::nullopt;
    std::int64_t secondOfDay = 0;
    if (text.size() == 19) {
        const auto time = parseTime(text.substr(11));
        if (!time) return std::nullopt;
        secondOfDay = *time;
    }
    return LocalDateTime::fromCalendar(*date, secondOfDay);
}

LocalDateTime readDateTime(std::string_view text) {
    if (auto t = parseDateTime(text)) return *t;
    throw DateTextError("not a date: \"" + std::string(text) + "\"");
}

}  // namespace qm
