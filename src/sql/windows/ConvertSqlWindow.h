#pragma once
// frmConvertSQL, "CONVERT TO SQL ": on one side the extracted schemas, the
// records of the chosen schema and the chosen record's details and layout;
// on the other the ODBC data source to convert into, its user tables and
// the columns of one of them, and CONVERT TO SQL, which turns the schema
// named in lblIDMSDB into an empty database there.

#include "browse/widgets/GridTable.h"
#include "browse/widgets/RecordBrowseGrids.h"
#include "core/ShellWindows.h"
#include "look/chrome/SkinnedWindow.h"
#include "sql/windows/DsnCombo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qm {
class LogBook;
class ProgramFolder;
class UiPort;
namespace db { class Connection; }
namespace browse { class PopupWindows; }
}  // namespace qm

namespace qm::sql {

class ConversionWindow;
class DsnSession;

struct ConvertSqlWindowServices {
    const ProgramFolder& folder;
    const db::Connection& schemaConnection;
    const LogBook& log;
    UiPort& ui;
    std::function<std::unique_ptr<BusyScope>()> busy;
    browse::PopupWindows& popups;
    // The program's one data-source connection; it outlives the window.
    DsnSession& session;
    DataSourceLister dataSources;
    // The statement that lists the user tables in a column "name".
    std::string tableListing;
};

class ConvertSqlWindow : public look::SkinnedWindow {
    Q_OBJECT
public:
    ConvertSqlWindow(look::LookContext& look, ConvertSqlWindowServices services);
    ~ConvertSqlWindow() override;

    // Opens the window in the area, lists the schemas and offers the data
    // sources of the SQL Server driver.
    void Form_Load(QMdiArea& area);

    // The schema side.
    void LoadRecordsList(const std::string& schema);
    // Lists the schemas again, as they are after an extraction.
    void LoadSchemaList();
    void FlxGrid0_Click();
    void FlxGrid3_Click();
    void ShowRecordInfo(const std::string& name);

    // The data-source side.
    void Sql_Click();
    void sqlExpress_Click();
    void cmdConnectDBmysql_Click();
    void cmdDisconnect_Click();
    void FlxGrid7_Click();
    // Lists the columns of a table of the chosen data source.
    void ShowTableFields(const std::string& table);
    void cmdCopyDB_Click();
    void MakeEnabled(bool connected);

    browse::GridTable& FlxGrid0() const { return *flxGrid0_; }
    browse::GridTable& FlxGrid3() const { return *flxGrid3_; }
    browse::GridTable& FlxGrid4() const { return *flxGrid4_; }
    browse::GridTable& flxgrid5() const { return *flxgrid5_; }
    browse::GridTable& FlxGrid6() const { return *flxGrid6_; }
    browse::GridTable& FlxGrid7() const { return *flxGrid7_; }
    DsnCombo& cboDSN() const { return *cboDSN_; }
    QRadioButton& Sql() const { return *sql_; }
    QRadioButton& sqlExpress() const { return *sqlExpress_; }
    QLabel& lblIDMSDB() const { return *lblIDMSDB_; }
    QLabel& loglbl() const { return *loglbl_; }
    QLineEdit& txtDBNameIDMS() const { return *txtDBNameIDMS_; }
    QLabel& cmdConnectDBmysql() const { return *cmdConnect_; }
    QLabel& cmdDisconnect() const { return *cmdDisconnect_; }
    QLabel& cmdCopyDB() const { return *cmdCopyDB_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class ConversionSide;

    void buildControls();
    void ConnectAndListTables();
    void chooseDriver(const QString& filter, const char* handler);
    void guarded(const char* handler, const std::function<void()>& body);
    void trace(const std::string& message) const;
    // A failure of the data source, written to the error log.
    void logFailure(const char* procedure, const std::string& description, std::int32_t number) const;
    void logFailure(const char* procedure, const std::exception& failure) const;

    ConvertSqlWindowServices services_;
    std::unique_ptr<ConversionSide> conversionSide_;
    browse::GridTable* flxGrid0_ = nullptr;
    browse::GridTable* flxGrid3_ = nullptr;
    browse::GridTable* flxGrid4_ = nullptr;
    browse::GridTable* flxgrid5_ = nullptr;
    browse::GridTable* flxGrid6_ = nullptr;
    browse::GridTable* flxGrid7_ = nullptr;
    DsnCombo* cboDSN_ = nullptr;
    QRadioButton* sql_ = nullptr;
    QRadioButton* sqlExpress_ = nullptr;
    QLabel* lblIDMSDB_ = nullptr;
    QLabel* loglbl_ = nullptr;
    QLineEdit* txtDBNameIDMS_ = nullptr;
    QLabel* cmdConnect_ = nullptr;
    QLabel* cmdDisconnect_ = nullptr;
    QLabel* cmdCopyDB_ = nullptr;
    std::unique_ptr<browse::RecordBrowseGrids> grids_;
    browse::TextGrid tables_;
    browse::TextGrid fields_;
    // The listed tables as the server spells them, by row of FlxGrid7.
    std::vector<std::string> tableNames_;
    bool unloaded_ = false;
};

}  // namespace qm::sql
