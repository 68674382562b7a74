// The line kinds, windows and header values of the report layout.

#include "extract/ReportHeader.h"
#include "extract/ReportLayout.h"

#include "ReportLines.h"

#include <gtest/gtest.h>

using namespace qm::extract;
using qm::extract::test::at;

namespace {

// Start is a 1-based column and may be negative: -1 with width 9 covers columns -1 to 7, of which
// 1 to 7 exist, giving "ABCDEFG"; a window past the line end, or wholly before column 1, is empty.
TEST(ReportLayoutTest, WindowsGiveWhatTheLineHas) {
    const std::string line = "ABCDEFGHIJ";
    struct Case {
        long start;
        std::size_t width;
        std::string expected;
    } cases[] = {{1, 3, "ABC"}, {8, 5, "HIJ"}, {11, 2, ""}, {40, 2, ""}, {-1, 9, "ABCDEFG"}, {-5, 3, ""}};
    for (const auto& c : cases) EXPECT_EQ(window(line, c.start, c.width), c.expected) << c.start;
}

// Gives the 1-based column of the first marker followed by the name as a whole word, or 0; in the
// last case the marker at column 1 is followed by EMPLOYEE, so the one at column 30 counts.
// startsWithNamedMarker needs the marker at the very start and the exact name.
TEST(ReportLayoutTest, NamesAfterMarkersAreWholeWords) {
    const std::string marker = "RECORD NAME........ ";
    EXPECT_EQ(namedMarkerColumn(" RECORD NAME........ EMP   RLGTH=", marker, "EMP"), 2u);
    EXPECT_EQ(namedMarkerColumn(" RECORD NAME........ EMP", marker, "EMP"), 2u);
    EXPECT_EQ(namedMarkerColumn(" RECORD NAME........ EMPLOYEE", marker, "EMP"), 0u);
    EXPECT_EQ(namedMarkerColumn("RECORD NAME........ EMPLOYEE RECORD NAME........ EMP x", marker, "EMP"), 30u);
    EXPECT_TRUE(startsWithNamedMarker(" SET...... CUST-ORDER  ORDER", " SET...... ", "CUST-ORDER"));
    EXPECT_FALSE(startsWithNamedMarker(" SET...... CUST-ORDER-OPEN", " SET...... ", "CUST-ORDER"));
    EXPECT_FALSE(startsWithNamedMarker("  SET...... CUST-ORDER", " SET...... ", "CUST-ORDER"));
}

// Only the first ten lines are read; the schema name ends at a comma, a blank or VERSION=, the
// version ends at a comma or blank, the first release line wins, and the date is the word around
// the first slash.
TEST(ReportLayoutTest, HeaderValuesComeFromTheFirstTenLines) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // Aggregate order is schema name, release, version, date.
        ReportHeader expected;  // name, release, version, date
    } cases[] = {
        {"version after one blank", {" SCHEMA=ORDSCHM VERSION=100"}, {"ORDSCHM", "", "100", ""}},
        {"version after two blanks", {" SCHEMA=ORDSCHM  VERSION=100"}, {"ORDSCHM", "", "100", ""}},
        {"version far from the name", {" SCHEMA=ORDSCHM            VERSION=12, DATE"}, {"ORDSCHM", "", "12", ""}},
        {"version right after the name", {" SCHEMA=ORDSCHMVERSION=1"}, {"ORDSCHM", "", "1", ""}},
        {"name cut at a comma", {" SCHEMA=EMPSCHM,VERSION=7"}, {"EMPSCHM", "", "7", ""}},
        {"name without version", {" SCHEMA=EMPSCHM   SOMETHING ELSE"}, {"EMPSCHM", "", "", ""}},
        {"first release kept",
         {"1IDMSRPTS RELEASE 18.5      X", " IDMSRPTS RELEASE 99.9"},
         {"", "RELEASE 18.5", "", ""}},
        {"date around the first slash", {"  RUN 12/01/26 AT 10/15"}, {"", "", "", "12/01/26"}},
        {"date near column 1", {"2/01/26 x"}, {"", "", "", "2/01/26"}},
        {"eleventh line not read",
         {"", "", "", "", "", "", "", "", "", "", " SCHEMA=LATE VERSION=1"},
         {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        // The views point into c.lines, which outlives this loop body.
        const std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
        const ReportHeader h = readReportHeader(views);
        EXPECT_EQ(h.schemaName, c.expected.schemaName) << c.what;
        EXPECT_EQ(h.release, c.expected.release) << c.what;
        EXPECT_EQ(h.version, c.expected.version) << c.what;
        EXPECT_EQ(h.date, c.expected.date) << c.what;
    }
}

// The level sits in columns 2 and 3 between blanks and must be 02 to 10; name, usage, picture,
// start and end are read at columns 5, 39, 87, 112 and 127 and trimmed, and a line too short for a
// field gives it empty.
TEST(ReportLayoutTest, ElementLinesHaveALevelFromTwoToTenAndFixedFields) {
    const std::string full = at({{1, " 03 "}, {5, "EMP-LAST-NAME"}, {39, "DISPLAY"}, {87, "X(15)"},
                                 {112, "   15"}, {127, "   29"}});
    const auto element = readElementLine(full);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->level, "03");
    EXPECT_EQ(element->name, "EMP-LAST-NAME");
    EXPECT_EQ(element->usage, "DISPLAY");
    EXPECT_EQ(element->picture, "X(15)");  // the start position is not part of it
    EXPECT_EQ(element->start, "15");
    EXPECT_EQ(element->end, "29");

    const std::string groupLine = at({{1, " 02 "}, {5, "EMP-NAME"}, {39, "DISPLAY"}, {112, "    5"}});
    const auto group = readElementLine(groupLine);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->picture, "");
    EXPECT_EQ(group->start, "5");

    const std::string shortLine = (at({{1, " 10 "}, {5, "X"}, {87, "9(5)V99"}}) + std::string(20, ' ')).substr(0, 100);
    ASSERT_TRUE(readElementLine(shortLine));
    EXPECT_EQ(readElementLine(shortLine)->picture, "9(5)V99");
    EXPECT_EQ(readElementLine(shortLine)->end, "");

    // Rejected: levels outside 02-10, one digit, the level at column 1, a letter, and a line
    // ending after the level.
    for (const char* other : {" 01 X", " 11 X", " 88 X", " 2  X", "02  X", " 0A X", " 02"})
        EXPECT_FALSE(readElementLine(other)) << other;
}

// VIA without the word SET and a lower-case marker both give no mode; the expected duplicates flag
// for each mode and spelling is as listed.
TEST(ReportLayoutTest, LocationModesAndTheirDuplicatesClauses) {
    struct Case {
        std::string line;
        std::optional<LocationMode> mode;
        bool duplicatesNotAllowed;
    } cases[] = {
        {"LOCATION MODE...... CALC USING  K  DUPLICATES NOT ALLOWED", LocationMode::Calc, true},
        {"LOCATION MODE...... CALC USING  K  DUPLICATES Not ALLOWED", LocationMode::Calc, false},
        {"LOCATION MODE...... DIRECT  DUPLICATES NOT ALLOWED", LocationMode::Direct, false},
        {"LOCATION MODE...... DIRECT  DUPLICATES Not ALLOWED", LocationMode::Direct, true},
        {"LOCATION MODE...... VIA SET S  DUPLICATES Not ALLOWED", LocationMode::Via, true},
        {"LOCATION MODE...... VIA S", std::nullopt, false},
        {"location mode...... CALC USING", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto read = readLocationMode(c.line);
        ASSERT_EQ(read.has_value(), c.mode.has_value()) << c.line;
        if (!read) continue;
        EXPECT_EQ(read->mode, *c.mode) << c.line;
        EXPECT_EQ(read->duplicatesNotAllowed, c.duplicatesNotAllowed) << c.line;
    }
}

TEST(ReportLayoutTest, LocationKeyStopsAtADisplacementAfterABlank) {
    // The marker is placed at column 2 and that column is passed in; the key text starts at column
    // 34.
    const auto key = [](const std::string& mode, const std::string& text) {
        const std::string line = at({{2, "LOCATION MODE...... " + mode}, {34, text}});
        return locationKey(line, 2);
    };
    // The key stops before DISPLACEMENT that follows a blank; DISPLAY-CODE and a key with digits
    // are kept whole, and no text gives an empty key.
    EXPECT_EQ(key("VIA SET", "EMP-COVERAGE       DISPLACEMENT 0000"), "EMP-COVERAGE");
    EXPECT_EQ(key("CALC USING", "DISPLAY-CODE"), "DISPLAY-CODE");
    EXPECT_EQ(key("CALC USING", "EMP-ID-0415"), "EMP-ID-0415");
    EXPECT_EQ(key("DIRECT", ""), "");
}

// DSC anywhere wins over ASC, and the text returned includes the blank before it, plus one after
// when more follows; no order word gives an empty string.
TEST(ReportLayoutTest, SetControlOrderPrefersDescending) {
    EXPECT_EQ(keyOrder("SET CONTROL ITEM FOR --------      X   ASC"), " ASC");
    EXPECT_EQ(keyOrder("SET CONTROL ITEM FOR --------      X   ASC  DSC"), " DSC");
    EXPECT_EQ(keyOrder("SET CONTROL ITEM FOR --------      X   DSC  ASC"), " DSC ");
    EXPECT_EQ(keyOrder("SET CONTROL ITEM FOR --------      X"), "");
}

// Each kind is recognized only at its fixed columns: index membership at 22 and 39, owner and set
// markers after exactly one leading blank, and text counts only within the first columns, one
// column further right being outside them.
TEST(ReportLayoutTest, LineKindsAtFixedColumns) {
    EXPECT_EQ(indexMembershipName(at({{22, "EMP-NAME-NDX"}, {39, "INDEX MEMBER"}})), "EMP-NAME-NDX");
    EXPECT_FALSE(indexMembershipName(at({{22, "EMP-NAME-NDX"}, {40, "INDEX MEMBER"}})));
    EXPECT_EQ(ownerLineName(" OWNER.... DEPARTMENT"), "DEPARTMENT");
    EXPECT_FALSE(ownerLineName("OWNER.... DEPARTMENT"));
    EXPECT_EQ(memberLineName("      MEMBER... EMPLOYEE"), "ER... EMPLOYEE");  // fixed columns 11-27
    EXPECT_EQ(setBlockName(" SET...... DEPT-EMPLOYEE   ORDER"), "DEPT-EMPLOYEE");
    EXPECT_EQ(columnOneRecordName(" RECORD NAME........ EMPLOYEE         RECORD ID"), "EMPLOYEE");
    EXPECT_FALSE(columnOneRecordName("  RECORD NAME........ EMPLOYEE"));
    EXPECT_TRUE(hasTextInFirstColumns("                   X"));
    EXPECT_FALSE(hasTextInFirstColumns("                    X"));
}

}  // namespace
