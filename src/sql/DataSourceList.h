#pragma once
// The ODBC data sources the driver manager knows, user ones before system
// ones, optionally only those of one driver.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::sql {

// Raised when the driver manager cannot be asked at all.
class DataSourceListError : public std::runtime_error {
public:
    DataSourceListError(std::int32_t number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    std::int32_t number() const { return number_; }
    std::string description() const { return what(); }
    static constexpr const char* source() { return "EBDSNCombo_Refresh"; }

private:
    std::int32_t number_;
};

// The host's base for errors of objects, and the two errors of the listing.
inline constexpr std::int32_t kObjectErrorBase = static_cast<std::int32_t>(0x80040000u);
inline constexpr std::int32_t kErrNoEnvironment = kObjectErrorBase + 1;
inline constexpr std::int32_t kErrNoOdbc2 = kObjectErrorBase + 2;

// The names of the data sources in the driver manager's order. An empty
// filter keeps every one; otherwise only those whose driver description
// equals the filter exactly (case counts, no blanks stripped).
std::vector<std::string> listDataSources(const std::string& filter);

}  // namespace qm::sql
