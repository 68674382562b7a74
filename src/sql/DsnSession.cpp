/*
 * Keeps at most one ODBC connection together with the name of the data source it was opened on.
 * useDataSource compares that name with the chosen one, closes a mismatch and opens when closed;
 * statements and descriptions go through openConnection, which throws kErrNotConnected while
 * nothing is open.
 */
#include "sql/DsnSession.h"

#include "sql/OdbcError.h"

namespace qm::sql {

void DsnSession::OpenDsnConnection(const std::string& dataSource, int timeoutSeconds) {
    CloseDsnConnection();
    // If connect throws, the close above has already emptied both fields, so the session stays
    // closed.
    connection_ = OdbcConnection::connect(dataSource, "", "", timeoutSeconds);
    currentDsn_ = dataSource;
}

void DsnSession::useDataSource(const std::string& chosen) {
    closeIfOther(chosen);
    if (!DsnConnected()) OpenDsnConnection(chosen, kDsnTimeoutSeconds);
}

void DsnSession::closeIfOther(const std::string& chosen) noexcept {
    if (DsnConnected() && currentDsn_ != chosen) CloseDsnConnection();
}

void DsnSession::CloseDsnConnection() noexcept {
    connection_.reset();
    currentDsn_.clear();
}

db::Result DsnSession::ExecuteSql(const std::string& statement) { return openConnection().execute(statement); }

std::vector<OdbcColumn> DsnSession::DescribeColumns(const std::string& statement) {
    return openConnection().describe(statement);
}

OdbcConnection& DsnSession::openConnection() {
    if (!connection_) throw OdbcError(kErrNotConnected, "The connection to the data source is not open.");
    return *connection_;
}

}  // namespace qm::sql
