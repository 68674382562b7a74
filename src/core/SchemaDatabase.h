#pragma once
// Opening the schema database of a program folder with its key setting.

#include "core/Database.h"

#include <filesystem>
#include <string>

namespace qm {

class LogBook;
class ProgramFolder;

// The key setting of a key file: section "Database", key "Password".
// Throws DbError naming the file and the reason when the file cannot be
// read or holds no such setting.
std::string readDatabaseKey(const std::filesystem::path& keyFile);
// The key setting of a program folder's INI/Database.Ini.
std::string databaseKey(const ProgramFolder& folder);

// Closes a database the program has finished with. When the log could not
// be folded back into the file (a full disk), an error-log line says so,
// naming the file, the reason and the log that belongs to it; the same text
// is returned (empty when the close went well).
std::string closeDatabase(db::Connection& connection, const LogBook& log, const std::string& module,
                          const std::string& procedure);

// Opens Database/records.db with the key setting and brings its tables up
// to this program's version; a database of a newer program is refused.
db::Connection openSchemaDatabase(const ProgramFolder& folder);

}  // namespace qm
