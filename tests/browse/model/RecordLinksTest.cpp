// A record's box, owners and members, and the schema and record lists.

#include "browse/model/RecordLinks.h"
#include "browse/model/RecordLists.h"

#include "ProgramFixture.h"
#include "RecordRows.h"
#include "SchemaRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::browse;
using namespace qm::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Only the database from ProgramFixture is needed, so the fixture adds nothing of its own.
class RecordLinksTest : public ::testing::Test, protected ProgramFixture {};

TEST_F(RecordLinksTest, OwnersAndMembersOnceEachSortedAndInTheSchema) {
    addSet(db, "EMPSCHM", "OFFICE", "EMPLOYEE", "OFFICE-EMPLOYEE");
    addSet(db, "EMPSCHM", "DEPARTMENT", "EMPLOYEE", "DEPT-EMPLOYEE");
    // DEPARTMENT owns EMPLOYEE through two sets but is listed once.
    addSet(db, "EMPSCHM", "DEPARTMENT", "EMPLOYEE", "DEPT-MANAGER");
    addSet(db, "EMPSCHM", "EMPLOYEE", "SKILL", "EMP-SKILL");
    addSet(db, "EMPSCHM", "EMPLOYEE", "COVERAGE", "EMP-COVERAGE");
    addSet(db, "OTHER", "PLANT", "EMPLOYEE", "PLANT-EMPLOYEE");

    // The name is given with spaces and in lower case, and the OTHER schema's PLANT is left out of
    // the owners.
    const RecordLinks links = recordLinks(db, "EMPSCHM", " employee ");
    EXPECT_THAT(links.owners, ElementsAre("DEPARTMENT", "OFFICE"));
    EXPECT_THAT(links.members, ElementsAre("COVERAGE", "SKILL"));
    EXPECT_FALSE(links.box.has_value());  // no Record_Details row

    // An empty schema name searches every schema, so PLANT joins the owners.
    EXPECT_THAT(recordLinks(db, "", "EMPLOYEE").owners, ElementsAre("DEPARTMENT", "OFFICE", "PLANT"));
    EXPECT_THAT(recordLinks(db, "EMPSCHM", "SKILL").members, IsEmpty());
}

TEST_F(RecordLinksTest, TheBoxShowsBlanksForNullColumns) {
    // The null dn and area columns become single blanks in the box, and the stored "Employee" is
    // shown as "EMPLOYEE".
    addRecordRow(db, {"EMPSCHM", "Employee", "1001", "CALC", "EMP-ID", "F", "120", std::nullopt, std::nullopt});
    const RecordLinks links = recordLinks(db, "EMPSCHM", "EMPLOYEE");
    ASSERT_TRUE(links.box.has_value());
    const RecordBox& b = *links.box;
    EXPECT_THAT(std::vector<std::string>({b.recordName, b.tableId, b.recType, b.recLen, b.recMode, b.recKey, b.dn,
                                          b.areaName}),
                ElementsAre("EMPLOYEE", "1001", "F", "120", "CALC", "EMP-ID", " ", " "));
}

TEST_F(RecordLinksTest, SchemaAndRecordListsAreTrimmedSortedAndRecordsOnly) {
    // The trailing space in "INVSCHM " and the leading space in " DEPARTMENT" are trimmed away,
    // and the "Area" row is not listed as a record.
    addRecord(db, "INVSCHM ", "PART", std::nullopt);
    addRecord(db, "EMPSCHM", "OFFICE", std::nullopt);
    addRecord(db, "EMPSCHM", " DEPARTMENT", std::nullopt);
    addRecord(db, "EMPSCHM", "EMP-AREA", std::nullopt, "Area");
    EXPECT_THAT(schemaNames(db), ElementsAre("EMPSCHM", "INVSCHM"));
    EXPECT_THAT(recordNames(db, "EMPSCHM"), ElementsAre("DEPARTMENT", "OFFICE"));
    EXPECT_THAT(recordNames(db, "NOSUCH"), IsEmpty());
}

}  // namespace
