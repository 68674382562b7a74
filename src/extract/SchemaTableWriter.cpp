/*
 * Prepares one statement for each schema-table write and runs them as the extraction adds rows.
 * The parent, first-record and connection adds run only when their find statement returns nothing,
 * so a repeated call leaves one row; record and index rows are instead updated in place by rowid
 * when found. The Index_Details statements are built from one column list, so their column order,
 * each write's value order and the result positions read back all follow indexColumns().
 */
#include "extract/SchemaTableWriter.h"

#include "core/TextUtil.h"
#include "core/NextStepList.h"

#include <algorithm>

namespace qm::extract {

namespace {

using db::Param;
using db::Params;

// The five tables holding per-record rows; schema_details is handled apart, and both wipes delete
// from these in this order.
constexpr std::array<const char*, 5> kRecordTables = {"Parents", "Connection_Details", "Record_layout",
                                                      "Index_Details", "Record_Details"};

Param text(std::string_view value) { return std::string(value); }
Param trimmed(std::string_view value) { return trimBlanks(value); }
// An empty value binds as SQL NULL rather than as empty text.
Param valueOrNull(const db::Value& value) { return value ? Param(*value) : Param(nullptr); }

// The Index_Details columns a write sets, in the order of its values.
std::vector<std::string> indexDetailsColumns() {
    // Five fixed columns, then a sortkeyN and sortorderN pair for each of kSortKeys keys, then
    // sortoption: sortkeyN sits at list index 2n+3, so in findIndexRow_'s result, where rowid
    // comes first, it is column 2n+4 and its order 2n+5.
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
    // The separator goes before every name but the first: {"a", "b"} with " = ?" gives "a = ?, b =
    // ?".
    for (const std::string& name : names) list.append(list.empty() ? "" : ", ").append(name).append(suffix);
    return list;
}

std::string placeholders(std::size_t count) {
    std::string list = "?";
    for (std::size_t i = 1; i < count; ++i) list += ", ?";
    return list;
}

const std::vector<std::string>& indexColumns() {
    static const std::vector<std::string> columns = indexDetailsColumns();
    return columns;
}

}  // namespace

void wipeAllSchemas(const db::Connection& connection) {
    connection.execute("DELETE FROM schema_details");
    for (const char* table : kRecordTables) connection.execute(std::string("DELETE FROM ") + table);
}

void replaceSchema(const db::Connection& connection, const ReportHeader& header) {
    const Params schema{trimmed(header.schemaName)};
    // The old header row is deleted before the new one is inserted so the schema keeps a single
    // schema_details row; its record-table rows are then cleared.
    connection.execute("DELETE FROM schema_details WHERE schemaname = ?", schema);
    connection.execute(
        "INSERT INTO schema_details (schemaname, schemarelease, schemaversion, schemadate) VALUES (?, ?, ?, ?)",
        {trimmed(header.schemaName), trimmed(header.release), trimmed(header.version), trimmed(header.date)});
    for (const char* table : kRecordTables)
        connection.execute(std::string("DELETE FROM ") + table + " WHERE schemaname = ?", schema);
}

// In the Index_Details statements the Recordname column takes the index set and next_step the
// member record, as WriteIndexDetails binds them; findConnection_ likewise matches the owner in
// Recordname and the member in next_step.
SchemaTableWriter::SchemaTableWriter(const db::Connection& c)
    : findParent_(c, "SELECT 1 FROM Parents WHERE schemaname = ? AND Recordname = ? LIMIT 1"),
      addParent_(c, "INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)"),
      findFirstRecordRow_(c, "SELECT 1 FROM Record_Details WHERE schemaname = ? AND Recordname = ? LIMIT 1"),
      addFirstRecordRow_(c, "INSERT INTO Record_Details (schemaname, Recordname, Recmode, recordtype, dn) "
                            "VALUES (?, ?, ?, 'Record', ?)"),
      recordRows_(c, "SELECT rowid, schemaname, Recordname, dn FROM Record_Details WHERE schemaname = ? "
                     "ORDER BY rowid"),
      addLayoutRow_(c, "INSERT INTO Record_layout (schemaname, Recordname, Fieldlevel, fieldname, fieldusage, "
                       "fieldpicture, fieldstart, fieldend) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
      findRecordRow_(c, "SELECT rowid FROM Record_Details WHERE schemaname = ? AND recordtype = 'Record' "
                        "AND Recordname = ? ORDER BY rowid LIMIT 1"),
      addRecordRow_(c, "INSERT INTO Record_Details (schemaname, Recordname, areaname, tableid, reckey, rectype, "
                       "reclen, dn, Information, recdup, color, recordtype) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', 'Record')"),
      updateRecordRow_(c, "UPDATE Record_Details SET schemaname = ?, Recordname = ?, areaname = ?, tableid = ?, "
                          "reckey = ?, rectype = ?, reclen = ?, dn = ?, Information = ?, recdup = '', color = '', "
                          "recordtype = 'Record' WHERE rowid = ?"),
      findConnection_(c, "SELECT 1 FROM Connection_Details WHERE schemaname = ? AND \"set\" = ? AND Recordname = ? "
                         "AND next_step = ? LIMIT 1"),
      addConnection_(c, "INSERT INTO Connection_Details (schemaname, \"set\", Recordname, next_step, connection) "
                        "VALUES (?, ?, ?, ?, ?)"),
      findIndexRow_(c, "SELECT rowid, " + joined(indexColumns(), "") +
                           " FROM Index_Details WHERE schemaname = ? AND Recordname = ? AND next_step = ? "
                           "ORDER BY rowid LIMIT 1"),
      addIndexRow_(c, "INSERT INTO Index_Details (" + joined(indexColumns(), "") + ") VALUES (" +
                          placeholders(indexColumns().size()) + ")"),
      updateIndexRow_(c, "UPDATE Index_Details SET " + joined(indexColumns(), " = ?") + " WHERE rowid = ?"),
      storeMembers_(c, "UPDATE Record_Details SET next_step = ?, Index1 = ?, Index2 = ?, Index3 = ?, Index4 = ?, "
                       "Index5 = ?, Index6 = ?, Index7 = ?, Index8 = ? WHERE rowid = ?") {}

void SchemaTableWriter::AddParentRecord(std::string_view schema, std::string_view record) {
    if (trimBlanks(record).empty()) return;
    const Params key{trimmed(schema), trimmed(record)};
    if (!findParent_.query(key).empty()) return;
    addParent_.execute(key);
}

void SchemaTableWriter::AddRecordDetailsRow(std::string_view schema, std::string_view record, std::string_view mode,
                                            std::string_view dn) {
    if (trimBlanks(record).empty()) return;
    if (!findFirstRecordRow_.query({trimmed(schema), trimmed(record)}).empty()) return;
    // The mode is bound trimmed but dn as given; recordtype is fixed to 'Record' by the statement
    // itself.
    addFirstRecordRow_.execute({trimmed(schema), trimmed(record), trimmed(mode), text(dn)});
}

std::vector<RecordRow> SchemaTableWriter::recordRows(std::string_view schema) {
    std::vector<RecordRow> rows;
    // Column 0 is the rowid, parsed with stoll; a Null name or dn reads as "".
    for (const db::Row& row : recordRows_.query({trimmed(schema)}))
        rows.push_back(RecordRow{std::stoll(*row.at(0)), row.textOr("schemaname", ""), row.textOr("Recordname", ""),
                                 row.textOr("dn", "")});
    return rows;
}

void SchemaTableWriter::writeRecordBlock(std::string_view schema, std::string_view record, std::string_view dn,
                                         const RecordBlock& block) {
    // The element rows are most of a run's writes: their values are bound
    // where they lie.
    std::array<std::string_view, 8> layout{trimBlanksView(schema), trimBlanksView(record)};
    // Slots 0 and 1 keep the trimmed schema and record; each element overwrites slots 2-7 in the
    // statement's column order and adds one row, with no duplicate check.
    for (const ElementLine& e : block.elements) {
        layout[2] = e.level;
        layout[3] = e.name;
        layout[4] = e.usage;
        layout[5] = e.picture;
        layout[6] = e.start;
        layout[7] = e.end;
        addLayoutRow_.executeTexts(layout);
    }
    // Element rows are written even for a halted block; only its Record_Details row is skipped.
    if (block.halted) return;

    Params values{trimmed(schema),          trimmed(record),         text(block.area),
                  text(block.recordId),     text(block.locationKey), text(block.recordLengthValue),
                  text(block.blockLength),  text(dn),                text(recordInformation(record, block, dn))};
    // The record's first 'Record' row by rowid is updated in place; with none, the nine values are
    // inserted.
    const db::Result found = findRecordRow_.query({trimmed(schema), trimmed(record)});
    if (found.empty()) {
        addRecordRow_.execute(values);
        return;
    }
    // The update takes the same nine values plus the found rowid for its WHERE.
    values.push_back(text(*found.front().at(0)));
    updateRecordRow_.execute(values);
}

void SchemaTableWriter::WriteConnectionDetails(std::string_view schema, const Connection& connectionRow,
                                               std::string& NextStepAccumulator) {
    Params key{trimmed(schema), trimmed(connectionRow.set), trimmed(connectionRow.owner),
               trimmed(connectionRow.member)};
    // The connection text is not part of the key, so when a row with the same set, owner and
    // member exists, a different text is not stored.
    if (findConnection_.query(key).empty()) {
        key.push_back(trimmed(connectionRow.connectionText));
        addConnection_.execute(key);
    }
    // The member goes to the accumulator whether or not the row was new; a blank member is left
    // out.
    const std::string member = trimBlanks(connectionRow.member);
    if (!member.empty()) appendMember(NextStepAccumulator, member);
}

void SchemaTableWriter::WriteIndexDetails(std::string_view schema, std::string_view record,
                                          const IndexMembership& membership) {
    if (membership.keys.empty()) return;
    const db::Result found =
        findIndexRow_.query({trimmed(schema), trimmed(membership.indexSet), trimmed(record)});

    // A row found again keeps the keys it holds and gains the new key lines.
    db::Value information = found.empty() ? db::Value() : found.front()["Information"];
    // Index 3 binds sortcalckey as empty text; index 4 holds Information's place until the key
    // loop has built it.
    Params values{trimmed(schema), trimmed(membership.indexSet), trimmed(record), text(""), nullptr};
    // Keys beyond kSortKeys are dropped: they fill no slot and add no Information line.
    const std::size_t counted = std::min(membership.keys.size(), kSortKeys);
    for (std::size_t n = 1; n <= kSortKeys; ++n) {
        // The found row's columns follow its rowid in the order of indexColumns().
        db::Value key = found.empty() ? db::Value() : found.front().at(2 * n + 4);
        db::Value order = found.empty() ? db::Value() : found.front().at(2 * n + 5);
        // A blank key leaves its slot as found. A nonblank one adds its untrimmed key and order to
        // Information, and fills the slot, trimmed, only when the found row has no key there. For
        // a new row with one key "K1" and order "ASC": Information "K1  ASC\r\n", sortkey1 "K1",
        // sortorder1 "ASC", every other slot Null.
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
    // Information stays Null when no row was found and no key was nonblank.
    values[4] = valueOrNull(information);
    // The values now match indexColumns() one for one, as the add needs; the update appends the
    // rowid for its WHERE.
    values.push_back(trimmed(membership.sortOption));

    if (found.empty()) {
        addIndexRow_.execute(values);
        return;
    }
    values.push_back(text(*found.front().at(0)));
    updateIndexRow_.execute(values);
}

void SchemaTableWriter::storeMembersAndIndexSets(std::int64_t rowid, const std::string& members,
                                                 const std::array<std::string, kIndexSlots>& indexSets) {
    // The bound order is members, then each slot in order, then the rowid, matching next_step, the
    // Index columns and the WHERE.
    Params values(indexSets.begin(), indexSets.end());
    values.insert(values.begin(), members);
    values.emplace_back(rowid);
    storeMembers_.execute(values);
}

}  // namespace qm::extract
