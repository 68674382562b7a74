#include "sql/DsnSession.h"

#include "sql/OdbcError.h"

namespace qm::sql {

void DsnSession::OpenDsnConnection(const std::string& dataSource, int timeoutSeconds) {
    connection_.reset();
    connection_ = OdbcConnection::connect(dataSource, "", "", timeoutSeconds);
}

void DsnSession::CloseDsnConnection() noexcept { connection_.reset(); }

db::Result DsnSession::ExecuteSql(const std::string& statement) { return openConnection().execute(statement); }

std::vector<OdbcColumn> DsnSession::DescribeColumns(const std::string& statement) {
    return openConnection().describe(statement);
}

OdbcConnection& DsnSession::openConnection() {
    if (!connection_) throw OdbcError(kErrNotConnected, "The connection to the data source is not open.");
    return *connection_;
}

}  // namespace qm::sql
