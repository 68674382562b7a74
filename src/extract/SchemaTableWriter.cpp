#include "extract/SchemaTableWriter.h"

#include "core/TextUtil.h"
#include "core/NextStepList.h"

#include <algorithm>

namespace qm::extract {

namespace {

using db::Param;
using db::Params;

constexpr std::array<const char*, 5> kRecordTables = {"Parents", "Connection_Details", "Record_layout",
                                                      "Index_Details", "Record_Details"};
// Rows per insert statement of element rows: well under the engine's limit
// on bound values.
constexpr std::size_t kLayoutRowsPerStatement = 500;

Param text(std::string_view value) { return std::string(value); }
Param trimmed(std::string_view value) { return trimBlanks(value); }
Param valueOrNull(const db::Value& value) { return value ? Param(*value) : Param(nullptr); }

bool exists(const db::Connection& connection, std::string_view sql, const Params& params) {
    return !connection.query(sql, params).empty();
}

// Many rows per statement: preparing a statement per element row would cost
// most of a large extraction.
void addRecordLayout(const db::Connection& connection, std::string_view schema, std::string_view record,
                     const std::vector<ElementLine>& elements) {
    for (std::size_t first = 0; first < elements.size(); first += kLayoutRowsPerStatement) {
        const std::size_t last = std::min(elements.size(), first + kLayoutRowsPerStatement);
        std::string sql = "INSERT INTO Record_layout (schemaname, Recordname, Fieldlevel, fieldname, fieldusage, "
                          "fieldpicture, fieldstart, fieldend) VALUES ";
        Params params;
        params.reserve((last - first) * 8);
        for (std::size_t i = first; i < last; ++i) {
            const ElementLine& e = elements[i];
            sql += i == first ? "(?, ?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?, ?)";
            for (const std::string_view value : {schema, record, std::string_view(e.level), std::string_view(e.name),
                                                 std::string_view(e.usage), std::string_view(e.picture),
                                                 std::string_view(e.start), std::string_view(e.end)})
                params.push_back(trimmed(value));
        }
        connection.execute(sql, params);
    }
}

std::vector<std::string> indexDetailsColumns() {
    std::vector<std::string> columns = {"schemaname", "Recordname", "next_step", "sortcalckey", "Information"};
    for (std::size_t n = 1; n <= kSortKeys; ++n) {
        columns.push_back("sortkey" + std::to_string(n));
        columns.push_back("sortorder" + std::to_string(n));
    }
    columns.push_back("sortoption");
    return columns;
}

// "a, b, c" with each name followed by suffix.
std::string joined(const std::vector<std::string>& names, std::string_view suffix) {
    std::string list;
    for (const std::string& name : names) list.append(list.empty() ? "" : ", ").append(name).append(suffix);
    return list;
}

}  // namespace

void wipeAllSchemas(const db::Connection& connection) {
    for (const char* table : kRecordTables) connection.execute(std::string("DELETE FROM ") + table);
}

void replaceSchema(const db::Connection& connection, const ReportHeader& header) {
    const Params schema{trimmed(header.schemaName)};
    connection.execute("DELETE FROM schema_details WHERE schemaname = ?", schema);
    connection.execute(
        "INSERT INTO schema_details (schemaname, schemarelease, schemaversion, schemadate) VALUES (?, ?, ?, ?)",
        {trimmed(header.schemaName), trimmed(header.release), trimmed(header.version), trimmed(header.date)});
    for (const char* table : kRecordTables)
        connection.execute(std::string("DELETE FROM ") + table + " WHERE schemaname = ?", schema);
}

void AddParentRecord(const db::Connection& connection, std::string_view schema, std::string_view record) {
    const Params key{trimmed(schema), trimmed(record)};
    if (trimBlanks(record).empty()) return;
    if (exists(connection, "SELECT 1 FROM Parents WHERE schemaname = ? AND Recordname = ? LIMIT 1", key)) return;
    connection.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", key);
}

void AddRecordDetailsRow(const db::Connection& connection, std::string_view schema, std::string_view record,
                         std::string_view mode, std::string_view dn) {
    if (trimBlanks(record).empty()) return;
    if (exists(connection, "SELECT 1 FROM Record_Details WHERE schemaname = ? AND Recordname = ? LIMIT 1",
               {trimmed(schema), trimmed(record)}))
        return;
    connection.execute(
        "INSERT INTO Record_Details (schemaname, Recordname, Recmode, recordtype, dn) VALUES (?, ?, ?, 'Record', ?)",
        {trimmed(schema), trimmed(record), trimmed(mode), text(dn)});
}

std::vector<RecordRow> recordRows(const db::Connection& connection, std::string_view schema) {
    std::vector<RecordRow> rows;
    const db::Result result = connection.query(
        "SELECT rowid, schemaname, Recordname, dn FROM Record_Details WHERE schemaname = ? ORDER BY rowid",
        {trimmed(schema)});
    for (const db::Row& row : result)
        rows.push_back(RecordRow{std::stoll(*row.at(0)), row.textOr("schemaname", ""), row.textOr("Recordname", ""),
                                 row.textOr("dn", "")});
    return rows;
}

void writeRecordBlock(const db::Connection& connection, std::string_view schema, std::string_view record,
                      std::string_view dn, const RecordBlock& block) {
    addRecordLayout(connection, schema, record, block.elements);
    Params values{trimmed(schema),          trimmed(record),     text(block.area),
                  text(block.recordId),     text(block.locationKey), text(block.recordLengthValue),
                  text(block.blockLength),  text(dn),            text(recordInformation(record, block, dn))};
    const db::Result found = connection.query(
        "SELECT rowid FROM Record_Details WHERE schemaname = ? AND recordtype = 'Record' AND Recordname = ? "
        "ORDER BY rowid LIMIT 1",
        {trimmed(schema), trimmed(record)});
    if (found.empty()) {
        connection.execute("INSERT INTO Record_Details (schemaname, Recordname, areaname, tableid, reckey, rectype, "
                           "reclen, dn, Information, recdup, color, recordtype) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', 'Record')",
                           values);
        return;
    }
    values.push_back(text(*found.front().at(0)));
    connection.execute("UPDATE Record_Details SET schemaname = ?, Recordname = ?, areaname = ?, tableid = ?, "
                       "reckey = ?, rectype = ?, reclen = ?, dn = ?, Information = ?, recdup = '', color = '', "
                       "recordtype = 'Record' WHERE rowid = ?",
                       values);
}

void WriteConnectionDetails(const db::Connection& connection, std::string_view schema,
                            const Connection& connectionRow, std::string& NextStepAccumulator) {
    const Params key{trimmed(schema), trimmed(connectionRow.set), trimmed(connectionRow.owner),
                     trimmed(connectionRow.member)};
    if (!exists(connection,
                "SELECT 1 FROM Connection_Details WHERE schemaname = ? AND \"set\" = ? AND Recordname = ? "
                "AND next_step = ? LIMIT 1",
                key))
        connection.execute(
            "INSERT INTO Connection_Details (schemaname, \"set\", Recordname, next_step, connection) "
            "VALUES (?, ?, ?, ?, ?)",
            {key[0], key[1], key[2], key[3], trimmed(connectionRow.connectionText)});
    const std::string member = trimBlanks(connectionRow.member);
    if (!member.empty()) appendMember(NextStepAccumulator, member);
}

void WriteIndexDetails(const db::Connection& connection, std::string_view schema, std::string_view record,
                       const IndexMembership& membership) {
    if (membership.keys.empty()) return;
    const std::vector<std::string> columns = indexDetailsColumns();
    const db::Result found = connection.query(
        "SELECT rowid, " + joined(columns, "") +
            " FROM Index_Details WHERE schemaname = ? AND Recordname = ? AND next_step = ? ORDER BY rowid LIMIT 1",
        {trimmed(schema), trimmed(membership.indexSet), trimmed(record)});

    // A row found again keeps the keys it holds and gains the new key lines.
    db::Value information = found.empty() ? db::Value() : found.front()["Information"];
    Params values{trimmed(schema), trimmed(membership.indexSet), trimmed(record), text(""), nullptr};
    const std::size_t counted = std::min(membership.keys.size(), kSortKeys);
    for (std::size_t n = 1; n <= kSortKeys; ++n) {
        const std::string keyColumn = "sortkey" + std::to_string(n);
        const std::string orderColumn = "sortorder" + std::to_string(n);
        db::Value key = found.empty() ? db::Value() : found.front()[keyColumn];
        db::Value order = found.empty() ? db::Value() : found.front()[orderColumn];
        if (n <= counted && !trimBlanks(membership.keys[n - 1].key).empty()) {
            const IndexKey& k = membership.keys[n - 1];
            information = information.value_or("") + k.key + "  " + k.order + "\r\n";
            if (!key) {
                key = trimBlanks(k.key);
                order = trimBlanks(k.order);
            }
        }
        values.push_back(valueOrNull(key));
        values.push_back(valueOrNull(order));
    }
    values[4] = valueOrNull(information);
    values.push_back(trimmed(membership.sortOption));

    if (found.empty()) {
        std::string placeholders = "?";
        for (std::size_t i = 1; i < values.size(); ++i) placeholders += ", ?";
        connection.execute("INSERT INTO Index_Details (" + joined(columns, "") + ") VALUES (" + placeholders + ")",
                           values);
        return;
    }
    values.push_back(text(*found.front().at(0)));
    connection.execute("UPDATE Index_Details SET " + joined(columns, " = ?") + " WHERE rowid = ?", values);
}

void storeMembersAndIndexSets(const db::Connection& connection, std::int64_t rowid, const std::string& members,
                              const std::array<std::string, kIndexSlots>& indexSets) {
    Params values(indexSets.begin(), indexSets.end());
    values.insert(values.begin(), members);
    values.emplace_back(rowid);
    connection.execute("UPDATE Record_Details SET next_step = ?, Index1 = ?, Index2 = ?, Index3 = ?, Index4 = ?, "
                       "Index5 = ?, Index6 = ?, Index7 = ?, Index8 = ? WHERE rowid = ?",
                       values);
}

}  // namespace qm::extract
