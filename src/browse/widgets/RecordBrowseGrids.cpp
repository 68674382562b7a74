/*
 * Fills the schema and record lists from the connection, and the detail and layout grids from one
 * record, through TextGrid buffers that each GridTable shows. Row 0 of a buffer is the header, so
 * buffer row r is view row r - 1. Each name goes into the last row before a new empty row is
 * added, which leaves a blank trailing row that the click handlers ignore. The window's hooks
 * supply showing a record, the busy scope and the reporting of failures.
 */
#include "browse/widgets/RecordBrowseGrids.h"

#include "browse/model/ColumnSizing.h"
#include "browse/model/RecordGrids.h"
#include "browse/model/RecordLists.h"
#include "browse/widgets/GridTable.h"

#include "core/TextUtil.h"

#include <cstdint>

namespace qm::browse {

RecordBrowseGrids::RecordBrowseGrids(const db::Connection& db, Grids grids, Hooks hooks)
    : db_(db), grids_(grids), hooks_(std::move(hooks)) {}

void RecordBrowseGrids::LoadSchemaList() {
    schemas_.clear();
    schemas_.setFormat("DICTIONARY");
    std::int32_t row = 1;
    // The grid is shown again after each name, and the first schema's records are listed before
    // the remaining schemas are read.
    for (const std::string& schema : schemaNames(db_)) {
        schemas_.setText(row, 0, schema);
        grids_.schemas.showGrid(schemas_);
        if (row == 1) LoadRecordsList(schema);
        schemas_.addRow();
        ++row;
    }
    grids_.schemas.showGrid(schemas_);
    grids_.schemas.setCurrentCell(0, 0);  // the schema listed
    grids_.schemas.sizeColumns(schemas_, kListSizing);
}

void RecordBrowseGrids::LoadRecordsList(const std::string& schema) {
    records_.clear();
    // A header plus one empty row: after three records the buffer has five rows, the last one
    // blank.
    records_.setRows(2);
    records_.setFormat("RECORD");
    grids_.records.showGrid(records_);
    grids_.records.setCurrentCell(0, 0);
    // Set before anything is shown, since showRecordGrids queries the listed schema.
    listedSchema_ = schema;
    if (hooks_.schemaListed) hooks_.schemaListed(schema);
    std::int32_t row = 1;
    for (const std::string& record : recordNames(db_, schema)) {
        records_.setText(row, 0, record);
        if (row == 1) {
            grids_.records.showGrid(records_);
            // The first record is shown before the others are listed; when
            // showing it fails, that is told and the list is still filled.
            hooks_.guarded("LoadRecordsList", [this, &record] { hooks_.showRecord(record); });
        }
        records_.addRow();
        ++row;
    }
    grids_.records.showGrid(records_);
    grids_.records.sizeColumns(records_, kListSizing);
}

void RecordBrowseGrids::FlxGrid0_Click() {
    const std::string schema = grids_.schemas.currentText().toStdString();
    if (schema.empty()) return;
    // Held until the guarded work returns.
    const auto busy = hooks_.busy();
    hooks_.guarded("FlxGrid0_Click", [this, &schema] { LoadRecordsList(schema); });
}

void RecordBrowseGrids::FlxGrid3_Click() {
    const std::string record = grids_.records.currentText().toStdString();
    if (record.empty()) return;
    const auto busy = hooks_.busy();
    hooks_.guarded("FlxGrid3_Click", [this, &record] { hooks_.showRecord(record); });
}

void RecordBrowseGrids::showRecordGrids(const std::string& name) {
    TextGrid details, layout;
    RecordGridFill fill;
    try {
        fill = fillRecordGrids(db_, RecordGridStyle::List, listedSchema_, name, details, layout);
    } catch (...) {
        grids_.details.showGrid(details);
        grids_.layout.showGrid(layout);
        throw;
    }
    grids_.details.showGrid(details);
    if (fill.found) grids_.details.sizeColumns(details, kListDetailsSizing);
    grids_.layout.showGrid(layout);
    grids_.layout.sizeColumns(layout, kLayoutSizing);
}

void RecordBrowseGrids::markListedRecord(const std::string& name) {
    // The record is shown by its name upper-cased and trimmed. Row 0 of the
    // text grid is the grid's header.
    const std::string shown = toUpperAscii(trimBlanks(name));
    // An empty name never matches; a match at buffer row 3 selects view row 2.
    for (std::int32_t row = 1; row < records_.rows(); ++row) {
        if (!shown.empty() && toUpperAscii(trimBlanks(records_.text(row, 0))) == shown) {
            grids_.records.setCurrentCell(row - 1, 0);
            return;
        }
    }
    grids_.records.clearSelection();
    grids_.records.setCurrentCell(-1, -1);
}

}  // namespace qm::browse
