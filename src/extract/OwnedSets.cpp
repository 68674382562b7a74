/*
 * Builds a map from each owner to the member lines of the set blocks it owns, then turns a
 * record's owned sets into connections. CollectOwnedSets follows that map set by set;
 * CollectSetMembers finds the set's first block through the report's candidate lines and cuts each
 * member line's option columns with ConnectionText.
 */
#include "extract/OwnedSets.h"

#include "core/TextUtil.h"
#include "extract/ReportLayout.h"

#include <algorithm>

namespace qm::extract {

OwnedSetMembers::OwnedSetMembers(const SchemaReport& report) {
    std::string setName;
    std::string owner;
    bool setSeen = false;
    bool ownerInThisSet = false;
    // setSeen turns on at the first non-CALC set block and stays on; ownerInThisSet resets at
    // every set block, so a member line counts only after an owner line of its own block.
    for (const std::string_view line : report.lines()) {
        if (auto name = setBlockName(line)) {
            setName = std::move(*name);
            if (setName != "CALC") setSeen = true;
            ownerInThisSet = false;
        }
        if (!setSeen) continue;
        if (auto name = ownerLineName(line)) {
            owner = std::move(*name);
            ownerInThisSet = true;
        }
        if (owner.empty() || !ownerInThisSet) continue;
        if (auto member = memberLineName(line)) byOwner_[owner].push_back(Member{std::move(*member), setName});
    }
}

const std::vector<OwnedSetMembers::Member>& OwnedSetMembers::ownedBy(std::string_view owner) const {
    static const std::vector<Member> none;
    const auto found = byOwner_.find(std::string(owner));
    return found == byOwner_.end() ? none : found->second;
}

std::vector<Connection> CollectOwnedSets(const SchemaReport& report, const OwnedSetMembers& owned,
                                         std::string_view record) {
    std::vector<Connection> connections;
    for (const auto& member : owned.ownedBy(record)) {
        auto found = CollectSetMembers(report, record, member.member, member.set);
        connections.insert(connections.end(), std::make_move_iterator(found.begin()),
                           std::make_move_iterator(found.end()));
    }
    return connections;
}

std::vector<Connection> CollectSetMembers(const SchemaReport& report, std::string_view owner,
                                          std::string_view member, std::string_view set) {
    std::vector<Connection> connections;
    // Trimmed names are compared, so an owner that is its own member yields no connection.
    if (trimBlanks(owner) == trimBlanks(member)) return connections;

    const auto& setLines = report.setBlockCandidates(set);
    const auto first = std::find_if(setLines.begin(), setLines.end(), [&](std::size_t i) {
        return startsWithNamedMarker(report.line(i), marker::kSetBlock, set);
    });
    if (first == setLines.end()) return connections;
    const std::size_t end = report.setBlockEnd(*first);

    const auto& memberLines = report.memberCandidates(member);
    for (auto i = std::lower_bound(memberLines.begin(), memberLines.end(), *first);
         i != memberLines.end() && *i < end; ++i) {
        const std::string_view line = report.line(*i);
        const std::size_t p = namedMarkerColumn(line, marker::kMember, member);
        // p is 0 when the line lacks the member marker followed by this name and 1 when that
        // marker stands at column one; both are skipped.
        if (p < 2) continue;
        connections.push_back(Connection{std::string(owner), std::string(member), std::string(set),
                                         ConnectionText(line, p)});
    }
    return connections;
}

std::string ConnectionText(std::string_view line, std::size_t memberColumn) {
    // Columns count from the marker: with it at column 3, field A is columns 35-51 and field B
    // columns 53-82. A blank field A becomes empty; otherwise it stays untrimmed.
    std::string fieldA(window(line, static_cast<long>(memberColumn + 32), 17));
    if (trimBlanks(fieldA) == "INDX") fieldA.clear();
    const std::string_view fieldB = window(line, static_cast<long>(memberColumn + 50), 30);
    std::string text = trimBlanks(fieldA).empty() ? std::string() : fieldA;
    return text.append("\r\n").append(fieldB);
}

}  // namespace qm::extract
