/*
 * Owns one ODBC handle and frees it with SQLFreeHandle when it is reset, reassigned or destroyed.
 * Failures become OdbcError through diagnostic, which reads the handle's first diagnostic record
 * and falls back to kErrOdbcCallFailed with the call's name when there is no handle or no record.
 */
#include "sql/OdbcHandle.h"

#include <string>
#include <vector>

namespace qm::sql {

namespace {

OdbcError diagnostic(SQLSMALLINT type, SQLHANDLE handle, std::string_view what) {
    if (handle != SQL_NULL_HANDLE) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLCHAR> message(1024);
        SQLRETURN rc = SQLGetDiagRec(type, handle, 1, state, &native, message.data(),
                                     static_cast<SQLSMALLINT>(message.size()), &length);
        // A message longer than the buffer comes back cut together with its full length, so the
        // buffer is grown to that length plus one and the record is read again.
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.resize(static_cast<std::size_t>(length) + 1);
            rc = SQLGetDiagRec(type, handle, 1, state, &native, message.data(),
                               static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (SQL_SUCCEEDED(rc))
            return OdbcError(native, std::string(reinterpret_cast<const char*>(message.data())),
                             std::string(reinterpret_cast<const char*>(state)));
    }
    return OdbcError(kErrOdbcCallFailed, std::string(what) + " failed");
}

}  // namespace

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE input) : type_(type) {
    const SQLRETURN rc = SQLAllocHandle(type, input, &handle_);
    if (!SQL_SUCCEEDED(rc)) {
        handle_ = SQL_NULL_HANDLE;
        // A failed allocation has no handle of its own, so the diagnostic is read from the input:
        // a statement's from its connection, anything else from the environment; an environment's
        // null input gives the fallback error.
        const SQLSMALLINT inputType = type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
        throw diagnostic(inputType, input, "SQLAllocHandle");
    }
}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept {
    if (this != &other) {
        reset();
        type_ = other.type_;
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void OdbcHandle::reset() {
    if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
    handle_ = SQL_NULL_HANDLE;
}

void OdbcHandle::check(SQLRETURN rc, std::string_view what) const {
    if (!SQL_SUCCEEDED(rc)) throw error(what);
}

OdbcError OdbcHandle::error(std::string_view what) const { return diagnostic(type_, handle_, what); }

}  // namespace qm::sql
