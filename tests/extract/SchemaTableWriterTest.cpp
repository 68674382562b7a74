// Row identity in the schema tables: lookups by trimmed names without regard
// to letter case, and a second write to an index row.

#include "extract/SchemaTableWriter.h"

#include "TableDump.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::extract;
using qm::test::TestProgramFolder;

namespace {

// Reads count(*) as the text of the single result cell, so the tests compare it with strings such
// as "1".
std::string count(const db::Connection& db, const std::string& table) {
    return *db.query("SELECT count(*) FROM " + table).front().at(0);
}

TEST(SchemaTableWriterTest, RecordRowsAreFoundByTrimmedNameWhateverTheCase) {
    TestProgramFolder program;
    const db::Connection db = program.open();
    SchemaTableWriter writer(db);
    // The next two names match this one once trimmed and compared without case, and the blank one
    // adds no row, so Parents ends with one row.
    writer.AddParentRecord("EMPSCHM", "EMPLOYEE         ");
    writer.AddParentRecord("empschm", "Employee");
    writer.AddParentRecord("EMPSCHM", "   ");
    writer.AddRecordDetailsRow("EMPSCHM", "EMPLOYEE         ", "CALC", "DN");
    writer.AddRecordDetailsRow("EMPSCHM", "employee", "VIA", "");
    // Only the schema name differs here, which is enough for a second detail row.
    writer.AddRecordDetailsRow("OTHER", "EMPLOYEE", "VIA", "");
    EXPECT_EQ(count(db, "Parents"), "1");
    EXPECT_EQ(count(db, "Record_Details"), "2");
    // The stored name is the first write's, trimmed.
    EXPECT_EQ(db.query("SELECT Recordname, Recmode FROM Record_Details ORDER BY rowid").front().text("Recordname"),
              "EMPLOYEE");

    std::string members;
    // Outer spaces are trimmed from the connection text while the CR LF inside it stays.
    const Connection link{"DEPT", "EMPLOYEE", "DEPT-EMP", " MA\r\nLINKED "};
    writer.WriteConnectionDetails("EMPSCHM", link, members);
    // The same connection in another case adds no row and does not append its member again.
    writer.WriteConnectionDetails("EMPSCHM", Connection{"dept", "employee", "dept-emp", "OTHER"}, members);
    EXPECT_EQ(count(db, "Connection_Details"), "1");
    EXPECT_EQ(members, "EMPLOYEE");
    EXPECT_EQ(db.query("SELECT connection FROM Connection_Details").front().text("connection"), "MA\r\nLINKED");
}

TEST(SchemaTableWriterTest, ASecondWriteKeepsTheKeysAndAddsItsLines) {
    TestProgramFolder program;
    const db::Connection db = program.open();
    SchemaTableWriter writer(db);
    writer.WriteIndexDetails("EMPSCHM", "EMPLOYEE", IndexMembership{"NAME-NDX", {}, "NO KEYS"});
    // An index with no keys writes no row at all.
    EXPECT_EQ(count(db, "Index_Details"), "0");

    // Each key becomes a line of key, two spaces and order, ending in CR LF, as " LAST-NAME " + "
    // " + " ASC"; the blank key adds no line and leaves sortkey2 null.
    writer.WriteIndexDetails("EMPSCHM", "EMPLOYEE",
                             IndexMembership{"NAME-NDX", {{" LAST-NAME ", " ASC"}, {"   ", " ASC"}, {" FIRST", ""}}, "FIRST"});
    // The same index named in another case appends its line to the same row, keeps the first
    // write's sort keys and takes this write's trimmed option.
    writer.WriteIndexDetails("EMPSCHM", "EMPLOYEE", IndexMembership{"name-ndx", {{" CODE", " DSC"}}, " SECOND "});
    const db::Result rows = db.query("SELECT * FROM Index_Details");
    ASSERT_EQ(rows.size(), 1u);
    const db::Row& row = rows.front();
    EXPECT_EQ(row.text("Information"), " LAST-NAME    ASC\r\n FIRST  \r\n CODE   DSC\r\n");
    EXPECT_EQ(row.text("sortkey1"), "LAST-NAME");
    EXPECT_EQ(row.text("sortorder1"), "ASC");
    EXPECT_TRUE(row.isNull("sortkey2"));
    EXPECT_EQ(row.text("sortkey3"), "FIRST");
    EXPECT_EQ(row.text("sortorder3"), "");
    EXPECT_TRUE(row.isNull("sortkey4"));
    EXPECT_EQ(row.text("sortoption"), "SECOND");
    EXPECT_EQ(row.text("sortcalckey"), "");
}

}  // namespace
