#pragma once
// The lines that hold one marker, filed under the word that follows it, so
// that "marker followed by name" needs no scan of the whole report.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm::extract {

class MarkerIndex {
public:
    enum class Where { Anywhere, AtColumnOne };

    MarkerIndex(std::string_view marker, Where where) : marker_(marker), where_(where) {}

    // Files line number `index` under each word that follows the marker in it.
    void add(std::size_t index, std::string_view line);

    // The lines, in report order, that may hold the marker followed by name:
    // those filed under the name's first word. Callers test each exactly.
    const std::vector<std::size_t>& candidates(std::string_view name) const;

private:
    std::string marker_;
    Where where_;
    std::unordered_map<std::string, std::vector<std::size_t>> lines_;
};

}  // namespace qm::extract
