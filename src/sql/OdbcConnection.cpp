/*
 * Wraps the ODBC call sequence for one connection. connect allocates an environment declared as
 * ODBC 3 and a connection handle with a login time-out, then connects and turns autocommit on;
 * these handles sit in a Handles block behind a pointer. Each run or describe allocates a fresh
 * statement handle that carries the query time-out. run executes directly and describes the result
 * columns, then either reads the changed-row count or fetches every row, reading each column as
 * text in chunks; describe only prepares. Failed calls go through OdbcHandle::check, which throws
 * OdbcError.
 */
#include "sql/OdbcConnection.h"

#include "sql/OdbcHandle.h"

namespace qm::sql {

// Members are destroyed in reverse order, so the connection handle is freed before the environment
// it was allocated under.
struct OdbcConnection::Handles {
    OdbcHandle environment;
    OdbcHandle connection;
    std::int32_t timeoutSeconds = 0;
    // Set only after SQLConnect succeeds, so the destructor disconnects only a connection that was
    // made; the destructor body runs before the members free their handles.
    bool connected = false;

    ~Handles() {
        if (connected) SQLDisconnect(connection.get());
    }

    // Each call allocates a new statement handle under the connection; a failed allocation throws
    // from the OdbcHandle constructor.
    OdbcHandle statement() const {
        OdbcHandle handle(SQL_HANDLE_STMT, connection.get());
        // Drivers without query time-outs still run the statement.
        SQLSetStmtAttr(handle.get(), SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)), 0);
        return handle;
    }
};

namespace {

// The driver calls take non-const pointers; callers pass SQL_NTS so the driver finds the end at
// the terminating zero.
SQLCHAR* text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

// The name of result column n (from 1), however long.
std::string columnName(const OdbcHandle& statement, SQLUSMALLINT n, OdbcColumn& column) {
    std::vector<SQLCHAR> name(256);
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    for (;;) {
        const SQLRETURN rc = SQLDescribeCol(statement.get(), n, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                            &nameLength, &type, &size, &digits, &nullable);
        statement.check(rc, "SQLDescribeCol");
        // nameLength is the full length without the terminator; when it reaches the buffer size
        // the name was cut, so the buffer grows to that length plus one and the column is
        // described again. Example: a 300-character name gives 300 >= 256, the buffer becomes 301
        // bytes and the second call fits.
        if (nameLength < static_cast<SQLSMALLINT>(name.size())) break;
        name.resize(static_cast<std::size_t>(nameLength) + 1);
    }
    column.sqlType = type;
    return std::string(reinterpret_cast<const char*>(name.data()), static_cast<std::size_t>(nameLength));
}

std::vector<OdbcColumn> describeResult(const OdbcHandle& statement) {
    SQLSMALLINT count = 0;
    statement.check(SQLNumResultCols(statement.get(), &count), "SQLNumResultCols");
    std::vector<OdbcColumn> columns;
    for (SQLSMALLINT n = 1; n <= count; ++n) {
        OdbcColumn column;
        column.name = columnName(statement, static_cast<SQLUSMALLINT>(n), column);
        // A driver that cannot report the attribute leaves the column marked signed.
        SQLLEN isUnsigned = SQL_FALSE;
        if (SQL_SUCCEEDED(SQLColAttribute(statement.get(), static_cast<SQLUSMALLINT>(n), SQL_DESC_UNSIGNED, nullptr,
                                          0, nullptr, &isUnsigned)))
            column.isUnsigned = isUnsigned == SQL_TRUE;
        columns.push_back(std::move(column));
    }
    return columns;
}

// One value of the current row as text; Null stays Null.
db::Value readValue(const OdbcHandle& statement, SQLUSMALLINT n) {
    std::string value;
    char buffer[1024];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement.get(), n, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        // SQL_NO_DATA means every part of the column has already been returned.
        if (rc == SQL_NO_DATA) break;
        statement.check(rc, "SQLGetData");
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // A part that did not fit fills the buffer but for its terminating zero.
        const bool more = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer);
        value.append(buffer, more ? sizeof buffer - 1 : static_cast<std::size_t>(indicator));
        if (!more) break;
    }
    return value;
}

}  // namespace

// An empty name passes this test.
bool IsPlainDataSourceName(const std::string& name) { return name.find_first_of(";={}") == std::string::npos; }

OdbcConnection OdbcConnection::connect(const std::string& dataSource, const std::string& user,
                                       const std::string& password, std::int32_t timeoutSeconds) {
    if (!IsPlainDataSourceName(dataSource))
        throw OdbcError(kErrUnsafeDsnName,
                        "A data-source name may not hold \";\", \"=\", \"{\" or \"}\"; no connection was made.");
    auto handles = std::make_unique<Handles>();
    handles->timeoutSeconds = timeoutSeconds;
    // The environment must exist and be declared ODBC 3 before a connection handle can be
    // allocated under it.
    handles->environment = OdbcHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    handles->environment.check(SQLSetEnvAttr(handles->environment.get(), SQL_ATTR_ODBC_VERSION,
                                             reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                               "SQLSetEnvAttr");
    handles->connection = OdbcHandle(SQL_HANDLE_DBC, handles->environment.get());
    SQLHDBC dbc = handles->connection.get();
    // A driver without login time-outs still connects.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)),
                      0);
    handles->connection.check(
        SQLConnect(dbc, text(dataSource), SQL_NTS, text(user), SQL_NTS, text(password), SQL_NTS), "SQLConnect");
    // From here on, a throw destroys handles, whose destructor disconnects before the handles are
    // freed.
    handles->connected = true;
    // CREATE DATABASE cannot run inside a transaction.
    handles->connection.check(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER),
                              "SQLSetConnectAttr");
    return OdbcConnection(std::move(handles));
}

OdbcConnection::OdbcConnection(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
// Defined here, where Handles is complete, so the unique_ptr can destroy it.
OdbcConnection::OdbcConnection(OdbcConnection&&) noexcept = default;
OdbcConnection& OdbcConnection::operator=(OdbcConnection&&) noexcept = default;
OdbcConnection::~OdbcConnection() = default;

StatementOutcome OdbcConnection::run(const std::string& statement) {
    const OdbcHandle handle = handles_->statement();
    const SQLRETURN rc = SQLExecDirect(handle.get(), text(statement), SQL_NTS);
    // No data: a statement that changed no rows.
    if (rc != SQL_NO_DATA) handle.check(rc, "SQLExecDirect");
    // Statements with and without rows are both described; zero columns means there is no result
    // set.
    const std::vector<OdbcColumn> described = describeResult(handle);
    StatementOutcome outcome;
    if (described.empty()) {
        SQLLEN changed = -1;
        // A failing SQLRowCount leaves -1; SQL_NO_DATA from the execute forces 0 whatever the
        // count says.
        if (!SQL_SUCCEEDED(SQLRowCount(handle.get(), &changed))) changed = -1;
        outcome.affectedRows = rc == SQL_NO_DATA ? 0 : static_cast<std::int64_t>(changed);
        return outcome;
    }
    outcome.hasResultSet = true;
    std::vector<std::string> names;
    for (const auto& column : described) names.push_back(column.name);
    // Every row points at this one name list.
    auto shared = std::make_shared<const std::vector<std::string>>(names);
    std::vector<db::Row> rows;
    for (;;) {
        const SQLRETURN fetched = SQLFetch(handle.get());
        if (fetched == SQL_NO_DATA) break;
        handle.check(fetched, "SQLFetch");
        std::vector<db::Value> values;
        // Every value is read as text, so numbers and dates arrive in the driver's text form.
        for (std::size_t n = 1; n <= names.size(); ++n) values.push_back(readValue(handle, static_cast<SQLUSMALLINT>(n)));
        rows.emplace_back(shared, std::move(values));
    }
    outcome.rows = db::Result(std::move(names), std::move(rows));
    return outcome;
}

std::vector<OdbcColumn> OdbcConnection::describe(const std::string& statement) {
    const OdbcHandle handle = handles_->statement();
    // Preparing lets the driver report the result columns without executing the statement.
    handle.check(SQLPrepare(handle.get(), text(statement), SQL_NTS), "SQLPrepare");
    return describeResult(handle);
}

}  // namespace qm::sql
