#pragma once
// The sets a record owns, read from the report's set blocks: one connection
// per member line, with the member's options as a two-line text.

#include "extract/SchemaReport.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm::extract {

struct Connection {
    std::string owner;
    std::string member;
    std::string set;
    std::string connectionText;  // MemberFieldA, CR LF, MemberFieldB, as cut
};

// Every member line of a set block whose owner line names an owner, filed by
// that owner (exact spelling). Set blocks before the first one that is not
// the CALC set are passed over. Built once per report.
class OwnedSetMembers {
public:
    struct Member {
        std::string member;
        std::string set;
    };

    explicit OwnedSetMembers(const SchemaReport& report);
    const std::vector<Member>& ownedBy(std::string_view owner) const;

private:
    std::unordered_map<std::string, std::vector<Member>> byOwner_;
};

// The connections of every set the record owns, in report order.
std::vector<Connection> CollectOwnedSets(const SchemaReport& report, const OwnedSetMembers& owned,
                                         std::string_view record);

// The connections of one member within the first set block of that set: one
// per line naming the member; none when the owner is its own member.
std::vector<Connection> CollectSetMembers(const SchemaReport& report, std::string_view owner,
                                          std::string_view member, std::string_view set);

// MemberFieldA (17 columns, 32 after the member marker; "INDX" counts as
// empty), CR LF, MemberFieldB (30 columns, 50 after it).
std::string ConnectionText(std::string_view line, std::size_t memberColumn);

}  // namespace qm::extract
