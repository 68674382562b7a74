#pragma once
// The two pick lists of the record list window: the schemas that have
// records, and the records of one schema, both trimmed and sorted by name.

#include <string>
#include <vector>

namespace qm::db {
class Connection;
}

namespace qm::browse {

std::vector<std::string> schemaNames(const db::Connection& db);
std::vector<std::string> recordNames(const db::Connection& db, const std::string& schema);

}  // namespace qm::browse
