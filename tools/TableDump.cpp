/*
 * Writes six schema tables as text for golden files: columnsOf builds each table's fixed column
 * list, dumpSchemaTables queries each table in rowid order, and escaped keeps each value on its
 * row's single tab-separated line. The tables come out in the order of the array, each headed by a
 * "# name" line.
 */
#include "TableDump.h"

#include <array>

namespace qm::tools {

namespace {

// Joins names with ", " in a fixed order: head, Index1 to IndexN, sortkeyK with sortorderK for
// each K, then tail. Example: head {a}, indexes 2, sortKeys 1 and tail {b} give "a, Index1,
// Index2, sortkey1, sortorder1, b".
std::string columnsOf(std::initializer_list<const char*> head, int indexes, int sortKeys,
                      std::initializer_list<const char*> tail) {
    std::string list;
    auto add = [&list](const std::string& name) { list += (list.empty() ? "" : ", ") + name; };
    for (const char* c : head) add(c);
    for (int i = 1; i <= indexes; ++i) add("Index" + std::to_string(i));
    for (int i = 1; i <= sortKeys; ++i) {
        add("sortkey" + std::to_string(i));
        add("sortorder" + std::to_string(i));
    }
    for (const char* c : tail) add(c);
    return list;
}

std::string escaped(const db::Value& value) {
    // Null becomes \N; backslashes are doubled below, so a stored text "\N" comes out as "\\N" and
    // never reads as Null.
    if (!value) return "\\N";
    std::string out;
    for (char c : *value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string dumpSchemaTables(const db::Connection& connection) {
    struct Table {
        const char* name;
        std::string columns;
    };
    // Connection_Details quotes set because it is an SQL keyword; Index_Details lists sixteen
    // sortkey and sortorder pairs.
    const std::array<Table, 6> tables = {{
        {"schema_details", columnsOf({"schemaname", "schemarelease", "schemaversion", "schemadate"}, 0, 0, {})},
        {"Parents", columnsOf({"schemaname", "Recordname"}, 0, 0, {})},
        {"Record_Details",
         columnsOf({"schemaname", "Recordname", "Recmode", "recordtype", "dn", "areaname", "tableid", "reckey",
                    "recdup", "rectype", "reclen", "color", "Information", "next_step"},
                   8, 0, {"Hyperlink", "Hyperlinkname", "comments", "duration"})},
        {"Record_layout", columnsOf({"schemaname", "Recordname", "Fieldlevel", "fieldname", "fieldusage",
                                     "fieldpicture", "fieldstart", "fieldend"},
                                    0, 0, {})},
        {"Connection_Details", columnsOf({"schemaname", "Recordname", "next_step", "connection", "\"set\""}, 0, 0, {})},
        {"Index_Details",
         columnsOf({"schemaname", "Recordname", "next_step", "sortcalckey", "Information"}, 0, 16, {"sortoption"})},
    }};

    std::string out;
    for (const Table& table : tables) {
        out += "# ";
        out += table.name;
        out += '\n';
        const db::Result rows =
            connection.query("SELECT " + table.columns + " FROM " + table.name + " ORDER BY rowid");
        for (const db::Row& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                // A tab goes only between values, so a row never ends in a tab.
                if (i) out += '\t';
                out += escaped(row.at(i));
            }
            out += '\n';
        }
    }
    return out;
}

}  // namespace qm::tools
