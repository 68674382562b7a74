#include "core/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace qm;

TEST(GuidTest, BytesAreWrittenAsTwoUpperCaseDigitsEach) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = 10;
    bytes[1] = 0;
    bytes[2] = 0xAB;
    bytes[15] = 0xFF;
    EXPECT_EQ(GuidText(bytes), "0A00AB000000000000000000000000FF");
}

TEST(GuidTest, NewGuidsAre32HexDigitsAndDiffer) {
    const std::regex form("[0-9A-F]{32}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string g = CreateGUID();
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(GuidTest, VersionNibbleSitsWhereTheInMemoryOrderPutsIt) {
    // A random GUID's version (4) is the high digit of the third field, which
    // the in-memory order writes least significant byte first: text digit 15.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(CreateGUID()[14], '4');
}
