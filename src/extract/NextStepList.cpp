/*
 * Counting, cutting and appending on comma-joined member lists.
 */
#include "extract/NextStepList.h"

#include "core/TextUtil.h"

namespace qm::extract {

std::int64_t InstrCount(std::string_view text, std::string_view delimiter) {
    if (delimiter.empty()) return 0;
    if (text.empty()) return -1;
    std::int64_t count = 0;
    // Searching resumes after each match, so occurrences never overlap: "aaa" with "aa" gives 1.
    for (auto at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter, at + delimiter.size()))
        ++count;
    return count;
}

std::string InstrStrip(std::string_view text, std::string_view delimiter) {
    if (delimiter.empty()) return std::string(text);
    return std::string(text.substr(0, text.find(delimiter)));
}

void appendMember(std::string& list, std::string_view member) {
    std::string_view rest = list;
    // Walks the list piece by piece between commas; a name already there, compared without letter
    // case, leaves the list unchanged.
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        if (equalsNoCase(rest.substr(0, comma), member)) return;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (!list.empty()) list += ',';
    list += member;
}

}  // namespace qm::extract
