#pragma once
// A large, realistic schema report made up for the benchmark: records with
// element lists, page headings, owned sets and index sets with keys.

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
