#pragma once
// Opening the schema database of a program folder with its key setting.

#include "core/Database.h"

#include <string>

namespace qm {

class ProgramFolder;

// The key from INI/Database.Ini, section "Database", key "Password".
// Throws DbError when the setting is missing.
std::string databaseKey(const ProgramFolder& folder);

// Opens Database/records.db with the key setting and brings its tables up
// to this program's version; a database of a newer program is refused.
db::Connection openSchemaDatabase(const ProgramFolder& folder);

}  // namespace qm
