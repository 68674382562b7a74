/*
 * Creates a keyed database file, runs the schema migrations on it and returns the open connection.
 */
#include "SchemaScript.h"

#include "core/SchemaMigrations.h"

namespace qm::tools {

db::Connection createSchemaDatabase(const std::filesystem::path& file, const std::string& key) {
    db::Connection connection = db::Connection::create(file, key);
    migrateSchemaDatabase(connection);
    return connection;
}

}  // namespace qm::tools
