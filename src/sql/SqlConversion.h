#pragma once
// Turning one extracted schema into an empty SQL Server database: CREATE
// DATABASE, then one CREATE TABLE per record, each sent on its own. Data
// source failures are shown to the user; schema-database failures throw
// DbError to the caller.

#include "core/Database.h"

#include <string>
#include <vector>

namespace qm::sql {

class ConversionWindow;
class StatementSink;

inline constexpr const char* kNoSchemaDatabaseText = "Please locate and extract IDMS Report File.";
inline constexpr const char* kDatabaseNamePrompt = "Please Enter the name of the new Database";
inline constexpr const char* kDatabaseNameTitle = "New Database's Name";
inline constexpr const char* kConversionSucceededText = "IDMS conversion to SQL was successful.";

class SqlConversion {
public:
    SqlConversion(const db::Connection& schemaDb, StatementSink& sink, ConversionWindow& window)
        : schemaDb_(schemaDb), sink_(sink), window_(window) {}

    // Converts the schema of that name (exact, case counts) into the
    // database named in the window, asking for a name when none is typed.
    void ConvertSchemaToSql(const std::string& schemaName);

    // Sends CREATE DATABASE. The name is asked for when empty, then stripped
    // and made an identifier, and the caller goes on with that text. False
    // when no name was given or the statement could not be sent.
    bool CreateSqlDatabase(std::string& name);

    // Creates the tables of every record of the schema, in record-name order.
    void GetandCreateRecords(const std::string& schema, const std::string& database);

    // Sends the table of one record; true when the data source accepted it.
    // A refusal is noted and reported when the conversion ends.
    bool CreateTableForRecord(const std::string& schema, const std::string& record, const std::string& database);

private:
    struct Failure {
        std::string record, reason;
    };

    void openWhenClosed();
    void showStatusOfTables();
    void reportFailures();

    const db::Connection& schemaDb_;
    StatementSink& sink_;
    ConversionWindow& window_;
    int tablesTried_ = 0;
    std::vector<Failure> failures_;
};

}  // namespace qm::sql
