#include "core/SchemaDatabase.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/SchemaMigrations.h"

namespace qm {

std::string databaseKey(const ProgramFolder& folder) {
    std::string key = ReadINI("Database", "Password", folder.databaseIni());
    if (key.empty())
        throw db::DbError(db::kErrNotOpen, "The database password setting is missing from " +
                                               folder.databaseIni().string());
    return key;
}

db::Connection openSchemaDatabase(const ProgramFolder& folder) {
    db::Connection connection = db::Connection::open(folder.database(), databaseKey(folder));
    migrateSchemaDatabase(connection);
    return connection;
}

}  // namespace qm
