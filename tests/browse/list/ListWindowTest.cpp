// The record list window over a small schema database, offscreen.

#include "browse/list/ListWindow.h"

#include "BrowseWindowFixture.h"
#include "RecordRows.h"
#include "SchemaRows.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

using namespace qm;
using namespace qm::browse;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

namespace {

// Each test fills the fixture's database through sample() or its own rows, and then calls open().
// Setups that must fail change the database before or after open.
class ListWindowTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    ListWindow* window = nullptr;

    // EMPLOYEE exists in both schemas with ids 415 and 999. DEPARTMENT owns EMPLOYEE through two
    // sets, and INVSCHM's PART also owns an EMPLOYEE. The tests use these rows to check that
    // owners are listed once and only from the shown schema.
    void sample() {
        test::addRecordRow(db, {"EMPSCHM", "DEPARTMENT", "410"});
        test::addRecordRow(db, {"EMPSCHM", "EMPLOYEE", "415", "CALC", "EMP-ID", "F", "116", "DN", std::nullopt});
        test::addRecordRow(db, {"EMPSCHM", "SKILL", "455"});
        test::addRecordRow(db, {"INVSCHM", "PART", "500"});
        test::addRecordRow(db, {"INVSCHM", "EMPLOYEE", "999"});
        test::addSet(db, "EMPSCHM", "DEPARTMENT", "EMPLOYEE", "DEPT-EMPLOYEE");
        test::addSet(db, "EMPSCHM", "DEPARTMENT", "EMPLOYEE", "DEPT-HEAD");
        test::addSet(db, "EMPSCHM", "EMPLOYEE", "SKILL", "EMP-SKILL");
        test::addSet(db, "INVSCHM", "PART", "EMPLOYEE", "PART-EMPLOYEE");
        test::addElement(db, "EMPSCHM", "EMPLOYEE", "02", "EMP-ID", "DISPLAY");
    }
    // Form_Load fills the grids and shows the first record at once, so a failure or a missing
    // database shows up during open().
    void open() {
        window = new ListWindow(lookContext, {program.folder(), db, log, ui, busy(), popups});
        window->Form_Load(*area);
    }
    // Empty cells read as "", so the blank row each grid ends with shows up as a trailing "".
    static QStringList column(const QTableWidget& grid) {
        QStringList texts;
        for (int r = 0; r < grid.rowCount(); ++r) texts << (grid.item(r, 0) ? grid.item(r, 0)->text() : "");
        return texts;
    }
    static QStringList entries(const QListWidget& list) {
        QStringList texts;
        for (int r = 0; r < list.count(); ++r) texts << list.item(r)->text();
        return texts;
    }
    // Looks a control up by name and reads it as a label.
    QString label(const char* name) const { return static_cast<QLabel&>(window->control(name)).text(); }
};

TEST_F(ListWindowTest, LoadListsSchemasAndShowsTheFirstRecord) {
    sample();
    open();
    EXPECT_EQ(window->objectName(), "frm_Listview");
    EXPECT_EQ(window->lblCaption().text(), "RECORDS LISTVIEW");
    EXPECT_EQ(window->FlxGrid0().horizontalHeaderItem(0)->text(), "DICTIONARY");
    // Schemas are listed once each, followed by a blank row. The first schema is selected, and its
    // records fill the record grid.
    EXPECT_EQ(column(window->FlxGrid0()), QStringList({"EMPSCHM", "INVSCHM", ""}));
    EXPECT_EQ(window->FlxGrid0().currentRow(), 0);
    EXPECT_EQ(window->FlxGrid0().selectedItems().size(), 1);
    EXPECT_EQ(window->FlxGrid0().selectedItems().value(0)->text(), "EMPSCHM");
    EXPECT_EQ(window->FlxGrid3().horizontalHeaderItem(0)->text(), "RECORD");
    EXPECT_EQ(column(window->FlxGrid3()), QStringList({"DEPARTMENT", "EMPLOYEE", "SKILL", ""}));
    EXPECT_EQ(window->FlxGrid4().item(0, 1)->text(), " 410");

    // DEPARTMENT: no owners, one member.
    EXPECT_EQ(label("lblRecordname"), "DEPARTMENT");
    // A record with no owners disables the owner list and hides its arrow and line. A record with
    // members lists them and shows the other arrow.
    EXPECT_FALSE(window->FromList().isEnabled());
    EXPECT_TRUE(window->control("imgArrow1").isHidden());
    EXPECT_TRUE(window->control("Line9").isHidden());
    EXPECT_EQ(entries(window->ToList()), QStringList({"EMPLOYEE"}));
    EXPECT_TRUE(window->ToList().isEnabled());
    EXPECT_FALSE(window->control("imgArrow0").isHidden());

    EXPECT_THAT(traces(), IsSupersetOf({"Formlistview ---- Form_Load ---- Entered form Formlistview.....",
                                        "Formlistview ---- Form_Load ---- Initialize load....",
                                        "Formlistview ---- Form_Load ---- Done....."}));
    EXPECT_EQ(busyDepth, 0);
    window->frame()->show();
    EXPECT_TRUE(screenshot(*window, "list-window"));
}

TEST_F(ListWindowTest, ListClicksWalkFromRecordToRecordWithinTheSchema) {
    sample();
    open();
    window->ToList().setCurrentRow(0);  // a selection moved counts as a click
    // Moving to EMPLOYEE fills its detail labels from the record row and its element grid from the
    // element added in sample().
    EXPECT_EQ(label("lblRecordname"), "EMPLOYEE");
    EXPECT_EQ(label("lbltableid"), "415");
    EXPECT_EQ(label("lbldn"), "F");
    EXPECT_EQ(label("lblDN2"), "DN");
    EXPECT_EQ(label("lblareaname"), " ");
    EXPECT_EQ(entries(window->FromList()), QStringList({"DEPARTMENT"}));  // once, and not INVSCHM's PART
    EXPECT_EQ(entries(window->ToList()), QStringList({"SKILL"}));
    EXPECT_EQ(window->flxgrid5().item(0, 1)->text(), " EMP-ID");
    EXPECT_EQ(window->FlxGrid3().currentRow(), 1);  // the record grid marks the record shown

    // SKILL owns nothing, so the member list is disabled and its line hidden, while EMPLOYEE
    // becomes its owner.
    window->ToList().setCurrentRow(0);
    EXPECT_EQ(label("lblRecordname"), "SKILL");
    EXPECT_FALSE(window->ToList().isEnabled());
    EXPECT_TRUE(window->control("Line11").isHidden());
    EXPECT_EQ(entries(window->FromList()), QStringList({"EMPLOYEE"}));
}

TEST_F(ListWindowTest, AClickOnAMemberMarksThatMemberInTheRecordGridAndNothingInTheNewLists) {
    // SOR-046 owns six members; its fourth owns six of its own.
    const auto name = [](const char* stem, int n) { return std::string(stem) + "-0" + std::to_string(n); };
    test::addRecordRow(db, {"SORSCHM", "SOR-046", "046"});
    for (int n = 1; n <= 6; ++n) {
        test::addRecordRow(db, {"SORSCHM", name("SOR-046", n), "1" + std::to_string(n)});
        test::addSet(db, "SORSCHM", "SOR-046", name("SOR-046", n), "SOR-SET-" + std::to_string(n));
        test::addRecordRow(db, {"SORSCHM", name("SOR-047", n), "2" + std::to_string(n)});
        test::addSet(db, "SORSCHM", name("SOR-046", 4), name("SOR-047", n), "SOR-SUB-" + std::to_string(n));
    }
    open();
    // Shown and processed so that visualItemRect gives real positions for the mouse clicks below.
    window->frame()->show();
    QApplication::processEvents();
    ASSERT_EQ(label("lblRecordname"), "SOR-046");
    ASSERT_EQ(window->FlxGrid3().currentItem()->text(), "SOR-046");

    const auto clickEntry = [](QListWidget& list, int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
        QApplication::processEvents();
    };
    const auto marked = [](const QTableWidget& grid) {
        return grid.selectedItems().size() == 1 ? grid.selectedItems().first()->text() : QString("<none>");
    };
    // Row 3 is SOR-046-04, which owns the six SOR-047 records. The lists built for it start with
    // no selection and no current row.
    clickEntry(window->ToList(), 3);
    EXPECT_EQ(label("lblRecordname"), "SOR-046-04");
    EXPECT_EQ(marked(window->FlxGrid3()), "SOR-046-04");
    EXPECT_EQ(entries(window->ToList()).size(), 6);
    EXPECT_TRUE(window->ToList().selectedItems().isEmpty());
    EXPECT_EQ(window->ToList().currentRow(), -1);
    EXPECT_TRUE(window->FromList().selectedItems().isEmpty());

    // Row 5 is SOR-047-06, which owns nothing. Its owner list then leads back to SOR-046-04.
    clickEntry(window->ToList(), 5);
    EXPECT_EQ(label("lblRecordname"), "SOR-047-06");
    EXPECT_EQ(marked(window->FlxGrid3()), "SOR-047-06");
    EXPECT_FALSE(window->ToList().isEnabled());
    EXPECT_EQ(entries(window->FromList()), QStringList({"SOR-046-04"}));
    clickEntry(window->FromList(), 0);
    EXPECT_EQ(label("lblRecordname"), "SOR-046-04");
    EXPECT_EQ(marked(window->FlxGrid3()), "SOR-046-04");
    EXPECT_TRUE(window->FromList().selectedItems().isEmpty());
    EXPECT_TRUE(window->ToList().selectedItems().isEmpty());
}

TEST_F(ListWindowTest, GridClicksListAndShowRecordsAndIgnoreTheEmptyRow) {
    sample();
    open();
    // Choosing INVSCHM lists its records and shows the first one, EMPLOYEE. Its id is INVSCHM's
    // 999 and not EMPSCHM's 415.
    window->FlxGrid0().setCurrentCell(1, 0);
    window->FlxGrid0_Click();
    EXPECT_EQ(column(window->FlxGrid3()), QStringList({"EMPLOYEE", "PART", ""}));
    EXPECT_EQ(label("lbltableid"), "999");  // INVSCHM's EMPLOYEE
    EXPECT_EQ(entries(window->FromList()), QStringList({"PART"}));

    window->FlxGrid3().setCurrentCell(1, 0);
    window->FlxGrid3_Click();
    EXPECT_EQ(label("lblRecordname"), "PART");

    // The trailing blank row is ignored before any busy hold is taken, so the count stays the same
    // and the record shown does not change.
    const int holds = busyCount;
    window->FlxGrid3().setCurrentCell(2, 0);
    window->FlxGrid3_Click();
    EXPECT_EQ(busyCount, holds);
    EXPECT_EQ(label("lblRecordname"), "PART");
}

TEST_F(ListWindowTest, AFailingQueryUnderAClickIsReportedAndTheWindowStays) {
    sample();
    open();
    // With the connection table dropped, the click fails after the grids are filled. It shows one
    // error box and releases the busy hold.
    db.execute("DROP TABLE Connection_Details");
    window->FlxGrid3().setCurrentCell(1, 0);
    window->FlxGrid3_Click();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, "Error...");
    EXPECT_EQ(busyDepth, 0);
    EXPECT_EQ(window->FlxGrid4().item(0, 1)->text(), " 415");  // the grids were filled before the failure
}

TEST_F(ListWindowTest, AFailureShowingTheFirstRecordIsToldAndTheListsAreStillFilledWhole) {
    sample();
    // Dropped before loading, so the failure comes while the first record is shown. The schema and
    // record grids are still filled in full.
    db.execute("DROP TABLE Connection_Details");
    open();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, "Error...");
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_THAT(errorLines()[0], ::testing::HasSubstr("Formlistview ---- LoadRecordsList ---- "));
    EXPECT_EQ(column(window->FlxGrid0()), QStringList({"EMPSCHM", "INVSCHM", ""}));
    EXPECT_EQ(column(window->FlxGrid3()), QStringList({"DEPARTMENT", "EMPLOYEE", "SKILL", ""}));
    EXPECT_EQ(busyDepth, 0);
}

TEST_F(ListWindowTest, AMissingDatabaseIsToldAndLeavesTheWindowEmpty) {
    // With no database file, loading only tells the user and logs it, leaving each grid with just
    // its blank row.
    std::filesystem::remove(program.folder().database());
    open();
    EXPECT_THAT(ui.texts(), ElementsAre("Please locate and extract IDMS Report File."));
    EXPECT_THAT(traces(), IsSupersetOf({"Formlistview ---- Form_Load ---- Database does not exist....."}));
    EXPECT_EQ(column(window->FlxGrid0()), QStringList({""}));
}

}  // namespace
