#pragma once
// The schedules table: one row per planned run. Every command binds its
// values; ids use the full range of the key. Due times are stored in the
// full date-time form, so text order is time order.

#include "core/Database.h"
#include "schedule/LocalDateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// What the detail fields of the scheduler window show of one row.
struct ScheduleDetails {
    std::string name, address, tel, email;
    std::string nextSchedule;  // a date-time text
    std::string report;
    std::string visioFile;
    bool processed = false;
};

// One stored row; a field without a value reads as empty text. Each field
// has a default, so that a row may be written with only the fields it sets.
struct ScheduleRow {
    std::int64_t id = 0;
    std::string name{}, address{}, tel{}, fax{}, email{}, nextSchedule{}, report{};
    std::optional<std::string> visioFile{};
    bool processed = false;
    int failures = 0;                      // attempts of the run that failed
    std::optional<std::string> failure{};  // the last failed attempt's reason

    // Processed because its run failed every time it was tried.
    bool failed() const { return processed && failure.has_value(); }
};

class ScheduleTable {
public:
    explicit ScheduleTable(const db::Connection& connection) : db_(connection) {}

    // One pending row per time, in the order given; returns the new ids.
    std::vector<std::int64_t> addRuns(const ScheduleDetails& details, const std::vector<LocalDateTime>& times) const;
    // False when no row has that id (nothing is written then). A row saved
    // as pending starts its attempts afresh.
    bool update(std::int64_t id, const ScheduleDetails& details, const LocalDateTime& nextSchedule) const;
    // Number of rows removed (0 or 1).
    std::int64_t remove(std::int64_t id) const;

    std::optional<ScheduleRow> load(std::int64_t id) const;
    // Every row by name, rows of one name in insertion order.
    std::vector<ScheduleRow> allByName() const;
    // The earliest pending row (by due time, then id) due strictly before `now`.
    std::optional<ScheduleRow> firstDue(const LocalDateTime& now) const;
    void markProcessed(std::int64_t id, const std::string& visioFile) const;
    // One more failed attempt with its reason; `last` marks the row processed
    // as a run that failed, otherwise it stays pending.
    void recordFailure(std::int64_t id, const std::string& reason, bool last) const;

private:
    const db::Connection& db_;
};

// The detail fields as the row load fills them: the time in its text form,
// a single blank for a row without a drawing path.
ScheduleDetails detailsOf(const ScheduleRow& row);

}  // namespace qm
