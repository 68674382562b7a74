/*
 * Drives the conversion of one schema. It reads schema and record names from the Record_Details
 * table of the schema database, then sends CREATE DATABASE and one CREATE TABLE per record through
 * the statement sink. Per-run counts of tried tables and failures feed the status line and the
 * closing message. CreateSqlDatabase must succeed before any table is sent, and the window is
 * disconnected and reconnected after the database is made and again after the tables.
 */
#include "sql/SqlConversion.h"

#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "sql/ConversionWindow.h"
#include "sql/OdbcError.h"
#include "sql/SqlIdentifier.h"
#include "sql/StatementSink.h"
#include "sql/TableStatement.h"

#include <optional>

namespace qm::sql {

void SqlConversion::ConvertSchemaToSql(const std::string& schemaName) {
    if (!schemaDb_.isOpen()) {
        window_.ui().inform(kNoSchemaDatabaseText);
        return;
    }
    const db::Result schemas =
        schemaDb_.query("SELECT DISTINCT schemaname FROM Record_Details ORDER BY schemaname ASC");
    // Each distinct name is compared after trimming, so a stored name with blanks around it still
    // matches.
    for (const auto& row : schemas) {
        const std::string schema = trimBlanks(row.textOr("schemaname", ""));
        if (schema != schemaName) continue;
        // Counts start again for each matched schema, so the status describes only this run.
        tablesTried_ = 0;
        failures_.clear();
        std::string database = trimBlanks(window_.databaseNameText());
        // The name is passed by reference and comes back as the identifier the tables are then
        // created under.
        if (!CreateSqlDatabase(database)) continue;
        GetandCreateRecords(schema, database);
        window_.disconnect();
        window_.connect();
        reportFailures();
    }
}

bool SqlConversion::CreateSqlDatabase(std::string& name) {
    if (name.empty())
        name = window_.ui().input(kDatabaseNamePrompt, kDatabaseNameTitle, "").value_or("");
    // One identifier serves the database and every table name.
    name = MakeSqlIdentifier(trimBlanks(name));
    try {
        openWhenClosed();
        // The connection is opened before the empty-name check, so an open failure is reported
        // even when no name was given.
        if (name.empty()) return false;
        sink_.send(CreateDatabaseStatement(name));
    } catch (const OdbcError& e) {
        window_.logFailure("CreateSqlDatabase", e.description(), e.number());
        window_.ui().inform("During the operation there was an error occured. err.no : " +
                            std::to_string(e.number()) + " err.desc : " + e.description());
        return false;
    }
    window_.disconnect();
    window_.connect();
    return true;
}

void SqlConversion::GetandCreateRecords(const std::string& schema, const std::string& database) {
    const db::Result records = schemaDb_.query(
        "SELECT Recordname FROM Record_Details WHERE schemaname = ? AND recordtype = 'Record' "
        "ORDER BY Recordname COLLATE NOCASE ASC, rowid",
        {schema});
    for (const auto& row : records) CreateTableForRecord(schema, trimBlanks(row.textOr("Recordname", "")), database);
}

bool SqlConversion::CreateTableForRecord(const std::string& schema, const std::string& record,
                                         const std::string& database) {
    bool tried = false, accepted = false;
    try {
        openWhenClosed();
        if (const std::optional<std::string> statement = CreateTableStatement(schemaDb_, schema, record, database)) {
            tried = true;
            sink_.send(*statement);
            accepted = true;
        }
    } catch (const OdbcError& e) {
        // A connection that could not be opened counts against this record too.
        tried = true;
        failures_.push_back({record, e.description()});
        window_.logFailure("CreateTableForRecord", record + ": " + e.description(), e.number());
    }
    // Records for which CreateTableStatement gives nothing are neither counted nor reported.
    // Example: ten records, one without a statement and two refused, show "failed for 2 of 9
    // tables."
    if (tried) ++tablesTried_;
    showStatusOfTables();
    return accepted;
}

void SqlConversion::openWhenClosed() {
    if (!sink_.connected()) sink_.open(window_.chosenDataSource());
}

void SqlConversion::showStatusOfTables() {
    if (failures_.empty()) {
        window_.setStatus(kConversionSucceededText);
        return;
    }
    window_.setStatus("IDMS conversion to SQL failed for " + std::to_string(failures_.size()) + " of " +
                      std::to_string(tablesTried_) + " tables.");
}

void SqlConversion::reportFailures() {
    // With no failure, the success status set after the last table stays as it is.
    if (failures_.empty()) return;
    showStatusOfTables();
    std::string text = "These tables could not be created:";
    for (const auto& failure : failures_) text += "\n" + failure.record + ": " + failure.reason;
    window_.ui().show(MessageBox{text, kAppTitle, Buttons::Ok, Icon::Exclamation});
}

}  // namespace qm::sql
