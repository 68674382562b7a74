/*
 * Cuts a record's comma-joined member list into pieces, trimming only the two ends of the whole
 * list.
 */
#include "browse/NextStepList.h"

#include "core/TextUtil.h"

namespace qm::browse {

std::vector<std::string> SplitNextStep(std::string& list, const YieldHook& yield) {
    list = trimBlanks(list);
    std::vector<std::string> items;
    if (list.empty()) return items;
    std::string::size_type start = 0;
    for (;;) {
        // The hook runs before each piece is taken, so a long list lets the caller keep its window
        // answering.
        if (yield) yield();
        const auto comma = list.find(',', start);
        if (comma == std::string::npos) {
            items.push_back(list.substr(start));
            return items;
        }
        items.push_back(list.substr(start, comma - start));
        // The search restarts past the comma, so "A," gives "A" and then a final empty piece.
        start = comma + 1;
    }
}

}  // namespace qm::browse
