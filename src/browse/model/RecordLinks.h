#pragma once
// One record as the record list window shows it: the record box (its
// attributes) with its owners above it and its members below it.

#include <optional>
#include <string>
#include <vector>

namespace qm::db {
class Connection;
}

namespace qm::browse {

// The eight texts of the record box; a Null column shows a single blank.
struct RecordBox {
    std::string recordName;  // upper-cased
    std::string tableId;
    std::string recType;
    std::string recLen;
    std::string recMode;
    std::string recKey;
    std::string dn;
    std::string areaName;
};

struct RecordLinks {
    // Each name once, sorted by name.
    std::vector<std::string> owners;
    std::vector<std::string> members;
    // None when the record has no Record_Details row.
    std::optional<RecordBox> box;
};

// The name is trimmed and upper-cased; schema scopes every lookup (empty:
// every schema).
RecordLinks recordLinks(const db::Connection& db, const std::string& schema, const std::string& name);

}  // namespace qm::browse
