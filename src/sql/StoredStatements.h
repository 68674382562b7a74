#pragma once
// The named SQL statements kept in the schema database's table
// tableprocedures, each with the data source, user and password to run it
// with. Names are not unique; every lookup binds the name, so any text
// (apostrophes included) finds only its own rows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::db {
class Connection;
}

namespace qm::sql {

// The four values that go with a name.
struct StatementSettings {
    std::string dsn, username, password, statement;
};

class StoredStatements {
public:
    explicit StoredStatements(const db::Connection& db) : db_(db) {}

    // Every stored name in the order the rows were saved.
    std::vector<std::string> names() const;
    // The first row of the name, a Null value read as a single blank;
    // nothing when the name is not saved.
    std::optional<StatementSettings> first(const std::string& name) const;
    // Saves one more row, also for a name already saved.
    void add(const std::string& name, const StatementSettings& settings) const;
    // Changes the first row of the name; false when there is none.
    bool updateFirst(const std::string& name, const StatementSettings& settings) const;
    // Removes every row of the name; returns how many there were.
    std::int64_t remove(const std::string& name) const;

private:
    const db::Connection& db_;
};

}  // namespace qm::sql
