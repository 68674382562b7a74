#pragma once
// A large, realistic schema report made up for the benchmark: records with
// element lists (a few of several hundred elements), page headings, owned
// sets and index sets of one to sixteen keys.

#include <cstddef>
#include <string>

namespace qm::bench {

struct GeneratedReport {
    std::string text;
    std::size_t lines = 0;
    std::size_t records = 0;
};

GeneratedReport generateReport(std::size_t records);

}  // namespace qm::bench
