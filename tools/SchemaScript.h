#pragma once
// The table definitions of the delivered schema database, and a way to make
// a fresh database from them (build time and tests only: the program itself
// never creates a table).

#include "core/Database.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::tools {

std::string_view schemaScript();

// Creates a new protected database at file holding every table, empty.
db::Connection createSchemaDatabase(const std::filesystem::path& file, const std::string& key);

}  // namespace qm::tools
