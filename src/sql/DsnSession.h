#pragma once
// The one connection to the chosen ODBC data source that the SQL windows and
// the conversion share, with its connected flag. The application owns one
// and hands it to whoever needs it.

#include "sql/OdbcConnection.h"
#include "sql/StatementSink.h"

#include <optional>
#include <string>
#include <vector>

namespace qm::sql {

class DsnSession : public StatementSink {
public:
    // Opens the named data source with an empty user and password and the
    // given time-outs; an open connection is closed first. Failures throw
    // OdbcError and leave the session closed.
    void OpenDsnConnection(const std::string& dataSource, int timeoutSeconds);
    // Closes the connection; closing a closed one does nothing.
    void CloseDsnConnection() noexcept;
    // Sends a statement and returns its rows; throws OdbcError when refused
    // or when no connection is open.
    db::Result ExecuteSql(const std::string& statement);
    // The result columns of a statement, without running it.
    std::vector<OdbcColumn> DescribeColumns(const std::string& statement);

    bool DsnConnected() const { return connection_.has_value(); }

    bool connected() const override { return DsnConnected(); }
    void open(const std::string& dataSource) override { OpenDsnConnection(dataSource, kDsnTimeoutSeconds); }
    void send(const std::string& statement) override { ExecuteSql(statement); }

private:
    OdbcConnection& openConnection();

    std::optional<OdbcConnection> connection_;
};

}  // namespace qm::sql
