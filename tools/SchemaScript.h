#pragma once
// A fresh schema database made the way the program brings any database up
// to date: every numbered change to the tables applied to an empty file
// (build time and tests only: the program itself never creates a file).

#include "core/Database.h"

#include <filesystem>
#include <string>

namespace qm::tools {

// Creates a new protected database at file holding every table, empty.
db::Connection createSchemaDatabase(const std::filesystem::path& file, const std::string& key);

}  // namespace qm::tools
