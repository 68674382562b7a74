/*
 * Reads the index sets a record belongs to, with each set's sort keys and the record's sort
 * option. IndexSetKeys maps each record name to its first column-1 name line and caches each set's
 * keys on first request, so records sharing a set read its keys once. CollectIndexMemberships
 * bounds the record's block by those name lines and, for each new set found in it, calls
 * ReadIndexSortKeys, which joins the cached keys with a scan of the set's own blocks.
 */
#include "extract/IndexKeys.h"

#include "core/TextUtil.h"
#include "extract/ReportLayout.h"

#include <algorithm>

namespace qm::extract {

namespace {

// The key line of a set-control line: the nearest earlier line with text in
// columns 1-20, looking back no further than the set's previous control line.
std::optional<std::size_t> keyElementLine(const SchemaReport& report, std::size_t control, std::size_t stop) {
    // Looks at lines control-1 down to stop inclusive; stop is one past the set's previous control
    // line, so a key line never serves two control lines of the same set.
    for (std::size_t j = control; j > stop; --j)
        if (hasTextInFirstColumns(report.line(j - 1))) return j - 1;
    return std::nullopt;
}

// Visits every block of the set whose first line starts with the set-block marker and the exact
// name; member lines are sorted, so lower_bound jumps to the block's start. The last matching line
// wins, and columns 52-81 are fixed, not counted from the marker.
std::string sortOptionOf(const SchemaReport& report, const std::string& indexSet, std::string_view record) {
    std::string option;
    const auto& memberLines = report.memberCandidates(record);
    for (const std::size_t setLine : report.setBlockCandidates(indexSet)) {
        if (!startsWithNamedMarker(report.line(setLine), marker::kSetBlock, indexSet)) continue;
        const std::size_t end = report.setBlockEnd(setLine);
        for (auto i = std::lower_bound(memberLines.begin(), memberLines.end(), setLine);
             i != memberLines.end() && *i < end; ++i)
            if (namedMarkerColumn(report.line(*i), marker::kMember, record))
                option = trimBlanks(window(report.line(*i), 52, 30));
    }
    return option;
}

}  // namespace

IndexSetKeys::IndexSetKeys(const SchemaReport& report) : report_(report) {
    const auto& names = report.columnOneRecordNames();
    // emplace keeps the first position per name, so a record named on several lines maps to its
    // earliest.
    for (std::size_t i = 0; i < names.size(); ++i) firstNameLines_.emplace(names[i].second, i);
}

std::optional<std::size_t> IndexSetKeys::firstNameLine(const std::string& record) const {
    const auto found = firstNameLines_.find(record);
    if (found == firstNameLines_.end()) return std::nullopt;
    return found->second;
}

const std::vector<IndexKey>& IndexSetKeys::keysOf(const std::string& indexSet) {
    // Cached per set; the returned reference stays valid as later sets are added, since
    // unordered_map does not move elements on rehash.
    if (const auto known = keys_.find(indexSet); known != keys_.end()) return known->second;
    std::vector<IndexKey> keys;
    std::size_t stop = 0;  // one past the previous control line of the set
    for (const std::size_t control : report_.setControlCandidates(indexSet)) {
        const std::string_view line = report_.line(control);
        if (namedMarkerColumn(line, marker::kSetControl, indexSet) == 0) continue;
        if (const auto keyLine = keyElementLine(report_, control, stop)) {
            const std::string_view text = report_.line(*keyLine);
            // A key line starting with the data-item marker gives no key; stop still moves past
            // this control line.
            if (!trimBlanks(text).starts_with(marker::kDataItem))
                keys.push_back(IndexKey{std::string(window(text, 4, 30)), std::string(keyOrder(line))});
        }
        stop = control + 1;
    }
    return keys_.emplace(indexSet, std::move(keys)).first->second;
}

IndexMemberships CollectIndexMemberships(const SchemaReport& report, IndexSetKeys& keys, std::string_view record) {
    IndexMemberships found;
    const std::string name = trimBlanks(record);
    const auto first = keys.firstNameLine(name);
    if (!first) return found;

    const auto& nameLines = report.columnOneRecordNames();
    std::size_t end = report.size();
    for (std::size_t i = *first + 1; i < nameLines.size(); ++i) {
        if (nameLines[i].second != name) {
            end = nameLines[i].first;
            break;
        }
    }
    const std::size_t begin = nameLines[*first].first;
    const auto& memberships = report.indexMembershipLines();
    for (auto i = std::lower_bound(memberships.begin(), memberships.end(), begin);
         i != memberships.end() && *i < end; ++i) {
        const std::string indexSet = indexMembershipName(report.line(*i)).value_or("");
        const bool seen = std::any_of(found.sets.begin(), found.sets.end(),
                                      [&](const IndexMembership& m) { return m.indexSet == indexSet; });
        // Each set counts once and lines naming no set are skipped; the first eight distinct sets
        // also fill the slots, later ones go only to sets.
        if (indexSet.empty() || seen) continue;
        const auto freeSlot = std::find(found.IndexSetSlots.begin(), found.IndexSetSlots.end(), "");
        if (freeSlot != found.IndexSetSlots.end()) *freeSlot = indexSet;
        found.sets.push_back(ReadIndexSortKeys(report, keys, indexSet, name));
    }
    return found;
}

IndexMembership ReadIndexSortKeys(const SchemaReport& report, IndexSetKeys& keys, const std::string& indexSet,
                                  std::string_view record) {
    return IndexMembership{indexSet, keys.keysOf(indexSet), sortOptionOf(report, indexSet, record)};
}

}  // namespace qm::extract
