/*
 * Stores, edits and runs named SQL statements. The combo lists every row of tableprocedures in the
 * order it was saved, and choosing an entry fills the boxes from the first row of that name. Save
 * adds a row, Update changes the first row of the shown name, and Delete removes every row of it,
 * each through StoredStatements on the schema connection. Execute ignores the store and runs the
 * boxes' statement on an ODBC connection of its own, then shows the outcome in the result grid.
 * loading_ keeps Tprocs_Click from filling the boxes while the list is being rebuilt.
 */
#include "sql/windows/TableProceduresWindow.h"

#include "browse/model/ColumnSizing.h"
#include "browse/widgets/GridTable.h"
#include "browse/widgets/TwipsRect.h"
#include "core/Database.h"
#include "core/GuardedHandler.h"
#include "core/LogBook.h"
#include "core/UiPort.h"
#include "look/controls/ControlTag.h"
#include "look/skin/WindowSize.h"
#include "sql/OdbcConnection.h"
#include "sql/OdbcError.h"
#include "sql/StatementSink.h"
#include "sql/StoredStatements.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qm::sql {

using browse::twipsRect;

namespace {

constexpr const char* kModule = "TableProcedures";
// Every result column, the empty ones included: its widest text and this.
constexpr browse::ColumnSizing kResultSizing{false, 300};

}  // namespace

// Only the controls are built here; the list is filled by Form_Load.
TableProceduresWindow::TableProceduresWindow(look::LookContext& look, TableProceduresWindowServices services)
    : look::SkinnedWindow(look, "TableProcedures", look::kSize850x510, "IDMS SQL UTILITY"),
      services_(std::move(services)) {
    setWindowTitle("IDMS SQL ACCESS");
    buildControls();
}

TableProceduresWindow::~TableProceduresWindow() = default;

void TableProceduresWindow::buildControls() {
    const auto label = [this](const char* text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setGeometry(twipsRect(left, top, 1500, 255));
        look::setTag(*l, "Label");
    };
    const auto box = [this](const char* name, const char* tip, int top) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setToolTip(tip);
        e->setGeometry(twipsRect(1800, top, 3495, 315));
        return e;
    };
    label("Select Program", 240, 750);
    // The combo is editable but NoInsert keeps typed text out of the list; Update and Delete act
    // on currentText, so a typed name that is saved is treated as that name.
    tprocs_ = new QComboBox(this);
    tprocs_->setObjectName("Tprocs");
    tprocs_->setToolTip("Name to Identify the Table procedure");
    tprocs_->setEditable(true);
    tprocs_->setInsertPolicy(QComboBox::NoInsert);
    tprocs_->setGeometry(twipsRect(1800, 720, 3495, 315));
    // The user's pick, also of the entry already shown (the only one, after a reopen).
    connect(tprocs_, &QComboBox::activated, this, [this] { Tprocs_Click(); });
    label("New Program", 240, 1170);
    txtProcName_ = box("txtProcName", "", 1140);
    label("DSN Name", 240, 1590);
    txtdsnName_ = box("txtdsnName", "Enter the name of CA-SERVER DSN", 1560);
    label("Username", 240, 2010);
    txtUsername_ = box("txtUsername", "Mainframe Username used to execute Table Procedure", 1980);
    label("Password", 240, 2430);
    txtPassword_ = box("txtPassword", "Mainframe Password used to execute Table Procedure", 2400);
    // The password is hidden on screen, but boxes() still reads it as plain text for saving and
    // for connecting.
    txtPassword_->setEchoMode(QLineEdit::Password);

    label("SQL Statement", 5520, 750);
    txtSqlStatement_ = new QPlainTextEdit(this);
    txtSqlStatement_->setObjectName("txtSqlStatement");
    txtSqlStatement_->setToolTip("Enter select statement to execute");
    txtSqlStatement_->setGeometry(twipsRect(5520, 1020, 6990, 1695));

    const auto button = [this](const char* name, const char* picture, const char* text, const char* tip, int left,
                               void (TableProceduresWindow::*action)()) {
        // The button rectangle is in twips, and every button sits on the same row at 2910.
        look::PictureButton& b = addPictureButton(name, picture, text, {left, 2910, 1425, 345});
        b.caption().setToolTip(tip);
        connect(&b, &look::PictureButton::clicked, this, action);
    };
    button("Save", "imgSave", "SAVE AS NEW", "Save as New query", 5520, &TableProceduresWindow::Save_Click);
    button("Update", "ImgUpdate", "UPDATE", "Update this query", 7080, &TableProceduresWindow::Update_Click);
    button("Delete", "ImgDelete", "DELETE", "Delete the saved query", 8640, &TableProceduresWindow::Delete_Click);
    button("Execute", "ImgExecute", "EXECUTE", "Fire the query", 10200, &TableProceduresWindow::Execute_Click);

    flxGrid_ = new browse::GridTable("FlxGrid", "Query Results", 6.75, this);
    flxGrid_->setGeometry(twipsRect(240, 3420, 12270, 3990));
    look::setTag(*flxGrid_, "grid");
    // Until a statement runs, the grid shows an empty two-column table.
    result_.setCols(2);
    flxGrid_->showGrid(result_);
}

void TableProceduresWindow::guarded(const char* handler, const std::function<void()>& body) {
    runGuarded(services_.log, services_.ui, kModule, handler, body);
}

// loading_ stays set while the window loads and the list fills, so no pick can fill the boxes in
// the meantime.
void TableProceduresWindow::Form_Load(QMdiArea& area) {
    loading_ = true;
    load(area);  // size name, skin, colours, size, place; a failed step is skipped
    guarded("Form_Load", [this] { LoadTableProcedureList(); });
    loading_ = false;
    // The name shown is the statement shown.
    if (tprocs_->currentIndex() >= 0) Tprocs_Click();
}

// The list is cleared before the connection check, so a closed schema database leaves an empty
// list.
void TableProceduresWindow::LoadTableProcedureList() {
    tprocs_->clear();
    if (!services_.schemaConnection.isOpen()) return;
    for (const std::string& name : StoredStatements(services_.schemaConnection).names())
        tprocs_->addItem(QString::fromStdString(name));
    // The first saved entry is chosen, but setCurrentIndex does not emit activated, so the caller
    // fills the boxes itself.
    if (tprocs_->count() > 0) tprocs_->setCurrentIndex(0);
}

// loading_ is reset on failure before the exception is rethrown to the guarded handler, so later
// picks are not blocked.
void TableProceduresWindow::reloadList() {
    loading_ = true;
    try {
        LoadTableProcedureList();
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}

// A name with no saved row, such as text typed into the combo, leaves the boxes as they are.
void TableProceduresWindow::Tprocs_Click() {
    if (loading_ || !services_.schemaConnection.isOpen()) return;
    guarded("Tprocs_Click", [this] {
        // When a name is saved more than once, every entry with that name shows the first row, and
        // Null fields show as a single blank.
        const auto found = StoredStatements(services_.schemaConnection).first(tprocs_->currentText().toStdString());
        if (!found) return;
        txtdsnName_->setText(QString::fromStdString(found->dsn));
        txtUsername_->setText(QString::fromStdString(found->username));
        txtPassword_->setText(QString::fromStdString(found->password));
        txtSqlStatement_->setPlainText(QString::fromStdString(found->statement));
    });
}

// Reads the four boxes in StatementSettings order: data source, user, password, statement.
StatementSettings TableProceduresWindow::boxes() const {
    return {txtdsnName_->text().toStdString(), txtUsername_->text().toStdString(),
            txtPassword_->text().toStdString(), txtSqlStatement_->toPlainText().toStdString()};
}

void TableProceduresWindow::Save_Click() {
    if (!services_.schemaConnection.isOpen()) return;
    // Only an empty name is refused; a name already saved gets one more row.
    if (txtProcName_->text().isEmpty()) {
        services_.ui.inform("New Program name is blank");
        return;
    }
    guarded("Save_Click", [this] {
        StoredStatements(services_.schemaConnection).add(txtProcName_->text().toStdString(), boxes());
        reloadList();
        // The new row, the last in the list, is the one the boxes show.
        tprocs_->setCurrentIndex(tprocs_->count() - 1);
    });
}

// The list is not reloaded because the name does not change; when no row has that name, nothing
// changes and the false result is not reported.
void TableProceduresWindow::Update_Click() {
    if (!services_.schemaConnection.isOpen()) return;
    guarded("Update_Click", [this] {
        StoredStatements(services_.schemaConnection).updateFirst(tprocs_->currentText().toStdString(), boxes());
    });
}

void TableProceduresWindow::Delete_Click() {
    if (!services_.schemaConnection.isOpen()) return;
    guarded("Delete_Click", [this] {
        // All rows sharing the shown name go, so duplicates vanish from the list together.
        StoredStatements(services_.schemaConnection).remove(tprocs_->currentText().toStdString());
        reloadList();
    });
    // The boxes show the entry now chosen; with none left they keep what
    // they show, under no name.
    if (tprocs_->currentIndex() >= 0) Tprocs_Click();
}

// There is no schema-connection check because Execute touches only the data source named in the
// boxes.
void TableProceduresWindow::Execute_Click() {
    const StatementSettings settings = boxes();
    try {
        // A connection of its own, by data-source name, user and password;
        // it ends with the command.
        OdbcConnection connection =
            OdbcConnection::connect(settings.dsn, settings.username, settings.password, kDsnTimeoutSeconds);
        const StatementOutcome outcome = connection.run(settings.statement);
        // result_ is reset only after the statement has run, so a failed connection or statement
        // shows the previous results again.
        result_ = browse::TextGrid();
        result_.setCols(2);
        if (!outcome.hasResultSet) {
            showResult();
            std::string text = "The statement was carried out.";
            // A negative count is left out of the message.
            if (outcome.affectedRows >= 0) text += " Rows affected: " + std::to_string(outcome.affectedRows);
            services_.ui.inform(text);
            return;
        }
        const std::vector<std::string>& columns = outcome.rows.columns();
        // Each heading adds one column beyond the two already there: three result columns end with
        // five grid columns, the last two empty.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            result_.setText(0, static_cast<std::int32_t>(c), columns[c]);
            result_.setCols(result_.cols() + 1);
        }
        std::int32_t row = 1;
        for (const db::Row& values : outcome.rows) {
            for (std::size_t c = 0; c < values.size(); ++c)
                if (const db::Value& value = values.at(c)) result_.setText(row, static_cast<std::int32_t>(c), *value);
            result_.addRow();
            ++row;
        }
        showResult();
    } catch (const std::exception& e) {
        showResult();
        services_.log.WriteErrorLines(kModule, "Execute_Click", e.what(), odbcNumber(e), "");
        services_.ui.inform("Execute Error Encountered. Fix the Select statement.\r\n" + std::string(e.what()));
    }
}

void TableProceduresWindow::showResult() {
    flxGrid_->showGrid(result_);
    // The first column is the grid's fixed one.
    for (int r = 0; r < flxGrid_->rowCount(); ++r)
        if (QTableWidgetItem* cell = flxGrid_->item(r, 0)) cell->setBackground(palette().button());
    // Columns are sized from their widest text plus 300, empty columns included.
    AutoSizeColumns();
}

void TableProceduresWindow::AutoSizeColumns() { flxGrid_->sizeColumns(result_, kResultSizing); }

}  // namespace qm::sql
