/*
 * Files each line under the word after every occurrence of one marker, so a lookup by a name's
 * first word returns candidate lines in report order.
 */
#include "extract/MarkerIndex.h"

namespace qm::extract {

namespace {

std::string_view firstWord(std::string_view text) { return text.substr(0, text.find(' ')); }

}  // namespace

void MarkerIndex::add(std::size_t index, std::string_view line) {
    for (auto at = line.find(marker_); at != std::string_view::npos; at = line.find(marker_, at + 1)) {
        // For AtColumnOne only an occurrence at the line's start counts; any other first hit ends
        // the scan.
        if (where_ == Where::AtColumnOne && at != 0) break;
        auto& filed = lines_[std::string(firstWord(line.substr(at + marker_.size())))];
        if (filed.empty() || filed.back() != index) filed.push_back(index);
    }
}

const std::vector<std::size_t>& MarkerIndex::candidates(std::string_view name) const {
    static const std::vector<std::size_t> none;
    const auto found = lines_.find(std::string(firstWord(name)));
    return found == lines_.end() ? none : found->second;
}

}  // namespace qm::extract
