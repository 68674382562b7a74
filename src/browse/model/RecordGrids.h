#pragma once
// The detail and layout grids of one record: its attributes, the sort keys
// of its index entry and its index sets, and its elements. The isolation
// window and the record list window fill them in their own two styles.

#include "browse/model/TextGrid.h"

#include <string>

namespace qm::db {
class Connection;
}

namespace qm::browse {

enum class RecordGridStyle {
    Isolation,  // "RECORD ITEM|RECORD VALUE"; a failing query leaves its block empty
    List,       // "ITEM|VALUE"; a failing query throws, the grids keep what was written
};

struct RecordGridFill {
    // The record had a Record_Details row: the detail grid is to be sized
    // and the status line names it.
    bool found = false;
    std::string recordName;
};

// schema scopes every lookup to one schema; an empty schema looks the
// name up in every schema.
RecordGridFill fillRecordGrids(const db::Connection& db, RecordGridStyle style, const std::string& schema,
                               const std::string& name, TextGrid& details, TextGrid& layout);

}  // namespace qm::browse
