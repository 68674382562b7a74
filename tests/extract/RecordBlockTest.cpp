// Finding and reading a record's block.

#include "extract/RecordBlock.h"

#include "ReportLines.h"

#include <gtest/gtest.h>

using namespace qm::extract;
using namespace qm::extract::test;

namespace {

// The heading after which element lines are read.
const std::string kDataItem = "0DATA ITEM      USAGE";

// Record length at column 2, location mode at column 41 and its key at column 73.
std::string modeLine(const std::string& key) {
    return at({{2, "RECORD LENGTH...... FIXED"}, {41, "LOCATION MODE...... CALC USING"}, {73, key}});
}

// The EMP name line must carry EMP as a whole word, so the earlier EMPLOYEE block is passed over;
// values are trimmed, so the length "         8" becomes "8".
TEST(RecordBlockTest, AShortNameDoesNotTakeTheBlockOfALongerOne) {
    const auto report = reportOf({recordNameLine("EMPLOYEE", "0415", "       116"), modeLine("EMP-ID"), kDataItem,
                                  elementLine("02", "EMP-ID"), recordNameLine("EMP", "0999", "         8"),
                                  modeLine("EMP-KEY"), kDataItem, elementLine("02", "EMP-KEY")});
    const auto block = readRecordBlock(report, "EMP");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->recordId, "0999");
    EXPECT_EQ(block->blockLength, "8");
    ASSERT_EQ(block->elements.size(), 1u);
    EXPECT_EQ(block->elements[0].name, "EMP-KEY");
}

// The OFFICE name line ends the DEPT block, so neither its DLGTH nor the WITHIN after it overrides
// DEPT's values; the area comes from WITHIN and the mode word is the first word after the
// location-mode marker.
TEST(RecordBlockTest, TheLineThatEndsABlockGivesItNoValues) {
    const auto report = reportOf({recordNameLine("DEPT", "0410", "        56"), modeLine("DEPT-ID"),
                                  at({{2, "WITHIN............. ORG-REGION"}}), kDataItem, elementLine("02", "DEPT-ID"),
                                  recordNameLine("OFFICE", "0450", "        76") + "  DLGTH=        40",
                                  at({{2, "WITHIN............. OTHER-REGION"}})});
    const auto block = readRecordBlock(report, "DEPT");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->recordId, "0410");
    EXPECT_EQ(block->blockLength, "56");
    EXPECT_EQ(block->area, "ORG-REGION");
    EXPECT_EQ(block->locationKey, "DEPT-ID");
    EXPECT_EQ(block->modeWord, "CALC");
    EXPECT_EQ(block->recordLengthValue, "FIXED");
}

// Without a DATA ITEM heading the block runs until another record's name line; a second NOTE name
// line does not end it, so the WITHIN below it still gives the area.
TEST(RecordBlockTest, ABlockWithoutElementListEndsAtAnotherRecordButNotAtItsOwnNameLine) {
    const auto report = reportOf({recordNameLine("NOTE", "0700", "       200"), modeLine("NOTE-KEY"),
                                  recordNameLine("NOTE", "0700", "       200") + " CONTINUED",
                                  at({{2, "WITHIN............. NOTE-REGION"}}),
                                  recordNameLine("NEXT", "0800", "         8"), modeLine("NEXT-KEY"), kDataItem,
                                  elementLine("02", "NEXT-ID")});
    const auto block = readRecordBlock(report, "NOTE");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->area, "NOTE-REGION");
    EXPECT_EQ(block->recordId, "0700");
    EXPECT_EQ(block->locationKey, "NOTE-KEY");
    EXPECT_TRUE(block->elements.empty());
}

// A block whose element list reaches the end of the report keeps every element read.
TEST(RecordBlockTest, TheEndOfTheReportEndsABegunBlock) {
    const auto report = reportOf({recordNameLine("LAST", "0900", "         8"), modeLine("LAST-KEY"), kDataItem,
                                  elementLine("02", "LAST-A"), elementLine("02", "LAST-B")});
    const auto block = readRecordBlock(report, "LAST");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->elements.size(), 2u);
    EXPECT_EQ(block->blockLength, "8");
}

// The CALC set line ends the element list, so the element after it is not taken.
TEST(RecordBlockTest, TheElementListEndsAtTheCalcSetLine) {
    const auto report = reportOf({recordNameLine("LAST", "0900", "         8"), kDataItem, elementLine("02", "A"),
                                  " SET...... CALC", elementLine("02", "NOT-MINE")});
    const auto block = readRecordBlock(report, "LAST");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->elements.size(), 1u);
}

// A name line with a missing or blank length, or another record's name, never begins the block;
// below, the first LONE line is skipped, the second begins it, and the later DLGTH value 10
// replaces its length 12.
TEST(RecordBlockTest, TheBlockBeginsOnlyWhereTheNameLineGivesALength) {
    EXPECT_FALSE(readRecordBlock(reportOf({" RECORD NAME........ LONE"}), "LONE"));
    EXPECT_FALSE(readRecordBlock(reportOf({recordNameLine("LONE", "1", "          ")}), "LONE"));
    EXPECT_FALSE(readRecordBlock(reportOf({recordNameLine("OTHER", "1", "        12")}), "LONE"));

    const auto report = reportOf({recordNameLine("LONE", "1", ""), recordNameLine("LONE", "2", "        12"),
                                  at({{2, "COMPRESSED"}, {80, "DLGTH=        10"}}), kDataItem,
                                  elementLine("02", "A")});
    const auto block = readRecordBlock(report, "LONE");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->recordId, "2");
    EXPECT_EQ(block->blockLength, "10");
}

// 700 elements are all kept, the last one included.
TEST(RecordBlockTest, EveryElementOfALongListIsKept) {
    std::vector<std::string> lines = {recordNameLine("WIDE", "1", "      9999"), kDataItem};
    for (int i = 0; i < 700; ++i) lines.push_back(elementLine("02", "FIELD-" + std::to_string(i)));
    const SchemaReport report = reportOf(lines);
    const auto block = readRecordBlock(report, "WIDE");
    ASSERT_TRUE(block);
    ASSERT_EQ(block->elements.size(), 700u);
    EXPECT_EQ(block->elements.back().name, "FIELD-699");
}

// The text is the name, then id, record length, block length and mode word, then location key and
// the third argument, then the area, each group separated by a CRLF-wrapped rule of 32
// underscores; empty key and argument still give " | ", and nothing follows the area.
TEST(RecordBlockTest, InformationJoinsTheValuesUnderRules) {
    RecordBlock block;
    block.recordId = "0600";
    block.recordLengthValue = "FIXED";
    block.blockLength = "4";
    block.modeWord = "DIRE";
    const std::string rule(32, '_');
    EXPECT_EQ(recordInformation("REGION", block, ""),
              "REGION\r\n" + rule + "\r\n0600 | FIXED | 4 | DIRE\r\n" + rule + "\r\n | \r\n" + rule + "\r\n");
    block.locationKey = "R-KEY";
    block.area = "ORG-REGION";
    EXPECT_EQ(recordInformation("REGION", block, "DN"),
              "REGION\r\n" + rule + "\r\n0600 | FIXED | 4 | DIRE\r\n" + rule + "\r\nR-KEY | DN\r\n" + rule +
                  "\r\nORG-REGION");
}

}  // namespace
