// The report's lines: every line-end form, alone and mixed in one file.

#include "extract/SchemaReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::extract {
namespace {

TEST(SchemaReportTest, LinesSplitAtEveryLineEndForm) {
    struct Case {
        std::string text;
        std::vector<std::string_view> lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\r\rB", {"A", "", "B"}},
        // LF then CR is two line ends; CR LF is one.
        {"A\n\rB", {"A", "", "B"}},
        {"A\r\nB\nC\rD", {"A", "B", "C", "D"}},
        {"\n\nA\r", {"", "", "A"}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"A\r", {"A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitReportLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace qm::extract
