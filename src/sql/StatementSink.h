#pragma once
// Where the conversion's statements go: the data-source connection, or a
// recorder that keeps them.

#include <string>

namespace qm::sql {

// The time-out in seconds of every data-source connection the SQL side opens.
inline constexpr int kDsnTimeoutSeconds = 600;

class StatementSink {
public:
    virtual ~StatementSink() = default;
    // Whether the connection is taken to be open.
    virtual bool connected() const = 0;
    // Opens the connection to the named data source; failures throw OdbcError.
    virtual void open(const std::string& dataSource) = 0;
    // Sends one statement; a refusal throws OdbcError.
    virtual void send(const std::string& statement) = 0;
};

}  // namespace qm::sql
