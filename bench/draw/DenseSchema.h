#pragma once
// A schema made up for the drawing benchmark, shaped like a dense real
// dictionary: about 3.4 sets a record, owners of up to 25 members, records
// owned by several others (some of them further down the flow), several sets
// between one pair, set labels of four lines (set name; pointer positions;
// membership; order) and every tenth record with 2 to 9 indexes.

#include "GeneratedSchema.h"

#include <cstddef>
#include <string>

namespace qm::db { class Connection; }

namespace qm::bench {

// Writes the schema's rows into Parents, Record_Details, Connection_Details
// and Index_Details; the same rows for the same name and size every time.
GeneratedSchemaShape writeDenseSchema(const db::Connection& db, const std::string& schema, std::size_t records);

}  // namespace qm::bench
