#pragma once
// One connection to an ODBC data source, reached by its name only. Result
// rows are read into memory; a statement can also be described without
// running it.

#include "core/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm::sql {

// One column of a statement's result as the driver describes it.
struct OdbcColumn {
    std::string name;
    std::int16_t sqlType = 0;  // the driver's SQL type code
    bool isUnsigned = false;
};

// What a statement gave back: the rows of its result set when it has one,
// otherwise the number of rows it changed (-1 when the driver cannot tell).
struct StatementOutcome {
    bool hasResultSet = false;
    db::Result rows;
    std::int64_t affectedRows = -1;
};

class OdbcConnection {
public:
    // Connects with SQLConnect (autocommit on; login and query time-outs in
    // seconds). A name holding ";", "=", "{" or "}" is refused before the
    // driver manager is called. Failures throw OdbcError; no error text
    // carries the user or the password.
    static OdbcConnection connect(const std::string& dataSource, const std::string& user,
                                  const std::string& password, std::int32_t timeoutSeconds);

    OdbcConnection(OdbcConnection&&) noexcept;
    OdbcConnection& operator=(OdbcConnection&&) noexcept;
    ~OdbcConnection();

    // Runs a statement and returns its rows as text (none for statements
    // that return no rows). A refusal throws OdbcError.
    db::Result execute(const std::string& statement) { return run(statement).rows; }
    // The same, telling a result set without rows from no result set.
    StatementOutcome run(const std::string& statement);

    // The result columns of a statement, prepared but not run, so no row is
    // fetched.
    std::vector<OdbcColumn> describe(const std::string& statement);

private:
    struct Handles;
    explicit OdbcConnection(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

// True when the name could not carry connection settings of its own.
bool IsPlainDataSourceName(const std::string& name);

}  // namespace qm::sql
