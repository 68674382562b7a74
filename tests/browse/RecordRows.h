/*
 * Helpers that each insert one test row into the record, index, layout or connection tables
 * through parameterised statements. RecordAttributes carries a record's detail columns with fixed
 * defaults (CALC mode, key EMP-ID, area EMP-AREA), and any optional left empty is written as SQL
 * NULL. addIndexEntry builds its column list to match the number of sort keys it is given. Callers
 * add rows in whatever order a test needs; nothing here checks that the rows agree with one
 * another.
 */
#pragma once
// Rows describing one record of a test database: its attributes, index
// entry and elements.

#include "core/Database.h"

#include <optional>
#include <string>
#include <vector>

namespace qm::test {

struct RecordAttributes {
    std::string schema;
    std::string name;
    // Each attribute has a default; set one to std::nullopt to store NULL in its column.
    std::optional<std::string> tableid = "1001", recmode = "CALC", reckey = "EMP-ID", rectype = "F",
                               reclen = "120", dn = "DN", areaname = "EMP-AREA";
    std::vector<std::optional<std::string>> indexes = {};  // Index1 ...
};

inline void addRecordRow(const db::Connection& db, const RecordAttributes& r) {
    // Maps an empty optional to a NULL parameter and a present one to its text.
    const auto p = [](const std::optional<std::string>& v) { return v ? db::Param(*v) : db::Param(nullptr); };
    std::vector<std::optional<std::string>> idx = r.indexes;
    // Index1 to Index4 always get a value: fewer names are padded with NULL, and names past the
    // fourth are dropped.
    idx.resize(4);
    // recordtype is fixed to 'Record' here, while addRecord takes the type as an argument.
    db.execute("INSERT INTO Record_Details (schemaname, Recordname, recordtype, tableid, Recmode, reckey, rectype, "
               "reclen, dn, areaname, Index1, Index2, Index3, Index4) VALUES (?, ?, 'Record', ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?)",
               {r.schema, r.name, p(r.tableid), p(r.recmode), p(r.reckey), p(r.rectype), p(r.reclen), p(r.dn),
                p(r.areaname), p(idx[0]), p(idx[1]), p(idx[2]), p(idx[3])});
}

// An index entry of a member record; keys and orders from sortkey1 on.
inline void addIndexEntry(const db::Connection& db, const std::string& schema, const std::string& member,
                          const std::optional<std::string>& calcKey,
                          const std::vector<std::pair<std::string, std::optional<std::string>>>& keys) {
    // The statement grows by one sortkeyN/sortorderN pair per key. For example, two keys insert
    // into sortkey1, sortorder1, sortkey2 and sortorder2 with five extra marks; no keys leave
    // those columns out of the statement.
    std::string columns = "schemaname, next_step, sortcalckey", marks = "?, ?, ?";
    db::Params params{schema, member, calcKey ? db::Param(*calcKey) : db::Param(nullptr)};
    for (std::size_t n = 0; n < keys.size(); ++n) {
        columns += ", sortkey" + std::to_string(n + 1) + ", sortorder" + std::to_string(n + 1);
        marks += ", ?, ?";
        params.emplace_back(keys[n].first);
        // A key is always given, and an order left empty is stored as NULL.
        params.push_back(keys[n].second ? db::Param(*keys[n].second) : db::Param(nullptr));
    }
    db.execute("INSERT INTO Index_Details (" + columns + ") VALUES (" + marks + ")", params);
}

inline void addElement(const db::Connection& db, const std::string& schema, const std::string& record,
                       const std::string& level, const std::string& name, const std::optional<std::string>& usage,
                       const std::string& picture = "X(8)") {
    // The picture defaults to X(8), and an empty usage is stored as NULL.
    db.execute("INSERT INTO Record_layout (schemaname, Recordname, Fieldlevel, fieldname, fieldpicture, fieldusage) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {schema, record, level, name, picture, usage ? db::Param(*usage) : db::Param(nullptr)});
}

inline void addSet(const db::Connection& db, const std::string& schema, const std::string& owner,
                   const std::string& member, const std::string& set) {
    // The column named set is quoted because SET is an SQL keyword.
    db.execute("INSERT INTO Connection_Details (schemaname, Recordname, next_step, \"set\") VALUES (?, ?, ?, ?)",
               {schema, owner, member, set});
}

}  // namespace qm::test
