#pragma once
// The user tables of a data source and the columns of one of them, as the
// IDMS-to-SQL window lists them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qm::sql {

class DsnSession;

struct ColumnDescription {
    std::string name;
    std::int16_t typeCode = 0;  // a code of the type-name table
};

class TableCatalogue {
public:
    virtual ~TableCatalogue() = default;
    // The names of the user tables, as the server spells them.
    virtual std::vector<std::string> tableNames() = 0;
    // The columns of a table named as tableNames() gives it, without
    // fetching any row.
    virtual std::vector<ColumnDescription> columns(const std::string& table) = 0;
};

// The listing statement of SQL Server.
inline constexpr const char* kUserTablesStatement =
    "SELECT [name] FROM dbo.sysobjects WHERE [type] IN ('U') ORDER BY [name]";

// The catalogue of the session's open connection. The listing statement
// returns the table names in a column "name".
class DsnCatalogue : public TableCatalogue {
public:
    explicit DsnCatalogue(DsnSession& session, std::string listingStatement = kUserTablesStatement)
        : session_(session), listingStatement_(std::move(listingStatement)) {}
    std::vector<std::string> tableNames() override;
    std::vector<ColumnDescription> columns(const std::string& table) override;

private:
    DsnSession& session_;
    std::string listingStatement_;
};

// One row of the column list: the name stripped and upper-cased, and the
// type name upper-cased.
struct FieldRow {
    std::string field, type;
};
std::vector<FieldRow> TableFieldRows(const std::vector<ColumnDescription>& columns);

}  // namespace qm::sql
