#pragma once
// A failed ODBC call or a statement the data source refused: a number and a
// text, as the user is shown them.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qm::sql {

// Numbers of our own for failures no driver reported.
inline constexpr std::int32_t kErrOdbcCallFailed = -1;   // a call failed without a diagnostic
inline constexpr std::int32_t kErrNotConnected = 3704;   // a statement without an open connection
inline constexpr std::int32_t kErrUnsafeDsnName = 3706;  // a data-source name that could carry settings

class OdbcError : public std::runtime_error {
public:
    // number: the driver's native error number; state: the five-character SQLSTATE.
    OdbcError(std::int32_t number, const std::string& description, std::string state = {})
        : std::runtime_error(description), number_(number), state_(std::move(state)) {}
    std::int32_t number() const { return number_; }
    std::string description() const { return what(); }
    const std::string& state() const { return state_; }

private:
    std::int32_t number_;
    std::string state_;
};

// The number of a failure: the driver's for an OdbcError, 0 for any other.
inline std::int32_t odbcNumber(const std::exception& failure) {
    const auto* odbc = dynamic_cast<const OdbcError*>(&failure);
    return odbc ? odbc->number() : 0;
}

}  // namespace qm::sql
