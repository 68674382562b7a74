/*
 * Lists the tables of the session's data source with the listing statement it was given and
 * describes one table's columns from the metadata of a SELECT on it. TableFieldRows turns those
 * descriptions into the rows the column grid shows.
 */
#include "sql/TableCatalogue.h"

#include "core/TextUtil.h"
#include "sql/DsnSession.h"
#include "sql/OdbcTypeCode.h"
#include "sql/SqlIdentifier.h"
#include "sql/SqlTypeNames.h"

namespace qm::sql {

std::vector<std::string> DsnCatalogue::tableNames() {
    std::vector<std::string> names;
    for (const auto& row : session_.ExecuteSql(listingStatement_)) names.push_back(row.textOr("name", ""));
    return names;
}

std::vector<ColumnDescription> DsnCatalogue::columns(const std::string& table) {
    std::vector<ColumnDescription> described;
    // The bracketed name keeps table names with blanks or odd characters whole; the driver's type
    // and signedness pick the type-name code.
    for (const auto& column : session_.DescribeColumns("SELECT * FROM " + BracketedName(table)))
        described.push_back({column.name, TypeCodeOfOdbcType(column.sqlType, column.isUnsigned)});
    return described;
}

std::vector<FieldRow> TableFieldRows(const std::vector<ColumnDescription>& columns) {
    std::vector<FieldRow> rows;
    for (const auto& column : columns)
        rows.push_back({toUpperAscii(trimBlanks(column.name)), toUpperAscii(FieldTypeName(column.typeCode))});
    return rows;
}

}  // namespace qm::sql
