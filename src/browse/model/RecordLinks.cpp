/*
 * Gathers what the record list window draws for one record. Owner names come from
 * Connection_Details rows whose next_step is the record, and member names from rows whose
 * Recordname is the record. The box comes from the record's first Record_Details row. A given
 * schema limits every lookup.
 */
#include "browse/model/RecordLinks.h"

#include "core/Database.h"
#include "core/TextUtil.h"

#include <algorithm>

namespace qm::browse {

namespace {

db::Result scopedQuery(const db::Connection& db, const std::string& where, const std::string& order,
                       const std::string& name, const std::string& schema) {
    // where carries the table and one condition with one placeholder; a schema adds a second
    // condition and its parameter.
    if (schema.empty()) return db.query("SELECT * FROM " + where + " ORDER BY " + order, {name});
    return db.query("SELECT * FROM " + where + " AND schemaname = ? ORDER BY " + order, {name, schema});
}

// The column's values in the rows' order, each once; Null rows left out.
std::vector<std::string> distinctColumn(const db::Result& rows, const char* column) {
    std::vector<std::string> values;
    for (const db::Row& row : rows) {
        if (row.isNull(column)) continue;
        const std::string& value = row.text(column);
        // The linear search keeps each value at its first position, so the order stays the
        // query's: by name, then rowid.
        if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
    }
    return values;
}

}  // namespace

RecordLinks recordLinks(const db::Connection& db, const std::string& schema, const std::string& name) {
    // The normalised name is compared as is with stored values, e.g. " emp " looks up "EMP".
    const std::string n = toUpperAscii(trimBlanks(name));
    RecordLinks links;
    links.owners = distinctColumn(
        scopedQuery(db, "Connection_Details WHERE next_step = ?", "Recordname, rowid", n, schema), "Recordname");
    const db::Result records = scopedQuery(
        db, "Record_Details WHERE recordtype = 'Record' AND Recordname = ?", "rowid", n, schema);
    // Without a record row the box stays empty, while owners and members are still filled.
    if (!records.empty()) {
        const db::Row& r = records.front();
        const auto shown = [&r](const char* column) { return r.textOr(column, " "); };
        links.box = RecordBox{toUpperAscii(r.textOr("Recordname", "")),
                              shown("tableid"),
                              shown("rectype"),
                              shown("reclen"),
                              shown("recmode"),
                              shown("reckey"),
                              shown("dn"),
                              shown("areaname")};
    }
    links.members = distinctColumn(
        scopedQuery(db, "Connection_Details WHERE Recordname = ?", "next_step, rowid", n, schema), "next_step");
    return links;
}

}  // namespace qm::browse
