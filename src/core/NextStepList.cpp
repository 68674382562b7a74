/*
 * Works on comma-joined member lists: counting delimiters, cutting at the first one, adding a
 * member only once and splitting a list into its pieces. Comparison of names ignores letter case;
 * splitting keeps empty pieces and the blanks inside them.
 */
#include "core/NextStepList.h"

#include "core/TextUtil.h"

namespace qm {

std::int64_t InstrCount(std::string_view text, std::string_view delimiter) {
    if (delimiter.empty()) return 0;
    // An empty text gives -1, not 0, so "" and "A" are distinguishable by count.
    if (text.empty()) return -1;
    std::int64_t count = 0;
    // The search resumes past each match, so matches never overlap: "aaa" with "aa" counts 1.
    for (auto at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter, at + delimiter.size()))
        ++count;
    return count;
}

std::string InstrStrip(std::string_view text, std::string_view delimiter) {
    if (delimiter.empty()) return std::string(text);
    // find returns npos when there is no delimiter, and substr then keeps the whole text.
    return std::string(text.substr(0, text.find(delimiter)));
}

void appendMember(std::string& list, std::string_view member) {
    std::string_view rest = list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // Each name is compared whole and case-insensitively, so appending "b" to "A,B" changes
        // nothing.
        if (equalsNoCase(rest.substr(0, comma), member)) return;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    // No leading comma on an empty list: "" plus "A" gives "A".
    if (!list.empty()) list += ',';
    list += member;
}

std::vector<std::string> SplitNextStep(std::string& list, const std::function<void()>& yield) {
    list = trimBlanks(list);
    std::vector<std::string> items;
    if (list.empty()) return items;
    std::string::size_type start = 0;
    for (;;) {
        if (yield) yield();
        const auto comma = list.find(',', start);
        if (comma == std::string::npos) {
            // A trailing comma yields an empty last piece: "A,B," gives A, B and "".
            items.push_back(list.substr(start));
            return items;
        }
        items.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace qm
