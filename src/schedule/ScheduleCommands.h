#pragma once
// Create, Update and Delete of the scheduler's first tab: the checks of the
// detail fields, the stored rows, the log lines and the messages. Failures
// are reported in a message and leave the window as it was.

#include "schedule/ScheduleTable.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class SchedulerLog;
class UiPort;

// The detail field a failed check puts the keyboard focus on.
enum class DetailField { None, Name, Report, Tel };

struct DetailCheck {
    std::string message;
    DetailField focus;
};

// The first failing check of Create and Update, in their order.
std::optional<DetailCheck> checkDetails(const ScheduleDetails& details, std::string_view nextScheduleText);

class ScheduleCommands {
public:
    using Refresh = std::function<void()>;

    ScheduleCommands(const db::Connection& connection, const SchedulerLog& log, UiPort& ui)
        : table_(connection), log_(log), ui_(ui) {}

    // "Create" adds one row per listed time; otherwise the row named by
    // idText is updated. Returns the field to focus after a failed check.
    // Nothing listed, or an id with no row, is said as such.
    DetailField save(bool create, const ScheduleDetails& details, std::string_view nextScheduleText,
                     const std::vector<std::string>& futureTimes, std::string_view idText, const Refresh& refreshAll);

    // Asks first; true when the delete ran.
    bool remove(std::string_view idText, const Refresh& refreshAll);

    const ScheduleTable& table() const { return table_; }

private:
    // False when no listed time could be stored.
    bool addRuns(const ScheduleDetails& details, const std::vector<std::string>& futureTimes);
    // False when no row has the id.
    bool update(const ScheduleDetails& details, std::int64_t id);

    ScheduleTable table_;
    const SchedulerLog& log_;
    UiPort& ui_;
};

// The id shown in the detail fields as a key value.
std::int64_t scheduleIdFromText(std::string_view idText);

// What Update and Delete say of an id that has no row.
std::string scheduleNotFoundMessage(std::int64_t id);

}  // namespace qm
