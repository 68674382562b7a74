#pragma once
// A bulk load into a table that starts out empty: its indexes are dropped for
// the load and made again from their stored definitions at restore(), inside
// the caller's transaction. Making an index from all rows at once sorts them
// once and packs its pages full; growing it row by row walks the tree for
// every row. A rollback brings the indexes back as they were.

#include "core/Database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::db {

class IndexesSetAside {
public:
    // Sets the table's indexes aside only when the table holds no rows and
    // the load (about loadBytes) fits in the connection's page cache: an index
    // made again over rows already there, or over rows that must be read back
    // from the file and decrypted again, costs more than the load saves. Must
    // run inside a transaction.
    IndexesSetAside(const Connection& connection, std::string_view table, std::uintmax_t loadBytes);
    IndexesSetAside(const IndexesSetAside&) = delete;
    IndexesSetAside& operator=(const IndexesSetAside&) = delete;

    // Makes the indexes again (nothing when none was set aside).
    void restore();

private:
    const Connection& connection_;
    std::vector<std::string> definitions_;
};

}  // namespace qm::db
