// The schema tree window's hover (pop-ups, drawing preview, drag start) and
// its search box, offscreen.

#include "browse/widgets/TreeHover.h"
#include "browse/widgets/TreeSearchBox.h"
#include "browse/tree/TreeWindow.h"
#include "core/SettingsStore.h"

#include "BrowseWindowFixture.h"
#include "SchemaRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <fstream>

using namespace qm;
using namespace qm::browse;
using qm::test::addEntryRecord;
using qm::test::addRecord;

namespace {

int px(int twips) { return (twips + 7) / 15; }

class TreeHoverTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    TreeWindow* window = nullptr;
    std::filesystem::path drawings = program.root() / "visio files";

    TreeHoverTest() {
        addEntryRecord(db, "EMPSCHM", "OFFICE");
        addRecord(db, "EMPSCHM", "OFFICE", "EMPLOYEE,SKILL");
        addRecord(db, "EMPSCHM", "EMPLOYEE", std::nullopt);
        addRecord(db, "EMPSCHM", "SKILL", std::nullopt);
        addEntryRecord(db, "INVSCHM", "EMPLOYEE");
        addRecord(db, "INVSCHM", "EMPLOYEE", std::nullopt);
        db.execute("UPDATE Record_Details SET areaname = schemaname || '-AREA', reclen = '88'");
        db.execute("INSERT INTO schema_details VALUES ('EMPSCHM', '17.0', '100', '01/02/2024')");
        std::filesystem::create_directories(drawings / "EmpSchm");
        std::ofstream(drawings / "EmpSchm" / "Employee.vsdx") << "drawing";
        std::ofstream(drawings / "EmpSchm" / "EMPSCHM.vsdx") << "drawing";
        settings.savevisiolocation(drawings.string() + "/");

        TreeWindowServices services{state, program.folder(), db, settings, log, ui, busy(), popups, nullptr,
                                    nullptr, {}, {}};
        window = new TreeWindow(lookContext, std::move(services));
        window->Form_Load(*area);
        window->loadtreeform();
    }

    // Node by its place in the order of adding: 0 EMPSCHM, 1 OFFICE,
    // 2 EMPLOYEE, 3 SKILL, 4 INVSCHM, 5 EMPLOYEE.
    QPoint at(std::int32_t node) const {
        return pointOf(window->Tview(), window->treeModel().indexOfNode(node));
    }
    void hover(std::int32_t node, Qt::MouseButtons buttons = Qt::NoButton) {
        window->hover()->Tview_MouseMove(buttons, at(node));
    }
    void hoverNowhere() { window->hover()->Tview_MouseMove(Qt::NoButton, QPoint(40, window->Tview().height() - 8)); }
    QString label(PopupWindow& popup, const char* name) { return popup.label(name)->text(); }
    PopupWindow& record() { return popups.frmToolTip(); }
    PopupWindow& schema() { return popups.frmToolTip2(); }
};

TEST_F(TreeHoverTest, ARecordNodeShowsItsOwnSchemasRowBesideThePointerAndItsDrawing) {
    hover(2);
    EXPECT_EQ(state.CurrentSchemaName, "EMPSCHM");
    ASSERT_TRUE(record().isVisible());
    EXPECT_EQ(label(record(), "lblRecordname"), "EMPLOYEE");
    EXPECT_EQ(label(record(), "lblareaname"), "EMPSCHM-AREA");
    EXPECT_EQ(label(record(), "lbltableid"), " ");  // Null shows as one blank
    EXPECT_EQ(label(record(), "lblreclen"), "88");
    const QPoint p = at(2);
    EXPECT_EQ(record().placeTwips(),
              QPoint(px(window->Left() + p.x() * 15 + 1000), px(window->Top() + p.y() * 15 + 1000)) * 15);
    EXPECT_EQ(window->drawingSource(), (drawings / "EmpSchm" / "Employee.vsdx").string());

    // The same name in another schema is another node: straight from one
    // to the other shows that schema's row; it has no drawing.
    window->Tview().expand(window->treeModel().indexOfNode(4));
    hover(5);
    EXPECT_EQ(state.CurrentSchemaName, "INVSCHM");
    EXPECT_EQ(label(record(), "lblareaname"), "INVSCHM-AREA");
    EXPECT_EQ(window->drawingSource(), "");

    // A drawing saved in the earlier format is shown too.
    std::ofstream(drawings / "EmpSchm" / "Skill.vsd") << "legacy drawing";
    hover(3);
    EXPECT_EQ(window->drawingSource(), (drawings / "EmpSchm" / "Skill.vsd").string());
}

TEST_F(TreeHoverTest, StayingOnANodeDoesNothingAgain) {
    hover(2);
    record().Hide();  // as a button would
    hover(2);
    EXPECT_FALSE(record().isVisible());

    hoverNowhere();  // clears the last node: A comes back after empty space
    EXPECT_EQ(window->hover()->LastHoverText(), "");
    hover(2);
    EXPECT_TRUE(record().isVisible());
}

TEST_F(TreeHoverTest, SchemaAndRecordPopupsTakeTurns) {
    hover(0);
    EXPECT_FALSE(record().isVisible());
    ASSERT_TRUE(schema().isVisible());
    EXPECT_EQ(label(schema(), "lblRecordname"), "Schema Name: EMPSCHM");
    EXPECT_EQ(label(schema(), "lblschemadate"), "Schema date: 01/02/2024");
    EXPECT_EQ(window->drawingSource(), (drawings / "EmpSchm" / "EMPSCHM.vsdx").string());

    hoverNowhere();  // empty space hides only the record pop-up
    EXPECT_TRUE(schema().isVisible());

    hover(1);
    EXPECT_FALSE(schema().isVisible());
    EXPECT_TRUE(record().isVisible());

    // A schema without a header row hides the schema pop-up, which keeps
    // its texts.
    schema().Show();
    hover(4);
    EXPECT_FALSE(record().isVisible());
    EXPECT_FALSE(schema().isVisible());
    EXPECT_EQ(label(schema(), "lblRecordname"), "Schema Name: EMPSCHM");
    EXPECT_EQ(state.CurrentSchemaName, "INVSCHM");
}

TEST_F(TreeHoverTest, AFailingLookupHidesThePopupAndIsLoggedOnceWithoutABox) {
    hover(1);
    ASSERT_TRUE(record().isVisible());
    db.execute("DROP TABLE Record_Details");
    hover(2);
    hover(2);
    EXPECT_FALSE(record().isVisible());
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_THAT(errorLines()[0], ::testing::HasSubstr("frmTreeview ---- Tview_MouseMove ---- "));
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(TreeHoverTest, PopupsNeverTakeTheFocusNorTheActiveWindow) {
    auto* text1 = window->findChild<QLineEdit*>("Text1");
    window->frame()->show();
    area->setActiveSubWindow(window->frame());
    text1->setFocus();
    QTest::keyClicks(text1, "EMP");
    QWidget* viewport = window->Tview().viewport();
    for (std::int32_t node : {0, 2, 3}) {
        QTest::mouseMove(viewport, viewport->mapFrom(&window->Tview(), at(node)));
        QApplication::processEvents();
    }
    EXPECT_EQ(window->hover()->LastHoverText(), "SKILL");
    EXPECT_TRUE(record().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), text1);
    EXPECT_EQ(area->activeSubWindow(), window->frame());
    QTest::keyClicks(text1, "LOYEE");
    EXPECT_EQ(text1->text(), "EMPLOYEE");
    // Nothing of the pop-ups is a window of the area, so the Window menu
    // cannot list them.
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(record().testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(TreeHoverTest, MovingWithTheLeftButtonFromAPressedNodeSelectsIt) {
    window->hover()->Tview_MouseDown(at(1));
    hover(3, Qt::LeftButton | Qt::RightButton);  // not the left button alone
    EXPECT_NE(window->Tview().currentIndex(), window->treeModel().indexOfNode(1));
    hover(2, Qt::LeftButton);
    EXPECT_EQ(window->Tview().currentIndex(), window->treeModel().indexOfNode(1));
}

TEST_F(TreeHoverTest, PointerMovesOverTheTreeReachTheHover) {
    // From another node first: Qt passes on no move to the spot where an
    // earlier test of the process left the pointer.
    QWidget* viewport = window->Tview().viewport();
    for (std::int32_t node : {0, 3}) {
        QTest::mouseMove(viewport, viewport->mapFrom(&window->Tview(), at(node)));
        QApplication::processEvents();
    }
    EXPECT_EQ(window->hover()->LastHoverText(), "SKILL");
}

TEST_F(TreeHoverTest, TheSearchBoxDrivesTheSearchAndShowsItsMode) {
    auto* text1 = window->findChild<QLineEdit*>("Text1");
    auto* caption = window->findChild<QLabel*>("BrisleButton1");
    ASSERT_TRUE(text1 && caption);
    text1->setFocus();
    EXPECT_EQ(text1->text(), "");  // the placeholder gave way
    text1->setText("employee");
    record().Show();
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(record().isVisible());
    EXPECT_EQ(window->Tview().currentIndex(), window->treeModel().indexOfNode(2));
    EXPECT_EQ(caption->text(), "NEXT");
    window->BrisleButton1_Click();
    EXPECT_EQ(window->Tview().currentIndex(), window->treeModel().indexOfNode(5));
    EXPECT_TRUE(window->treeModel().tree()[5].red);

    window->Tview().setFocus();  // leaving the box upper-cases it; the search goes on
    EXPECT_EQ(text1->text(), "EMPLOYEE");
    EXPECT_EQ(caption->text(), "NEXT");
    text1->setText("SKILL");
    EXPECT_EQ(caption->text(), "SEARCH");
    EXPECT_EQ(busyDepth, 0);
}

TEST_F(TreeHoverTest, Screenshot) {
    hover(0);
    hover(2);
    popups.frmToolTip2().Show();
    QApplication::processEvents();
    const QString folder = QM_SCREENSHOT_DIR;
    QDir().mkpath(folder);
    EXPECT_TRUE(mainWindow.grab().toImage().save(folder + "/tree-hover.png"));
}

}  // namespace
