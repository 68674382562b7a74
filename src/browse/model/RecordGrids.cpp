/*
 * Fills a record's detail grid (attributes, sort keys, index set names) and layout grid (one row
 * per Record_layout element) from the database. Each block runs through step: the isolation style
 * swallows std::exception so later blocks still fill, while the list style lets it propagate. The
 * sort and index blocks run only when the record row was found. The layout always runs and is then
 * padded with blank rows. Writes start at row 1.
 */
#include "browse/model/RecordGrids.h"

#include "core/Database.h"
#include "core/TextUtil.h"

#include <array>
#include <functional>

namespace qm::browse {

namespace {

// The sortkey1..sortkey16 and sortorder1..sortorder16 columns of Index_Details.
constexpr int kSortKeys = 16;
// The index1..index4 columns of Record_Details.
constexpr int kIndexNames = 4;
// The layout grid gets blank rows up to this row.
constexpr std::int32_t kLayoutBlankRowsTo = 30;

struct Item {
    const char* isolationLabel;
    const char* listLabel;  // nullptr: not shown in the list style
    const char* column;
};
// Attributes in detail-grid order. RECORD NAME has no list label, so the list style writes 5
// attribute rows and the isolation style 6.
const Item kItems[] = {{"RECORD NAME", nullptr, "Recordname"}, {"TABLE ID", "ID", "tableid"},
                       {"RECORD MODE", "MODE", "recmode"},     {"RECORD KEY", "KEY", "reckey"},
                       {"RECORD TYPE", "TYPE", "rectype"},     {"RECORD LENGTH", "LEN", "reclen"}};

// The schema condition, when there is a schema, and its parameters.
db::Result scopedQuery(const db::Connection& db, const std::string& sql, const std::string& value,
                       const std::string& schema) {
    if (schema.empty()) return db.query(sql + " ORDER BY rowid", {value});
    return db.query(sql + " AND schemaname = ? ORDER BY rowid", {value, schema});
}

// Runs a step; in the isolation style a failure leaves the step's block as
// far as it got and the fill goes on.
void step(RecordGridStyle style, const std::function<void()>& body) {
    if (style == RecordGridStyle::List) {
        body();
        return;
    }
    // Only std::exception is swallowed; any other exception still reaches the caller.
    try {
        body();
    } catch (const std::exception&) {
    }
}

void fillLayout(const db::Connection& db, const std::string& schema, const std::string& name, TextGrid& layout,
                std::int32_t& row) {
    const db::Result rows = scopedQuery(db, "SELECT * FROM Record_layout WHERE Recordname = ?", name, schema);
    for (const db::Row& element : rows) {
        const auto blankAnd = [&](const char* column) { return " " + element.textOr(column, ""); };
        layout.setText(row, 0, blankAnd("Fieldlevel"));
        layout.setText(row, 1, blankAnd("fieldname"));
        layout.setText(row, 2, blankAnd("fieldpicture"));
        const db::Value& usage = element["fieldusage"];
        const std::string text = usage.value_or("");
        // USAGE shows the first 12 characters of fieldusage, trimmed.
        layout.setText(row, 3, " " + trimBlanks(std::string_view(text).substr(0, 12)));
        // The occurrence count is whatever follows the 6-letter word, trimmed: "DISPLAY OCCURS 10"
        // gives " 10".
        if (const std::size_t at = text.find("OCCURS"); at != std::string::npos) {
            layout.setText(row, 4, " YES");
            layout.setText(row, 5, " " + trimBlanks(std::string_view(text).substr(at + 6)));
        }
        layout.addRow();
        ++row;
    }
}

}  // namespace

RecordGridFill fillRecordGrids(const db::Connection& db, RecordGridStyle style, const std::string& schema,
                               const std::string& name, TextGrid& details, TextGrid& layout) {
    const bool isolation = style == RecordGridStyle::Isolation;
    details.clear();
    layout.clear();
    details.setFormat(isolation ? "RECORD ITEM|RECORD VALUE" : "ITEM|VALUE");
    layout.setFormat("LVL|NAME|PICTURE|USAGE|OCCURS|OCCUR COUNT");
    // Both grids start at two rows and grow by addRow as rows are written.
    details.setRows(2);
    layout.setRows(2);

    RecordGridFill fill;
    std::array<std::string, kIndexNames> indexNames;
    step(style, [&] {
        const db::Result records = scopedQuery(
            db, "SELECT * FROM Record_Details WHERE recordtype = 'Record' AND Recordname = ?", name, schema);
        if (records.empty()) return;
        const db::Row& record = records.front();
        // found is set only once a row exists, so a failed or empty lookup skips the sort and
        // index blocks.
        fill.found = true;
        fill.recordName = record.textOr("Recordname", "");
        std::int32_t r = 1;
        for (const Item& item : kItems) {
            const char* label = isolation ? item.isolationLabel : item.listLabel;
            if (!label) continue;
            details.setText(r, 0, label);
            details.setText(r, 1, " " + record.textOr(item.column, " "));
            details.addRow();
            ++r;
        }
        // These names are kept for the index block below; a Null name becomes " ", which the
        // trimmed check there skips.
        for (int n = 0; n < kIndexNames; ++n)
            indexNames[static_cast<std::size_t>(n)] = record.textOr("index" + std::to_string(n + 1), " ");
    });
    if (fill.found) {
        std::string calcKey;
        std::array<std::string, kSortKeys> keys, orders;
        step(style, [&] {
            // The index entry is found by the record's trimmed name in next_step; without one,
            // calcKey and every key stay empty.
            const db::Result entries = scopedQuery(db, "SELECT * FROM Index_Details WHERE next_step = ?",
                                                   trimBlanks(fill.recordName), schema);
            if (entries.empty()) return;
            const db::Row& entry = entries.front();
            calcKey = entry.textOr("sortcalckey", " ");
            for (int n = 0; n < kSortKeys; ++n) {
                keys[static_cast<std::size_t>(n)] = entry.textOr("sortkey" + std::to_string(n + 1), " ");
                orders[static_cast<std::size_t>(n)] = entry.textOr("sortorder" + std::to_string(n + 1), " ");
            }
        });
        // The sort block starts right after the attribute rows: row 7 after 6 attributes in
        // isolation, row 6 after 5 in the list style.
        const std::int32_t sortRow = isolation ? 7 : 6;
        std::int32_t counter = sortRow;
        details.addRow();
        // Only the list style replaces an empty calc key with SORT; in isolation an entry with a
        // Null key gives " ", and no entry gives "".
        if (!isolation && calcKey.empty()) calcKey = "SORT";
        details.setText(sortRow, 0, calcKey);
        for (int n = 0; n < kSortKeys; ++n) {
            const std::string& key = keys[static_cast<std::size_t>(n)];
            if (trimBlanks(key).empty()) continue;
            // A key after a gap lies below the grid's rows and is dropped.
            details.setText(sortRow + n, 1, " " + key + " " + orders[static_cast<std::size_t>(n)]);
            // counter takes the row count before the addRow, so the index label goes below all
            // rows grown so far; with no keys it stays on sortRow and overwrites the calc key
            // cell.
            counter = details.rows();
            details.addRow();
        }
        details.setText(counter, 0, isolation ? "INDEX(S)" : "IDX");
        for (const std::string& index : indexNames) {
            if (trimBlanks(index).empty()) continue;
            details.setText(counter, 1, " " + index);
            details.addRow();
            ++counter;
        }
        details.addRow();
    }

    std::int32_t row = 1;
    step(style, [&] { fillLayout(db, schema, name, layout, row); });
    // Pads only when the elements stopped before row 30: e.g. 3 elements leave row at 4, and rows
    // 4 through 30 are blanked.
    for (std::int32_t k = row; k <= kLayoutBlankRowsTo && row < kLayoutBlankRowsTo; ++k) {
        for (std::int32_t c = 0; c < layout.cols(); ++c) layout.setText(k, c, " ");
        layout.addRow();
    }
    return fill;
}

}  // namespace qm::browse
