/*
 * Builds the CREATE statements of a conversion from the schema tables.
 */
#include "sql/TableStatement.h"

#include "core/TextUtil.h"
#include "sql/SqlIdentifier.h"
#include "sql/SqlTypeNames.h"

namespace qm::sql {

namespace {

// Every database and record name goes through MakeSqlIdentifier and then StatementIdentifier
// before it enters a statement.
std::string identifier(const std::string& name) { return StatementIdentifier(MakeSqlIdentifier(name)); }

}  // namespace

std::string CreateDatabaseStatement(const std::string& database) { return "CREATE DATABASE " + identifier(database); }

std::optional<std::string> CreateTableStatement(const db::Connection& schemaDb, const std::string& schema,
                                                const std::string& record, const std::string& database) {
    const db::Result records = schemaDb.query(
        "SELECT reckey FROM Record_Details WHERE recordtype = 'Record' AND Recordname = ? AND schemaname = ? "
        "ORDER BY rowid",
        {record, schema});
    // A record missing from Record_Details yields no statement rather than an empty table.
    if (records.empty()) return std::nullopt;

    std::string statement = "Create Table " + identifier(database) + ".dbo." + identifier(record) + " (";
    for (const auto& row : records) {
        // Numbering starts at 1 again for each matching Record_Details row.
        int column = 0;
        // A Null reckey falls back to RecKey, so the key column is built from "RecKey-ID".
        statement += identifier(row.textOr("reckey", "RecKey") + "-ID") + " INT IDENTITY(1,1) NOT NULL, ";
        const db::Result layout = schemaDb.query(
            "SELECT fieldname, fieldpicture FROM Record_layout WHERE Recordname = ? AND schemaname = ? "
            "ORDER BY rowid",
            {trimBlanks(record), schema});
        for (const auto& element : layout) {
            const std::string field = trimBlanks(element.textOr("fieldname", ""));
            const std::string picture = trimBlanks(element.textOr("fieldpicture", ""));
            // FILLER and group items take no column and no number.
            if (toUpperAscii(field) == "FILLER" || picture.empty()) continue;
            // Only kept elements advance the count: with FILLER, A (picture), B (group) and C
            // (picture), the columns are built from A_1 and C_2.
            ++column;
            statement += StatementIdentifier(MakeSqlIdentifier(field) + "_" + std::to_string(column)) + " " +
                         PictureToSqlType(picture) + ", ";
        }
    }
    // Drop the comma after the last column; a typeless last column keeps its blank.
    statement = trimBlanks(statement);
    // The statement is never empty here, because it starts with "Create Table", so pop_back always
    // has a character to remove.
    statement.pop_back();
    return statement + ")";
}

}  // namespace qm::sql
