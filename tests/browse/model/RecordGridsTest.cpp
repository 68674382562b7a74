// The detail and layout grids of one record, in both styles.

#include "browse/model/ColumnSizing.h"
#include "browse/model/RecordGrids.h"

#include "ProgramFixture.h"
#include "RecordRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::browse;
using namespace qm::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The details and layout grids are members, so successive fill calls write into the same grids and
// a test can check what a later fill leaves of an earlier one.
class RecordGridsTest : public ::testing::Test, protected ProgramFixture {
protected:
    TextGrid details, layout;

    // Fills both member grids for one record, in the given style, from EMPSCHM unless told
    // otherwise.
    RecordGridFill fill(RecordGridStyle style, const std::string& name, const std::string& schema = "EMPSCHM") {
        return fillRecordGrids(db, style, schema, name, details, layout);
    }
    static std::vector<std::string> column(const TextGrid& grid, std::int32_t c) {
        std::vector<std::string> texts;
        for (std::int32_t r = 0; r < grid.rows(); ++r) texts.push_back(grid.text(r, c));
        return texts;
    }
    // The record gets four index slots, one null and one a single blank, and one index entry with
    // three sort keys, the middle one without an order.
    void employeeWithKeys() {
        addRecordRow(db, {"EMPSCHM", "EMPLOYEE", "1001", "CALC", "EMP-ID", "F", "120", "DN", "EMP-AREA",
                          {"EMP-NAME-NDX", std::nullopt, "EMP-SSN-NDX", " "}});
        addIndexEntry(db, "EMPSCHM", "EMPLOYEE", "",
                      {{"EMP-LAST", "ASC"}, {"EMP-FIRST", std::nullopt}, {"EMP-ID", "DESC"}});
    }
};

TEST_F(RecordGridsTest, IsolationStylePlacesItemsKeysAndIndexes) {
    employeeWithKeys();
    const RecordGridFill result = fill(RecordGridStyle::Isolation, "EMPLOYEE");
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.recordName, "EMPLOYEE");
    // Rows 7 to 9 hold the three sort keys, row 10 stays empty, and the INDEX(S) label starts at
    // row 11; the null and blank index slots are skipped, so only two indexes follow.
    EXPECT_THAT(column(details, 0),
                ElementsAre("RECORD ITEM", "RECORD NAME", "TABLE ID", "RECORD MODE", "RECORD KEY", "RECORD TYPE",
                            "RECORD LENGTH", "", "", "", "", "INDEX(S)", "", "", ""));
    // Values carry one leading space; the key without an order shows its order as a blank, giving
    // " EMP-FIRST" plus two spaces.
    EXPECT_THAT(column(details, 1),
                ElementsAre("RECORD VALUE", " EMPLOYEE", " 1001", " CALC", " EMP-ID", " F", " 120", " EMP-LAST ASC",
                            " EMP-FIRST  ", " EMP-ID DESC", "", " EMP-NAME-NDX", " EMP-SSN-NDX", "", ""));
}

TEST_F(RecordGridsTest, ListStyleNamesAnEmptyCalcKeySortButKeepsANullOne) {
    employeeWithKeys();
    fill(RecordGridStyle::List, "EMPLOYEE");
    // The list style uses shorter labels and one fewer row, so IDX sits at row 10 and the second
    // index at row 11.
    EXPECT_THAT(column(details, 0), ElementsAre("ITEM", "ID", "MODE", "KEY", "TYPE", "LEN", "SORT", "", "", "",
                                                "IDX", "", "", ""));
    EXPECT_EQ(details.text(6, 1), " EMP-LAST ASC");
    EXPECT_EQ(details.text(11, 1), " EMP-SSN-NDX");

    // With an empty calc key the sort row's label reads SORT; once the key is NULL, the label cell
    // holds a single blank.
    db.execute("UPDATE Index_Details SET sortcalckey = NULL");
    fill(RecordGridStyle::List, "EMPLOYEE");
    EXPECT_EQ(details.text(6, 0), " ");
}

TEST_F(RecordGridsTest, WithoutKeysTheIndexLabelTakesTheSortRow) {
    RecordAttributes office{"EMPSCHM", "OFFICE"};
    office.indexes = {"OFFICE-NDX"};
    addRecordRow(db, office);
    employeeWithKeys();
    // EMPLOYEE is filled first so that the OFFICE checks show none of its sort-key rows remaining.
    fill(RecordGridStyle::Isolation, "EMPLOYEE");  // keys shown before do not carry over
    fill(RecordGridStyle::Isolation, "OFFICE");
    // Without sort keys the INDEX(S) label moves up to row 7 and the grid ends at 11 rows, against
    // 15 with three keys.
    EXPECT_EQ(details.rows(), 11);
    EXPECT_EQ(details.text(7, 0), "INDEX(S)");
    EXPECT_EQ(details.text(7, 1), " OFFICE-NDX");
    EXPECT_EQ(details.text(8, 1), "");
    fill(RecordGridStyle::List, "OFFICE");
    EXPECT_EQ(details.text(6, 0), "IDX");
}

TEST_F(RecordGridsTest, NullAttributesShowTwoBlanks) {
    addRecordRow(db, {"EMPSCHM", "SKILL", std::nullopt, std::nullopt});
    fill(RecordGridStyle::Isolation, "SKILL");
    // The null table id and the null mode each show as two blanks.
    EXPECT_EQ(details.text(2, 1), "  ");
    EXPECT_EQ(details.text(3, 1), "  ");
}

TEST_F(RecordGridsTest, AnUnknownNameLeavesTheDetailsEmptyAndBlanksThirtyLayoutRows) {
    const RecordGridFill result = fill(RecordGridStyle::Isolation, "NOSUCH");
    EXPECT_FALSE(result.found);
    // With no record, the details grid drops back to two empty rows, while the layout keeps its
    // header row, 30 blank body rows and one empty last row.
    EXPECT_EQ(details.rows(), 2);
    EXPECT_EQ(details.text(1, 0), "");
    EXPECT_EQ(layout.rows(), 32);
    EXPECT_EQ(layout.text(0, 5), "OCCUR COUNT");
    EXPECT_THAT(column(layout, 3), Contains(" ").Times(30));
    EXPECT_EQ(layout.text(31, 0), "");
}

TEST_F(RecordGridsTest, LayoutRowCountsAroundThirtyElements) {
    // Below 29 elements the body is padded to 30 rows; at 29 it is not, so 28 elements give 32
    // rows, 29 give 31, 30 give 32 and 31 give 33.
    for (const auto& [elements, rows, blankFrom] :
         std::vector<std::tuple<int, int, int>>{{28, 32, 29}, {29, 31, 0}, {30, 32, 0}, {31, 33, 0}}) {
        db.execute("DELETE FROM Record_layout");
        for (int i = 0; i < elements; ++i) addElement(db, "EMPSCHM", "EMPLOYEE", "02", "F" + std::to_string(i), "DISPLAY");
        fill(RecordGridStyle::Isolation, "EMPLOYEE");
        EXPECT_EQ(layout.rows(), rows) << elements;
        // Row 29 is padding when there are 28 elements; otherwise it holds the 29th element.
        EXPECT_EQ(layout.text(29, 0), blankFrom ? " " : " 02") << elements;
        EXPECT_EQ(layout.text(rows - 1, 0), "") << elements;
    }
}

TEST_F(RecordGridsTest, UsageShowsTwelveCharactersAndTheOccurrenceCount) {
    struct Case {
        std::optional<std::string> usage;
        const char* shown;
        const char* occurs;
        const char* count;
    };
    // Usage shows its first twelve characters with trailing blanks dropped; only an upper-case
    // OCCURS sets YES, and the count is everything after the first "OCCURS ", so "COMP-3 OCCURS 2
    // OCCURS 3" gives " 2 OCCURS 3".
    const Case cases[] = {
        {"DISPLAY     OCCURS 5", " DISPLAY", " YES", " 5"},
        {"DISPLAY     occurs 5", " DISPLAY", "", ""},
        {"COMP-3 OCCURS 2 OCCURS 3", " COMP-3 OCCUR", " YES", " 2 OCCURS 3"},
        {"DISPLAY-1 REDEFINES X", " DISPLAY-1 RE", "", ""},
        {std::nullopt, " ", "", ""},
    };
    for (const Case& c : cases) {
        db.execute("DELETE FROM Record_layout");
        addElement(db, "EMPSCHM", "EMPLOYEE", "02", "EMP-ID", c.usage, "9(4)");
        fill(RecordGridStyle::List, "EMPLOYEE");
        EXPECT_THAT(std::vector<std::string>({layout.text(1, 0), layout.text(1, 1), layout.text(1, 2)}),
                    ElementsAre(" 02", " EMP-ID", " 9(4)"));
        EXPECT_EQ(layout.text(1, 3), c.shown) << c.usage.value_or("(null)");
        EXPECT_EQ(layout.text(1, 4), c.occurs) << c.usage.value_or("(null)");
        EXPECT_EQ(layout.text(1, 5), c.count) << c.usage.value_or("(null)");
    }
}

TEST_F(RecordGridsTest, LookupsStayInTheRecordsSchema) {
    addRecordRow(db, {"OTHER", "EMPLOYEE", "9"});
    addElement(db, "OTHER", "EMPLOYEE", "02", "OTHER-FIELD", "DISPLAY");
    addIndexEntry(db, "OTHER", "EMPLOYEE", "", {{"OTHER-KEY", "ASC"}});
    addRecordRow(db, {"EMPSCHM", "EMPLOYEE", "1001"});
    addElement(db, "EMPSCHM", "EMPLOYEE", "02", "EMP-ID", "DISPLAY");
    // The lower-case name still finds EMPSCHM's EMPLOYEE, and nothing from the OTHER schema's
    // same-named record reaches either grid.
    fill(RecordGridStyle::Isolation, "employee");
    EXPECT_EQ(details.text(2, 1), " 1001");
    EXPECT_EQ(details.text(7, 1), "");
    EXPECT_EQ(layout.text(1, 1), " EMP-ID");
    // Row 2 is padding, not OTHER-FIELD from the other schema.
    EXPECT_EQ(layout.text(2, 1), " ");
}

TEST_F(RecordGridsTest, AFailingQueryIsSwallowedInIsolationAndThrownInTheList) {
    addRecordRow(db, {"EMPSCHM", "EMPLOYEE"});
    // Dropping Index_Details makes the index query fail: the isolation style still writes its
    // INDEX(S) label, while the list style throws db::DbError.
    db.execute("DROP TABLE Index_Details");
    EXPECT_NO_THROW(fill(RecordGridStyle::Isolation, "EMPLOYEE"));
    EXPECT_EQ(details.text(7, 0), "INDEX(S)");
    EXPECT_THROW(fill(RecordGridStyle::List, "EMPLOYEE"), db::DbError);
    EXPECT_EQ(details.text(1, 1), " 1001");  // what was written stays
}

TEST(ColumnSizingTest, WidestTextPlusMargin) {
    TextGrid grid;
    grid.setFormat("AB|C|D|E|F|G");
    grid.setText(1, 0, "  ABCD ");
    const auto measure = [](const std::string& text) { return 10.0 * static_cast<double>(text.size()); };
    // At 10 per character, column C measures 10 and gets 510, and "  ABCD " trimmed measures 40
    // and gets 540; the last column gets 5010.
    EXPECT_THAT(columnWidths(grid, kLayoutSizing, measure), ElementsAre(540, 510, 510, 510, 510, 5010));
    EXPECT_EQ(columnWidths(grid, kIsolationDetailsSizing, measure)[0], 570);
    EXPECT_THAT(columnWidths(grid, kListDetailsSizing, measure), ElementsAreArray({270, 3010, 3010, 3010, 3010, 3010}));
}

// A new grid has one column and rows 0 and 1 only, so writing row 2 fails, and after clear() row 1
// reads empty.
TEST(TextGridTest, ANewGridIsOneColumnOfTwoEmptyRows) {
    TextGrid grid;
    EXPECT_EQ(grid.text(0, 0), "");
    EXPECT_TRUE(grid.setText(1, 0, "A"));
    EXPECT_FALSE(grid.setText(2, 0, "B"));
    grid.clear();
    EXPECT_EQ(grid.text(1, 0), "");
}

}  // namespace
