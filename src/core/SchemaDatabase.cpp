#include "core/SchemaDatabase.h"

#include "core/IniFile.h"
#include "core/LogBook.h"
#include "core/ProgramFolder.h"
#include "core/SchemaMigrations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qm {

std::string readDatabaseKey(const std::filesystem::path& keyFile) {
    // The settings reader takes a file it cannot read for an empty one: the
    // reason is found here, so that it is not mistaken for a missing setting.
    if (std::FILE* file = std::fopen(keyFile.c_str(), "rb")) {
        std::fclose(file);
    } else {
        const int error = errno;
        throw db::DbError(db::kErrNotOpen, "The database password file " + keyFile.string() +
                                               " cannot be read: " + std::strerror(error));
    }
    std::string key = ReadINI("Database", "Password", keyFile);
    if (key.empty())
        throw db::DbError(db::kErrNotOpen, "The database password setting is missing from " + keyFile.string());
    return key;
}

std::string databaseKey(const ProgramFolder& folder) { return readDatabaseKey(folder.databaseIni()); }

std::string closeDatabase(db::Connection& connection, const LogBook& log, const std::string& module,
                          const std::string& procedure) {
    std::string failure = connection.close();
    if (!failure.empty()) log.WriteErrorLines(module, procedure, failure, db::kErrLogNotFolded, "");
    return failure;
}

db::Connection openSchemaDatabase(const ProgramFolder& folder) {
    db::Connection connection = db::Connection::open(folder.database(), databaseKey(folder));
    migrateSchemaDatabase(connection);
    return connection;
}

}  // namespace qm
