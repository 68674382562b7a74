#pragma once
// A schema made up for the drawing benchmark and tests, shaped like real
// ones: a few entry records, owners with twenty and more members, records
// that are members of several owners, several sets between the same two
// records, and an index on about every tenth record.

#include <cstddef>
#include <string>

namespace qm::db { class Connection; }

namespace qm::bench {

struct GeneratedSchemaShape {
    std::size_t records = 0, sets = 0, indexes = 0, entries = 0;
};

// Writes the schema's rows into Parents, Record_Details, Connection_Details
// and Index_Details; the same rows for the same name and size every time.
GeneratedSchemaShape writeGeneratedSchema(const db::Connection& db, const std::string& schema, std::size_t records);

}  // namespace qm::bench
