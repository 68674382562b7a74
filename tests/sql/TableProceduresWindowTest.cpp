// The stored SQL statements window over the schema database, running its
// statements on the SQLite ODBC driver, offscreen.

#include "sql/windows/TableProceduresWindow.h"

#include "OdbcTestSetup.h"
#include "BrowseWindowFixture.h"

#include "browse/widgets/GridTable.h"
#include "sql/OdbcConnection.h"
#include "sql/StatementSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace qm;
using namespace qm::sql;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

constexpr const char* kPassword = "Pw-7f3a!quiet";

class TableProceduresWindowTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    TableProceduresWindow* window = nullptr;

    TableProceduresWindowTest() { test::OdbcTestSetup::instance(); }

    void open() {
        window = new TableProceduresWindow(lookContext, {db, log, ui});
        window->Form_Load(*area);
    }
    void type(const QString& dsn, const QString& user, const QString& password, const QString& statement) {
        window->txtdsnName().setText(dsn);
        window->txtUsername().setText(user);
        window->txtPassword().setText(password);
        window->txtSqlStatement().setPlainText(statement);
    }
    void saveAs(const QString& name) {
        window->txtProcName().setText(name);
        window->Save_Click();
    }
    // The user picks the entry in the drop-down list, whether or not it is the one shown.
    void pick(int row) {
        QComboBox& combo = window->Tprocs();
        combo.showPopup();
        combo.view()->setCurrentIndex(combo.model()->index(row, 0));
        QTest::keyClick(combo.view(), Qt::Key_Return);
    }
    void choose(const QString& name) { pick(window->Tprocs().findText(name)); }
    QStringList names() const {
        QStringList texts;
        for (int i = 0; i < window->Tprocs().count(); ++i) texts << window->Tprocs().itemText(i);
        return texts;
    }
    std::vector<std::string> storedRows() const {
        std::vector<std::string> rows;
        for (const auto& row : db.query("SELECT tableprocname, tableprocsql FROM tableprocedures ORDER BY rowid"))
            rows.push_back(row.textOr("tableprocname", "") + "|" + row.textOr("tableprocsql", "<null>"));
        return rows;
    }
    QStringList cells(int row) const {
        QStringList texts;
        const QTableWidget& grid = window->FlxGrid();
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (row == 0)
                texts << grid.horizontalHeaderItem(c)->text();
            else
                texts << (grid.item(row - 1, c) ? grid.item(row - 1, c)->text() : "");
        }
        return texts;
    }
    void execute(const QString& dsn, const QString& statement) {
        type(dsn, "scott", kPassword, statement);
        window->Execute_Click();
    }
};

TEST_F(TableProceduresWindowTest, SavedNamesRepeatAndDeleteRemovesEveryRowOfTheName) {
    // A skin that cannot be loaded is passed over, logged, and the window still opens in its place.
    skin.UseSkins = true;
    skin.SkinScheme = "Vanished";
    open();
    EXPECT_THAT(errorLines(), ::testing::Contains(::testing::HasSubstr(": TableProcedures ---- LoadSkins ---- ")));
    EXPECT_EQ(window->Width(), 12750);
    EXPECT_EQ(window->Left(), 500);
    EXPECT_EQ(window->objectName(), "TableProcedures");
    EXPECT_EQ(window->windowTitle(), "IDMS SQL ACCESS");
    EXPECT_EQ(window->lblCaption().text(), "IDMS SQL UTILITY");
    EXPECT_EQ(window->Tprocs().count(), 0);

    type("UserLite", "scott", kPassword, "select 1");
    saveAs("");
    EXPECT_THAT(ui.texts(), ElementsAre("New Program name is blank"));
    saveAs("A");
    type("UserLite", "scott", kPassword, "select 2");
    saveAs("A");
    saveAs("B");
    EXPECT_EQ(names(), QStringList({"A", "A", "B"}));
    // The list shows the name just saved beside the statement saved under it.
    EXPECT_EQ(window->Tprocs().currentIndex(), 2);
    EXPECT_EQ(window->Tprocs().currentText(), "B");
    EXPECT_EQ(window->txtSqlStatement().toPlainText(), "select 2");

    pick(1);  // the second "A" shows the first row of the name
    EXPECT_EQ(window->txtSqlStatement().toPlainText(), "select 1");
    window->Delete_Click();
    EXPECT_EQ(names(), QStringList({"B"}));
    EXPECT_EQ(storedRows(), std::vector<std::string>({"B|select 2"}));
    // The name left chosen shows its own statement.
    EXPECT_EQ(window->Tprocs().currentText(), "B");
    EXPECT_EQ(window->txtSqlStatement().toPlainText(), "select 2");
    window->Delete_Click();
    EXPECT_EQ(names(), QStringList());
    EXPECT_EQ(window->Tprocs().currentText(), "");
    EXPECT_EQ(window->txtSqlStatement().toPlainText(), "select 2");  // kept, under no name
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(TableProceduresWindowTest, TheOnlyStoredStatementLoadsWhenPickedAfterTheWindowIsOpenedAgain) {
    open();
    type("UserLite", "scott", kPassword, "select 1");
    saveAs("Q1");
    ASSERT_TRUE(window->unload());
    QApplication::processEvents();

    open();
    EXPECT_EQ(names(), QStringList({"Q1"}));
    // The name shown on opening is the statement shown.
    EXPECT_EQ(window->Tprocs().currentText(), "Q1");
    EXPECT_EQ(window->txtSqlStatement().toPlainText(), "select 1");
    window->txtSqlStatement().setPlainText("");
    window->txtdsnName().setText("");
    pick(0);  // the entry already shown
    EXPECT_EQ(window->txtdsnName().text(), "UserLite");
    EXPECT_EQ(window->txtUsername().text(), "scott");
    EXPECT_EQ(window->txtSqlStatement().toPlainText(), "select 1");
    // Picked again after editing the boxes, it loads again.
    window->txtSqlStatement().setPlainText("edited");
    pick(0);
    EXPECT_EQ(window->txtSqlStatement().toPlainText(), "select 1");
}

TEST_F(TableProceduresWindowTest, ANameWithAnApostropheTouchesOnlyItsOwnRows) {
    const QString tricky = "x' OR '1'='1";
    db.execute("INSERT INTO tableprocedures (tableprocname, dsn, username, password, tableprocsql) "
               "VALUES ('keep', 'UserLite', NULL, 'pw', 'select 3')");
    open();
    EXPECT_EQ(window->Tprocs().currentText(), "keep");
    EXPECT_EQ(window->txtdsnName().text(), "UserLite");  // the name chosen at load shows its statement

    type("UserLite", "scott", kPassword, "select 1");
    saveAs(tricky);
    choose(tricky);
    window->txtSqlStatement().setPlainText("select 9");
    window->Update_Click();
    EXPECT_EQ(storedRows(), std::vector<std::string>({"keep|select 3", tricky.toStdString() + "|select 9"}));

    window->txtProcName().setText("untouched");
    choose("keep");
    EXPECT_EQ(window->txtdsnName().text(), "UserLite");
    EXPECT_EQ(window->txtUsername().text(), " ");  // Null shows as a blank
    EXPECT_EQ(window->txtSqlStatement().toPlainText(), "select 3");
    EXPECT_EQ(window->txtProcName().text(), "untouched");

    choose(tricky);
    window->Delete_Click();
    EXPECT_EQ(storedRows(), std::vector<std::string>({"keep|select 3"}));

    // UPDATE of a name that is not saved does nothing.
    window->Tprocs().setEditText("nobody");
    window->Update_Click();
    EXPECT_EQ(storedRows(), std::vector<std::string>({"keep|select 3"}));
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(TableProceduresWindowTest, ExecuteShowsTheRowsInAGridTwoWiderAndTwoLonger) {
    {
        OdbcConnection lite = OdbcConnection::connect("UserLite", "", "", kDsnTimeoutSeconds);
        lite.execute("CREATE TABLE staff (id INTEGER, nickname TEXT)");
        lite.execute("INSERT INTO staff VALUES (1, 'Ann'), (2, NULL), (3, 'Bob')");
    }
    open();
    execute("UserLite", "SELECT id, nickname FROM staff ORDER BY id");
    EXPECT_TRUE(ui.boxes().empty());
    const QTableWidget& grid = window->FlxGrid();
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.rowCount() + 1, 5);  // the header row, three rows, one empty row
    EXPECT_EQ(cells(0), QStringList({"id", "nickname", "", ""}));
    EXPECT_EQ(cells(1), QStringList({"1", "Ann", "", ""}));
    EXPECT_EQ(cells(2), QStringList({"2", "", "", ""}));  // Null stays empty
    EXPECT_EQ(cells(4), QStringList({"", "", "", ""}));
    const auto& widths = window->FlxGrid().widthsTwips();
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_EQ(widths[2], 300);
    EXPECT_EQ(widths[3], 300);

    window->frame()->show();
    EXPECT_TRUE(screenshot(*window, "table-procedures-window"));

    // A result without rows: its headers and nothing else, and no error.
    execute("UserLite", "select 1 where 0");
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.rowCount() + 1, 2);
    EXPECT_EQ(cells(0), QStringList({"1", "", ""}));

    // A statement without a result set says what it changed.
    execute("UserLite", "UPDATE staff SET nickname = 'x' WHERE id >= 2");
    EXPECT_THAT(ui.texts(), ElementsAre("The statement was carried out. Rows affected: 2"));
}

TEST_F(TableProceduresWindowTest, RefusedStatementsAndNamesGiveTheExecuteErrorAndNoPasswordIsWritten) {
    open();
    EXPECT_EQ(window->txtPassword().echoMode(), QLineEdit::Password);
    const std::vector<QString> dataSources = {"UserLite", "NoSuchSource", "UserLite;Database=/tmp/other.db",
                                              "DRIVER={SQLite3}"};
    for (const QString& dsn : dataSources) execute(dsn, dsn == "UserLite" ? "SELEC nonsense" : "select 1");
    ASSERT_EQ(ui.texts().size(), dataSources.size());
    ASSERT_EQ(errorLines().size(), dataSources.size());
    for (std::size_t i = 0; i < dataSources.size(); ++i) {
        // The box and the error log say why.
        EXPECT_THAT(ui.texts()[i], StartsWith("Execute Error Encountered. Fix the Select statement.\r\n"));
        EXPECT_GT(ui.texts()[i].size(), std::string("Execute Error Encountered. Fix the Select statement.\r\n").size());
        EXPECT_THAT(errorLines()[i], HasSubstr(": TableProcedures ---- Execute_Click ---- "));
    }
    EXPECT_THAT(ui.texts()[0], HasSubstr("SELEC"));

    // Saving, choosing and a failing command write no password anywhere.
    saveAs("with password");
    choose("with password");
    db.execute("DROP TABLE tableprocedures");
    window->Update_Click();  // reported through the error log
    ASSERT_EQ(ui.boxes().back().title, "Error...");
    for (const auto& entry : std::filesystem::directory_iterator(program.folder().iniFolder()))
        EXPECT_THAT(test::readFile(entry.path()), Not(HasSubstr(kPassword))) << entry.path();
    EXPECT_THAT(ui.texts(), ::testing::Each(Not(HasSubstr(kPassword))));
}

}  // namespace
