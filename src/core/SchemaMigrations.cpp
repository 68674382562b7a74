/*
 * Reads the version a database records and applies every migration numbered above it inside one
 * transaction, then records the last migration's number.
 */
#include "core/SchemaMigrations.h"

#include <string>

namespace qm {

int schemaVersion(const db::Connection& connection) {
    return std::stoi(connection.query("PRAGMA user_version").front().at(0).value_or("0"));
}

void migrateSchemaDatabase(const db::Connection& connection, std::span<const Migration> migrations) {
    // The list is expected in version order, so its last entry is the target, and an empty list
    // targets 0.
    const int latest = migrations.empty() ? 0 : migrations.back().version;
    const int current = schemaVersion(connection);
    if (current > latest)
        throw db::DbError(db::kErrNewerDatabase,
                          "The database " + connection.file().string() + " was made by a newer version of this "
                          "program (table version " + std::to_string(current) + "; this program knows up to " +
                          std::to_string(latest) + "). It has been left as it is.");
    if (current == latest) return;
    db::Transaction run(connection);
    for (const Migration& migration : migrations)
        if (migration.version > current) connection.executeScript(migration.script);
    // The pragma takes no bound value; the number is the program's own.
    connection.execute("PRAGMA user_version = " + std::to_string(latest));
    // The scripts and the new version number are kept together only once this commit runs.
    run.commit();
}

}  // namespace qm
