#include "schedule/LocalClock.h"

#include <ctime>

namespace qm {

LocalDateTime SystemLocalClock::now() const {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    // A leap second shows as :60; it stays inside the same minute here.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return LocalDateTime::fromCalendar(date, local.tm_hour * 3600 + local.tm_min * 60 + second);
}

}  // namespace qm
