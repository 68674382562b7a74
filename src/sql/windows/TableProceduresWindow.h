#pragma once
// TableProcedures, "IDMS SQL UTILITY" (caption "IDMS SQL ACCESS"): named SQL statements kept in the
// schema database, each with the data source, user and password to run it
// with; EXECUTE runs the shown statement on a connection of its own and
// shows its rows in the result grid.

#include "browse/model/TextGrid.h"
#include "look/chrome/SkinnedWindow.h"

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qm {
class LogBook;
class UiPort;
namespace db { class Connection; }
namespace browse { class GridTable; }
}  // namespace qm

namespace qm::sql {

struct StatementSettings;

struct TableProceduresWindowServices {
    const db::Connection& schemaConnection;
    const LogBook& log;
    UiPort& ui;
};

class TableProceduresWindow : public look::SkinnedWindow {
    Q_OBJECT
public:
    TableProceduresWindow(look::LookContext& look, TableProceduresWindowServices services);
    ~TableProceduresWindow() override;

    // Opens the window in the area and lists the saved names.
    void Form_Load(QMdiArea& area);

    void LoadTableProcedureList();
    void Tprocs_Click();
    void Save_Click();
    void Update_Click();
    void Delete_Click();
    void Execute_Click();

    QComboBox& Tprocs() const { return *tprocs_; }
    QLineEdit& txtProcName() const { return *txtProcName_; }
    QPlainTextEdit& txtSqlStatement() const { return *txtSqlStatement_; }
    QLineEdit& txtdsnName() const { return *txtdsnName_; }
    QLineEdit& txtUsername() const { return *txtUsername_; }
    QLineEdit& txtPassword() const { return *txtPassword_; }
    browse::GridTable& FlxGrid() const { return *flxGrid_; }

private:
    void buildControls();
    StatementSettings boxes() const;
    // Reloads the name list; the choice it makes fills nothing.
    void reloadList();
    // Fits the result grid's columns to their texts.
    void AutoSizeColumns();
    void showResult();
    void guarded(const char* handler, const std::function<void()>& body);

    TableProceduresWindowServices services_;
    QComboBox* tprocs_ = nullptr;
    QLineEdit* txtProcName_ = nullptr;
    QPlainTextEdit* txtSqlStatement_ = nullptr;
    QLineEdit* txtdsnName_ = nullptr;
    QLineEdit* txtUsername_ = nullptr;
    QLineEdit* txtPassword_ = nullptr;
    browse::GridTable* flxGrid_ = nullptr;
    browse::TextGrid result_;
    bool loading_ = false;
};

}  // namespace qm::sql
