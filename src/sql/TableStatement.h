#pragma once
// The statements of a conversion, built from the schema tables: one CREATE
// DATABASE, and one CREATE TABLE per record with an identity key column and
// one column per named element that has a picture.

#include "core/Database.h"

#include <optional>
#include <string>

namespace qm::sql {

// "CREATE DATABASE " and the database's name as an identifier.
std::string CreateDatabaseStatement(const std::string& database);

// The CREATE TABLE statement of one record of a schema; nullopt when the
// schema has no such record.
std::optional<std::string> CreateTableStatement(const db::Connection& schemaDb, const std::string& schema,
                                                const std::string& record, const std::string& database);

}  // namespace qm::sql
