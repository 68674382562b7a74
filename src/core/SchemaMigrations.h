#pragma once
// Numbered changes to the tables of a schema database. A database records
// the number of the last change it holds (PRAGMA user_version); opening it
// applies the newer ones in order, all in one transaction, and refuses a
// database made by a newer program.

#include "core/Database.h"

#include <span>
#include <string_view>

namespace qm {

struct Migration {
    int version;              // 1, 2, ... in order
    std::string_view script;  // statements without parameters
};

// The program's own changes; version 1 is the delivered tables.
std::span<const Migration> schemaMigrations();

// The version recorded in the database (0 when none was ever recorded).
int schemaVersion(const db::Connection& connection);

// Brings the database up to the last migration. Throws DbError, leaving the
// database as it was, when a script fails or the database is newer.
void migrateSchemaDatabase(const db::Connection& connection,
                           std::span<const Migration> migrations = schemaMigrations());

}  // namespace qm
