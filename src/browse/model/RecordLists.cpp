/*
 * Queries Record_Details for the distinct schema names and for one schema's record names, both
 * ordered by name. Null values are dropped and the rest trimmed.
 */
#include "browse/model/RecordLists.h"

#include "core/Database.h"
#include "core/TextUtil.h"

namespace qm::browse {

namespace {

std::vector<std::string> trimmedColumn(const db::Result& rows, const char* column) {
    std::vector<std::string> names;
    for (const db::Row& row : rows)
        if (!row.isNull(column)) names.push_back(trimBlanks(row.text(column)));
    return names;
}

}  // namespace

std::vector<std::string> schemaNames(const db::Connection& db) {
    return trimmedColumn(db.query("SELECT DISTINCT schemaname FROM Record_Details ORDER BY schemaname ASC"),
                         "schemaname");
}

std::vector<std::string> recordNames(const db::Connection& db, const std::string& schema) {
    return trimmedColumn(db.query("SELECT Recordname FROM Record_Details WHERE schemaname = ? AND recordtype = "
                                  "'Record' ORDER BY Recordname ASC, rowid",
                                  {schema}),
                         "Recordname");
}

}  // namespace qm::browse
