#pragma once
// What a tree load reads of one schema's records: every record's member
// list, split once, with the elements that name no record of the schema left
// out. The schema tree makes a node's children from it when they are first
// wanted, so a record reached along many paths costs one list, not one copy
// of its subtree per path.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm::browse {

class SchemaMembers {
public:
    static constexpr std::int32_t kNoRecord = -1;

    struct Member {
        std::string text;     // the list element as split, blanks kept
        std::int32_t record;  // its own record, looked up as written; kNoRecord for a leaf
    };

    // A record row of the schema in stored order; a later row of a name
    // already held does not count.
    void addRecord(const std::string& name, std::optional<std::string> memberList);
    // Splits every list and keeps the elements whose trimmed text names a
    // record. Yields once per element split.
    void linkMembers(const std::function<void()>& yield = {});

    // The record of that name, letter case ignored and blanks kept.
    std::int32_t find(const std::string& name) const;
    const std::string& name(std::int32_t record) const { return records_.at(static_cast<std::size_t>(record)).name; }
    const std::vector<Member>& members(std::int32_t record) const {
        return records_.at(static_cast<std::size_t>(record)).members;
    }
    std::int32_t size() const { return static_cast<std::int32_t>(records_.size()); }

    // For every record, whether one of its members' texts holds needle.
    std::vector<bool> holding(const std::string& needle) const;
    // For every record, whether a node whose text holds needle can lie
    // anywhere below a node of that record, given which records hold it.
    // Paths that the tree cuts at a repeated record are not told apart, so
    // true may be too generous; false is certain.
    std::vector<bool> leadingTo(const std::vector<bool>& holding) const;

private:
    struct Record {
        std::string name;
        std::optional<std::string> list;
        std::vector<Member> members;
        std::vector<std::int32_t> owners;  // records whose lists name this one
    };
    std::vector<Record> records_;
    std::unordered_map<std::string, std::int32_t> byName_;
};

}  // namespace qm::browse
