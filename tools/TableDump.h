#pragma once
// A plain-text dump of the six schema tables, one line per row, for golden
// files: "# table", then the columns of each row joined by TAB, Null as \N,
// and backslash, TAB, CR and LF inside a value as \\, \t, \r and \n.

#include "core/Database.h"

#include <string>

namespace qm::tools {

std::string dumpSchemaTables(const db::Connection& connection);

}  // namespace qm::tools
