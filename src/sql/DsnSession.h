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
    // Readies the session for a command on the chosen data source: a
    // connection to another one is closed, then a closed session is opened.
    void useDataSource(const std::string& chosen);
    // Closes the connection when it was opened on another data source, so
    // that the next command opens the chosen one.
    void closeIfOther(const std::string& chosen) noexcept;
    // Closes the connection; closing a closed one does nothing.
    void CloseDsnConnection() noexcept;
    // Sends a statement and returns its rows; throws OdbcError when refused
    // or when no connection is open.
    db::Result ExecuteSql(const std::string& statement);
    // The result columns of a statement, without running it.
    std::vector<OdbcColumn> DescribeColumns(const std::string& statement);

    bool DsnConnected() const { return connection_.has_value(); }
    // The data source the open connection was made to ("" while closed).
    const std::string& CurrentDsn() const { return currentDsn_; }

    bool connected() const override { return DsnConnected(); }
    void open(const std::string& dataSource) override { OpenDsnConnection(dataSource, kDsnTimeoutSeconds); }
    void send(const std::string& statement) override { ExecuteSql(statement); }

private:
    OdbcConnection& openConnection();

    std::optional<OdbcConnection> connection_;
    std::string currentDsn_;
};

}  // namespace qm::sql
