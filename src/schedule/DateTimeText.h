#pragma once
// The one text form of a date and time, the same in every locale: used for
// rule attributes, lists, messages, log lines and stored times.
//   "YYYY-MM-DD HH:MM:SS"  the full form
//   "YYYY-MM-DD"           a value at midnight
//   "HH:MM:SS"             a value on the zero date (a time of day)

#include "schedule/LocalDateTime.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm {

// A text that is not one of the forms above.
class DateTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The shortest of the three forms that shows the whole value.
std::string dateTimeText(const LocalDateTime& t);
// Always the full form, so that stored texts sort in time order.
std::string fullDateTimeText(const LocalDateTime& t);

// Exactly one of the three forms, with a real calendar date and time.
std::optional<LocalDateTime> parseDateTime(std::string_view text);
// Throws DateTextError when the text does not parse.
LocalDateTime readDateTime(std::string_view text);
inline bool isDate(std::string_view text) { return parseDateTime(text).has_value(); }

}  // namespace qm
