#pragma once
// The rows every generated schema writes alike: its entry records in
// Parents, and one Record_Details row per record naming the members of the
// sets it owns.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qm::db { class Connection; }

namespace qm::bench {

// What differs between the generated shapes: a record's length and area.
struct RecordLook {
    std::string length, area;
};

// `names` by record number; the first `entries` records are the entry
// records; `sets` are (owner, member) numbers.
void writeRecords(const db::Connection& db, const std::string& schema, const std::vector<std::string>& names,
                  std::size_t entries, const std::vector<std::pair<std::size_t, std::size_t>>& sets,
                  const std::function<RecordLook(std::size_t)>& look);

}  // namespace qm::bench
