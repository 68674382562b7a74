// The sets a record owns and the connection text of each member.

#include "extract/OwnedSets.h"

#include "ReportLines.h"

#include <gtest/gtest.h>

using namespace qm::extract;
using namespace qm::extract::test;

namespace {

// Member name after the marker at column 2, first field at column 34 and second field at column
// 52.
std::string memberLine(const std::string& name, const std::string& a, const std::string& b) {
    return at({{2, "MEMBER... " + name}, {34, a}, {52, b}});
}

// The first field is kept as a 17-character blank-padded window followed by CRLF and the second
// field; INDX or an empty first field leaves only CRLF before the second field, and a line with
// neither field gives just CRLF.
TEST(OwnedSetsTest, ConnectionTextJoinsTheTwoMemberFields) {
    struct Case {
        std::string a;
        std::string expected;
    } cases[] = {
        {"MANDATORY AUTO", "MANDATORY AUTO   \r\nORDER NEXT"},
        {"INDX", "\r\nORDER NEXT"},
        {"", "\r\nORDER NEXT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionText(memberLine("EMP", c.a, "ORDER NEXT"), 2), c.expected) << c.a;
    EXPECT_EQ(ConnectionText(" MEMBER... EMP", 2), "\r\n");
}

// Owner lines count only inside a named set block: the CALC block before the first real set and
// the CALC block after DEPT-EMP both end the owner's set, DEPT-SELF lists only DEPT itself and
// adds nothing, DEPTX is not DEPT, and names match with exact case.
TEST(OwnedSetsTest, OnlyOwnerLinesOfTheCurrentSetBlockCount) {
    const auto report = reportOf({
        " SET...... CALC",
        " OWNER.... DEPT",  // before the first real set block: ignored
        memberLine("IGNORED", "", ""),
        " SET...... DEPT-EMP",
        " OWNER.... DEPT",
        memberLine("EMP", "OPTIONAL AUTO", "ORDER NEXT"),
        " SET...... CALC",  // ends the owner's set
        memberLine("AFTER-CALC", "", ""),
        " SET...... DEPT-SELF",
        " OWNER.... DEPT",
        memberLine("DEPT", "", ""),
        " SET...... DEPTX",
        " OWNER.... DEPTX",
        memberLine("OTHER", "", ""),
    });
    const OwnedSetMembers owned(report);
    const auto connections = CollectOwnedSets(report, owned, "DEPT");
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].member, "EMP");
    EXPECT_EQ(connections[0].set, "DEPT-EMP");
    EXPECT_EQ(connections[0].connectionText, "OPTIONAL AUTO    \r\nORDER NEXT");
    EXPECT_TRUE(CollectOwnedSets(report, owned, "dept").empty());
}

// Only the first CUST-ORDER block is read, CUST-ORDER-OPEN being a different name; ORDER-LINE is
// skipped, the line starting at column one is not a member line, ORDER listed twice gives two
// connections, and an owner name with a trailing blank finds none.
TEST(OwnedSetsTest, MembersAreReadInTheFirstBlockOfTheirOwnSet) {
    const auto report = reportOf({
        " SET...... CUST-ORDER-OPEN",
        memberLine("ORDER", "OPEN", "OTHER SET"),
        " SET...... CUST-ORDER",
        memberLine("ORDER-LINE", "LINE", "LONGER NAME"),
        memberLine("ORDER", "MANDATORY AUTO", "OWN SET"),
        "MEMBER... ORDER  AT COLUMN ONE",
        memberLine("ORDER", "LISTED AGAIN", "OWN SET"),
        " SET...... CUST-ORDER",
        memberLine("ORDER", "SECOND BLOCK", ""),
    });
    const auto connections = CollectSetMembers(report, "CUST", "ORDER", "CUST-ORDER");
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].connectionText, "MANDATORY AUTO   \r\nOWN SET");
    EXPECT_EQ(connections[1].connectionText, "LISTED AGAIN     \r\nOWN SET");
    EXPECT_TRUE(CollectSetMembers(report, "ORDER ", "ORDER", "CUST-ORDER").empty());
}

}  // namespace
