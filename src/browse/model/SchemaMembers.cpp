/*
 * Holds a schema's records by index and, after linkMembers, each record's member elements and
 * owner indices. All records must be added before linkMembers, since an element is kept only when
 * its name resolves to a record already held. holding and leadingTo then mark, per record index,
 * whose subtrees can contain a text.
 */
#include "browse/model/SchemaMembers.h"

#include "core/NextStepList.h"
#include "core/TextUtil.h"

namespace qm::browse {

void SchemaMembers::addRecord(const std::string& name, std::optional<std::string> memberList) {
    const auto index = static_cast<std::int32_t>(records_.size());
    // Keys are upper-cased, so a later row differing only in letter case is ignored and the first
    // index stays.
    if (!byName_.try_emplace(toUpperAscii(name), index).second) return;
    records_.push_back(Record{name, std::move(memberList), {}, {}});
}

void SchemaMembers::linkMembers(const std::function<void()>& yield) {
    for (std::size_t r = 0; r < records_.size(); ++r) {
        Record& record = records_[r];
        // Split lists are reset below, so a second linkMembers call skips them.
        if (!record.list || record.list->empty()) continue;
        std::string list = *record.list;
        for (std::string& element : SplitNextStep(list, yield)) {
            if (find(trimBlanks(element)) == kNoRecord) continue;
            // The element is looked up untrimmed: with blanks around it, it usually becomes a leaf
            // with no owner link.
            const std::int32_t own = find(element);
            // A record listed twice by the same owner records that owner twice.
            if (own != kNoRecord) records_[static_cast<std::size_t>(own)].owners.push_back(static_cast<std::int32_t>(r));
            record.members.push_back(Member{std::move(element), own});
        }
        record.list.reset();
    }
}

std::int32_t SchemaMembers::find(const std::string& name) const {
    const auto it = byName_.find(toUpperAscii(name));
    return it == byName_.end() ? kNoRecord : it->second;
}

std::vector<bool> SchemaMembers::holding(const std::string& needle) const {
    std::vector<bool> holds(records_.size(), false);
    for (std::size_t r = 0; r < records_.size(); ++r)
        for (const Member& m : records_[r].members)
            if (m.text.find(needle) != std::string::npos) {
                holds[r] = true;
                break;
            }
    return holds;
}

std::vector<bool> SchemaMembers::leadingTo(const std::vector<bool>& holding) const {
    std::vector<bool> leads = holding;
    std::vector<std::int32_t> pending;
    for (std::size_t r = 0; r < records_.size(); ++r)
        if (holding[r]) pending.push_back(static_cast<std::int32_t>(r));
    // Whatever leads to a record that leads to the needle leads there too.
    while (!pending.empty()) {
        const std::int32_t r = pending.back();
        pending.pop_back();
        // Each owner is queued at most once, so cycles among records still end.
        for (const std::int32_t owner : records_[static_cast<std::size_t>(r)].owners)
            if (!leads[static_cast<std::size_t>(owner)]) {
                leads[static_cast<std::size_t>(owner)] = true;
                pending.push_back(owner);
            }
    }
    return leads;
}

}  // namespace qm::browse
