/*
 * Reads and writes the rows of tableprocedures by name, each call running one bound statement on
 * the schema connection it was given. Names may repeat, so reads and updates act on the row with
 * the lowest rowid, while add always inserts and remove deletes every row of the name.
 */
#include "sql/StoredStatements.h"

#include "core/Database.h"

namespace qm::sql {

// A name saved twice comes back twice, so the list has one entry per row and not one per distinct
// name.
std::vector<std::string> StoredStatements::names() const {
    std::vector<std::string> names;
    // A Null name reads as empty text here, not as the single blank that first() gives.
    for (const auto& row : db_.query("SELECT tableprocname FROM tableprocedures ORDER BY rowid"))
        names.push_back(row.textOr("tableprocname", ""));
    return names;
}

std::optional<StatementSettings> StoredStatements::first(const std::string& name) const {
    const db::Result rows = db_.query(
        "SELECT dsn, username, password, tableprocsql FROM tableprocedures WHERE tableprocname = ? "
        "ORDER BY rowid LIMIT 1",
        {name});
    // No row means no settings at all, which callers can tell apart from a row whose fields are
    // blank.
    if (rows.empty()) return std::nullopt;
    const db::Row& row = rows.front();
    return StatementSettings{row.textOr("dsn", " "), row.textOr("username", " "), row.textOr("password", " "),
                             row.textOr("tableprocsql", " ")};
}

void StoredStatements::add(const std::string& name, const StatementSettings& s) const {
    db_.execute("INSERT INTO tableprocedures (dsn, username, password, tableprocname, tableprocsql) "
                "VALUES (?, ?, ?, ?, ?)",
                {s.dsn, s.username, s.password, name, s.statement});
}

bool StoredStatements::updateFirst(const std::string& name, const StatementSettings& s) const {
    // The subquery picks the lowest rowid of the name, so with two rows named A only the first
    // changes; the result is true when the engine reports at least one changed row.
    return db_.execute("UPDATE tableprocedures SET dsn = ?, username = ?, password = ?, tableprocsql = ? "
                       "WHERE rowid = (SELECT rowid FROM tableprocedures WHERE tableprocname = ? "
                       "ORDER BY rowid LIMIT 1)",
                       {s.dsn, s.username, s.password, s.statement, name}) > 0;
}

std::int64_t StoredStatements::remove(const std::string& name) const {
    return db_.execute("DELETE FROM tableprocedures WHERE tableprocname = ?", {name});
}

}  // namespace qm::sql
