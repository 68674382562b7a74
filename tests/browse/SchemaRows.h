/*
 * Inserts single rows into Parents, which lists a schema's entry records, and into Record_Details,
 * which holds a record with its comma-separated member list.
 */
#pragma once
// Rows for the schema tables of a test database.

#include "core/Database.h"

#include <optional>
#include <string>

namespace qm::test {

inline void addEntryRecord(const db::Connection& db, const std::string& schema, const std::string& record) {
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {schema, record});
}

inline void addRecord(const db::Connection& db, const std::string& schema, const std::string& record,
                      const std::optional<std::string>& members, const std::string& type = "Record") {
    // A missing member list is stored as NULL rather than as an empty string.
    db.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype, next_step) VALUES (?, ?, ?, ?)",
               {schema, record, type, members ? db::Param(*members) : db::Param(nullptr)});
}

}  // namespace qm::test
