#pragma once
// The schema name, release, version and date that a report's first ten lines
// carry.

#include <string>
#include <string_view>
#include <vector>

namespace qm::extract {

struct ReportHeader {
    std::string schemaName;
    std::string release;
    std::string version;
    std::string date;
};

inline constexpr std::size_t kHeaderLines = 10;

// Reads the header from the first ten of lines (fewer when there are fewer);
// every value trimmed, "" where the header does not give it.
ReportHeader readReportHeader(const std::vector<std::string_view>& lines);

}  // namespace qm::extract
