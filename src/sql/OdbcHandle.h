#pragma once
// Owned ODBC handles and their diagnostics. Internal to the ODBC layer: the
// only header of the folder that includes the driver manager's headers.

#include "sql/OdbcError.h"

#include <sql.h>
#include <sqlext.h>

#include <string_view>
#include <utility>

namespace qm::sql {

// Frees its handle when it goes. Movable, not copyable.
class OdbcHandle {
public:
    OdbcHandle() = default;
    // Allocates a handle of the type under input (SQL_NULL_HANDLE for an
    // environment); a failure throws with the input's diagnostic.
    OdbcHandle(SQLSMALLINT type, SQLHANDLE input);
    OdbcHandle(OdbcHandle&& other) noexcept
        : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
    OdbcHandle& operator=(OdbcHandle&& other) noexcept;
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;
    ~OdbcHandle() { reset(); }

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }
    void reset();

    // Throws the handle's first diagnostic when rc is not a success.
    void check(SQLRETURN rc, std::string_view what) const;
    OdbcError error(std::string_view what) const;

private:
    SQLSMALLINT type_ = SQL_HANDLE_ENV;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

}  // namespace qm::sql
