// What the pop-ups show for a record or a schema, and where a node's saved
// drawing is found.

#include "browse/model/NodePopupTexts.h"
#include "browse/model/SavedDrawing.h"

#include "ProgramFixture.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace qm;
using namespace qm::browse;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// The fixture reaches the schema database through db, which comes from ProgramFixture, so each
// test starts from that fixture's tables.
class NodePopupTextsTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    // Inserts one Record_Details row with a fixed record type 'F', length '120', mode 'CALC', key
    // 'EMP-ID' and a null dn; the table id is a space, a zero and the schema name's length, so
    // "EMPSCHM" gives " 07".
    void addRecord(const std::string& schema, const std::string& name, const db::Param& area,
                   const std::string& type = "Record") {
        db.execute(
            "INSERT INTO Record_Details (schemaname, Recordname, recordtype, tableid, rectype, reclen, Recmode, "
            "reckey, dn, areaname) VALUES (?, ?, ?, ?, 'F', '120', 'CALC', ?, ?, ?)",
            {schema, name, type, std::string(" 0" + std::to_string(schema.size())), std::string("EMP-ID"),
             db::Param(nullptr), area});
    }
};

TEST_F(NodePopupTextsTest, ARecordShowsItsOwnSchemasRowAsStored) {
    addRecord("INVSCHM", "Employee", std::string("INV-AREA"));
    // The trailing space in "EMP-AREA " lets the expected texts show that the area name comes back
    // untrimmed.
    addRecord("EMPSCHM", "Employee", std::string("EMP-AREA "));
    addRecord("EMPSCHM", "OTHER", std::string("X"), "Element");

    // The row is stored as "Employee" but asked for as "EMPLOYEE", so the lookup ignores letter
    // case.
    const auto texts = recordPopupTexts(db, "EMPSCHM", "EMPLOYEE");
    ASSERT_TRUE(texts);
    // The labels do not follow the column names: lbldn carries the record type "F" and lblDN2
    // carries the null dn as a single blank.
    EXPECT_THAT(*texts, ElementsAre(Pair("lblRecordname", "EMPLOYEE"), Pair("lbltableid", " 07"),
                                    Pair("lbldn", "F"), Pair("lblreclen", "120"), Pair("lblrecmode", "CALC"),
                                    Pair("lblreckey", "EMP-ID"), Pair("lblDN2", " "),
                                    Pair("lblareaname", "EMP-AREA ")));
    // Without a schema the first row of any schema decides.
    EXPECT_EQ(recordPopupTexts(db, "", "EMPLOYEE")->back().second, "INV-AREA");
    // OTHER is stored with type "Element", so only rows of type "Record" give texts.
    EXPECT_FALSE(recordPopupTexts(db, "EMPSCHM", "OTHER"));
    // A name carrying quote syntax matches no row instead of widening the query.
    EXPECT_FALSE(recordPopupTexts(db, "EMPSCHM", "EMPLOYEE' OR '1'='1"));
}

TEST_F(NodePopupTextsTest, ASchemaShowsItsTrimmedHeader) {
    // The stored name has a trailing space, the release a leading one, and the date is NULL.
    db.execute("INSERT INTO schema_details VALUES ('EMPSCHM ', ' 17.0', '100', NULL)");
    // Asked in lower case with a trailing space, the schema is still found.
    const auto texts = schemaPopupTexts(db, "empschm ");
    ASSERT_TRUE(texts);
    // Each value is trimmed and put after its caption; the NULL date leaves the caption with
    // nothing after it.
    EXPECT_THAT(*texts, ElementsAre(Pair("lblRecordname", "Schema Name: EMPSCHM"),
                                    Pair("lblSchemaRelease", "Release: 17.0"),
                                    Pair("lblschemaVersion", "Schema Version: 100"),
                                    Pair("lblschemadate", "Schema date: ")));
    EXPECT_FALSE(schemaPopupTexts(db, "INVSCHM"));
}

TEST(SavedDrawingTest, IsFoundWithoutRegardToLetterCaseTheLegacyFormTooAndTheNewerFirst) {
    test::TempFolder temp;
    const std::string folder = (temp.path() / "visio files").string() + "/";
    temp.write("visio files/EmpSchm/Employee.vsdx", "drawing");
    temp.write("visio files/EmpSchm/EmpSchm.vsdx", "drawing");
    temp.write("visio files/Loose.vsdx", "drawing");
    temp.write("visio files/EmpSchm/Skill.VSD", "legacy drawing");
    temp.write("visio files/EmpSchm/Employee.vsd", "legacy drawing");
    const std::string employee = (temp.path() / "visio files/EmpSchm/Employee.vsdx").string();

    // Both Employee.vsdx and Employee.vsd exist, and the .vsdx path is the one returned.
    EXPECT_EQ(findSavedDrawing(folder, "EMPSCHM", "EMPLOYEE"), employee);
    EXPECT_EQ(findSavedDrawing(folder, "EmpSchm", "Employee"), employee);
    // A schema node, whose text is its schema's name, finds the drawing named after the schema
    // inside that schema's folder.
    EXPECT_NE(findSavedDrawing(folder, "empschm", "EMPSCHM"), "");
    EXPECT_NE(findSavedDrawing(folder, "", "LOOSE"), "");  // a node without a schema
    // Only the legacy form exists here, with an upper-case extension, and it is still found.
    EXPECT_EQ(findSavedDrawing(folder, "EMPSCHM", "SKILL"), (temp.path() / "visio files/EmpSchm/Skill.VSD").string());
    EXPECT_EQ(findSavedDrawing(folder, "EMPSCHM", "OFFICE"), "");
    EXPECT_EQ(findSavedDrawing(folder, "INVSCHM", "PART"), "");
    EXPECT_EQ(findSavedDrawing("", "EmpSchm", "Employee"), "");  // no drawing folder set
    EXPECT_EQ(findSavedDrawing(folder, "..", "Loose"), "");        // names stay inside the folder
}

}  // namespace
