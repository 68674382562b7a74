/*
 * Maps the schedules table to ScheduleRow values and back. The runner's path is firstDue, then
 * markProcessed after a run or recordFailure after a failed attempt. Due times are always written
 * through fullDateTimeText, so the text comparison and ordering on nextschedule in SQL follow time
 * order. detailsOf turns a loaded row back into the window's detail fields.
 */
#include "schedule/ScheduleTable.h"

#include "schedule/DateTimeText.h"

namespace qm {

namespace {

ScheduleRow rowFrom(const db::Row& r) {
    ScheduleRow row;
    // The id has no fallback: std::stoll throws std::invalid_argument or std::out_of_range when
    // its text is not a number that fits.
    row.id = std::stoll(r.text("SCHEDULEID"));
    row.name = r.textOr("name", "");
    row.address = r.textOr("address", "");
    row.tel = r.textOr("tel", "");
    row.fax = r.textOr("fax", "");
    row.email = r.textOr("email", "");
    row.nextSchedule = r.textOr("nextschedule", "");
    row.report = r.textOr("idmsreport", "");
    // Kept without a value when missing, unlike the text fields, so detailsOf and the trees can
    // tell "no drawing" from an empty path.
    row.visioFile = r["visiofile"];
    // Any stored text other than "0" counts as processed; a missing value reads as pending.
    row.processed = r.textOr("processed", "0") != "0";
    row.failures = std::stoi(r.textOr("failures", "0"));
    row.failure = r["failure"];
    return row;
}

std::vector<ScheduleRow> rowsFrom(const db::Result& result) {
    std::vector<ScheduleRow> rows;
    rows.reserve(result.size());
    for (const db::Row& r : result) rows.push_back(rowFrom(r));
    return rows;
}

}  // namespace

std::vector<std::int64_t> ScheduleTable::addRuns(const ScheduleDetails& details,
                                                 const std::vector<LocalDateTime>& times) const {
    std::vector<std::int64_t> ids;
    // All inserts share one transaction, committed after the last one, so the returned ids belong
    // to rows written together.
    db::Transaction transaction(db_);
    for (const LocalDateTime& t : times) {
        db_.execute(
            "INSERT INTO schedules (name, address, tel, email, nextschedule, idmsreport, processed) "
            "VALUES (?, ?, ?, ?, ?, ?, 0)",
            {details.name, details.address, details.tel, details.email, fullDateTimeText(t), details.report});
        // Taken right after each insert, so ids[i] is the row for times[i].
        ids.push_back(db_.lastInsertId());
    }
    transaction.commit();
    return ids;
}

bool ScheduleTable::update(std::int64_t id, const ScheduleDetails& details, const LocalDateTime& nextSchedule) const {
    // Parameter ?7 is used three times: saving a row as pending (0) resets failures to 0 and
    // clears failure, so it gets all its attempts again; saving it as processed keeps both. True
    // only when at least one row matched the id.
    return db_.execute(
               "UPDATE schedules SET name = ?, address = ?, tel = ?, email = ?, nextschedule = ?, idmsreport = ?, "
               "processed = ?7, visiofile = ?8, failures = CASE WHEN ?7 = 0 THEN 0 ELSE failures END, "
               "failure = CASE WHEN ?7 = 0 THEN NULL ELSE failure END WHERE SCHEDULEID = ?9",
               {details.name, details.address, details.tel, details.email, fullDateTimeText(nextSchedule),
                details.report, std::int64_t{details.processed ? 1 : 0}, details.visioFile, id}) > 0;
}

std::int64_t ScheduleTable::remove(std::int64_t id) const {
    // Passes on the changed-row count from execute, so a missing id gives 0.
    return db_.execute("DELETE FROM schedules WHERE SCHEDULEID = ?", {id});
}

std::optional<ScheduleRow> ScheduleTable::load(std::int64_t id) const {
    const db::Result result = db_.query("SELECT * FROM schedules WHERE SCHEDULEID = ?", {id});
    if (result.empty()) return std::nullopt;
    return rowFrom(result.front());
}

std::vector<ScheduleRow> ScheduleTable::allByName() const {
    // rowid breaks ties between equal names, giving insertion order.
    return rowsFrom(db_.query("SELECT * FROM schedules ORDER BY name, rowid"));
}

std::optional<ScheduleRow> ScheduleTable::firstDue(const LocalDateTime& now) const {
    // Strictly before now: a row due at exactly the check time waits for a later check. Equal due
    // times fall back to the lower SCHEDULEID.
    const db::Result result = db_.query(
        "SELECT * FROM schedules WHERE nextschedule < ? AND processed = 0 ORDER BY nextschedule, SCHEDULEID LIMIT 1",
        {fullDateTimeText(now)});
    if (result.empty()) return std::nullopt;
    return rowFrom(result.front());
}

void ScheduleTable::markProcessed(std::int64_t id, const std::string& visioFile) const {
    // Clearing failure keeps failed() false for a row whose later attempt succeeded.
    db_.execute("UPDATE schedules SET visiofile = ?, processed = 1, failure = NULL WHERE SCHEDULEID = ?",
                {visioFile, id});
}

void ScheduleTable::recordFailure(std::int64_t id, const std::string& reason, bool last) const {
    // The count goes up in SQL and the reason replaces the previous one; processed becomes 1 only
    // when `last` is set, otherwise the row stays due for the next check.
    db_.execute("UPDATE schedules SET failures = failures + 1, failure = ?, processed = ? WHERE SCHEDULEID = ?",
                {reason, std::int64_t{last ? 1 : 0}, id});
}

ScheduleDetails detailsOf(const ScheduleRow& row) {
    ScheduleDetails details{row.name, row.address, row.tel, row.email, row.nextSchedule, row.report,
                            row.visioFile.value_or(" "), row.processed};
    // A due time that parses is shown in dateTimeText form; otherwise the stored text is kept as
    // it is.
    if (const auto t = parseDateTime(row.nextSchedule)) details.nextSchedule = dateTimeText(*t);
    return details;
}

}  // namespace qm
