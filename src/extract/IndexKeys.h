#pragma once
// The index sets a record is a member of, with each set's sort keys and the
// record's sort option, read from the report.

#include "extract/SchemaReport.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm::extract {

inline constexpr std::size_t kIndexSlots = 8;
inline constexpr std::size_t kSortKeys = 16;

// One key of an index set, both as cut from the report.
struct IndexKey {
    std::string key;    // columns 4-33 of the line before the set-control line
    std::string order;  // " ASC " or " DSC " from the set-control line, or ""
};

struct IndexMembership {
    std::string indexSet;
    std::vector<IndexKey> keys;  // every key counted, also beyond the sixteenth
    std::string sortOption;      // trimmed
};

struct IndexMemberships {
    std::array<std::string, kIndexSlots> IndexSetSlots;  // the first eight index sets
    std::vector<IndexMembership> sets;                   // every index set once, in report order
};

// The keys of each index set, read once per report however many records
// are members of the set.
class IndexSetKeys {
public:
    explicit IndexSetKeys(const SchemaReport& report);
    const std::vector<IndexKey>& keysOf(const std::string& indexSet);
    // Where the record's first column-1 name line stands among those lines.
    std::optional<std::size_t> firstNameLine(const std::string& record) const;

private:
    const SchemaReport& report_;
    std::unordered_map<std::string, std::vector<IndexKey>> keys_;
    std::unordered_map<std::string, std::size_t> firstNameLines_;
};

// The index sets named by the index-membership lines of the record's first
// block (its column-1 name line up to the next record's), each once.
IndexMemberships CollectIndexMemberships(const SchemaReport& report, IndexSetKeys& keys, std::string_view record);

// The keys of indexSet and the record's sort option: the member line naming
// the record inside the set's own block, the last one when there are several.
IndexMembership ReadIndexSortKeys(const SchemaReport& report, IndexSetKeys& keys, const std::string& indexSet,
                                  std::string_view record);

}  // namespace qm::extract
