/*
 * Reads the first matching row, by lowest rowid, of Record_Details or schema_details and turns its
 * columns into label texts for the record and schema pop-ups. Record texts are shown as stored,
 * with only the name upper-cased. Schema texts are trimmed and follow a caption.
 */
#include "browse/model/NodePopupTexts.h"

#include "core/Database.h"
#include "core/TextUtil.h"

namespace qm::browse {

std::optional<PopupTexts> recordPopupTexts(const db::Connection& db, const std::string& schema,
                                           const std::string& recordName) {
    // An empty schema drops the schema condition, so the first record of that name in any schema
    // answers.
    const db::Result rows =
        schema.empty()
            ? db.query("SELECT * FROM Record_Details WHERE recordtype = 'Record' AND Recordname = ? "
                       "ORDER BY rowid LIMIT 1",
                       {recordName})
            : db.query("SELECT * FROM Record_Details WHERE schemaname = ? AND recordtype = 'Record' "
                       "AND Recordname = ? ORDER BY rowid LIMIT 1",
                       {schema, recordName});
    // With no row the caller gets nothing rather than a pop-up of blanks.
    if (rows.empty()) return std::nullopt;
    const db::Row& row = rows.front();
    // Shown as stored; a Null shows as one blank.
    const auto cell = [&row](const char* column) { return row.textOr(column, " "); };
    // Pairs follow the pop-up's label order; unlike the other labels, a Null record name shows as
    // "" rather than a blank.
    return PopupTexts{
        {"lblRecordname", toUpperAscii(row.textOr("Recordname", ""))},
        {"lbltableid", cell("tableid")},
        {"lbldn", cell("rectype")},
        {"lblreclen", cell("reclen")},
        {"lblrecmode", cell("Recmode")},
        {"lblreckey", cell("reckey")},
        {"lblDN2", cell("dn")},
        {"lblareaname", cell("areaname")},
    };
}

std::optional<PopupTexts> schemaPopupTexts(const db::Connection& db, const std::string& schema) {
    const db::Result rows =
        db.query("SELECT * FROM schema_details WHERE schemaname = ? ORDER BY rowid LIMIT 1", {schema});
    if (rows.empty()) return std::nullopt;
    const db::Row& row = rows.front();
    // A Null column leaves just the caption, e.g. "Release: ".
    const auto line = [&row](const char* prefix, const char* column) {
        return prefix + trimBlanks(row.textOr(column, ""));
    };
    return PopupTexts{
        {"lblRecordname", line("Schema Name: ", "schemaname")},
        {"lblSchemaRelease", line("Release: ", "schemarelease")},
        {"lblschemaVersion", line("Schema Version: ", "schemaversion")},
        {"lblschemadate", line("Schema date: ", "schemadate")},
    };
}

}  // namespace qm::browse
