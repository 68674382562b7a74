/*
 * Builds the CONVERT TO SQL window and drives both of its sides. The schema grids are handed to
 * RecordBrowseGrids, whose hooks show a chosen record's grids and put the chosen schema's name
 * into lblIDMSDB_. The data-source side uses the shared DsnSession and a DsnCatalogue to list the
 * tables of the data source chosen in cboDSN_, and the columns of a clicked table. CONVERT TO SQL
 * gives the schema name, the schema connection, the session and a ConversionSide adapter to
 * SqlConversion. Form_Load must run after construction to skin the window and fill the lists.
 */
#include "sql/windows/ConvertSqlWindow.h"

#include "browse/model/ColumnSizing.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/TwipsRect.h"
#include "core/GuardedHandler.h"
#include "core/LogBook.h"
#include "core/ProgramFolder.h"
#include "core/TextUtil.h"
#include "core/UiPort.h"
#include "look/chrome/ChromeFonts.h"
#include "look/controls/ControlTag.h"
#include "look/skin/WindowSize.h"
#include "sql/ConversionWindow.h"
#include "sql/DataSourceList.h"
#include "sql/DsnSession.h"
#include "sql/OdbcError.h"
#include "sql/SqlConversion.h"
#include "sql/TableCatalogue.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <filesystem>

namespace qm::sql {

using browse::twipsRect;

namespace {

// Process and guarded-handler entries are filed under this module name, while error-log entries
// use frmConvertSQL.
constexpr const char* kModule = "Formlistview";
constexpr const char* kSqlServerDriver = "SQL Server";
// Filter texts for the two driver options; each is matched against the driver description the
// data-source lister receives.
constexpr const char* kSqlExpressDriver = "SQL Server Client 10.0";
// The column list: room beside each name and type.
constexpr browse::ColumnSizing kFieldListSizing{true, 600};

}  // namespace

// What the conversion asks of the window.
class ConvertSqlWindow::ConversionSide : public ConversionWindow {
public:
    // Gives the conversion the window's controls without exposing the window; every call reads or
    // changes the live widgets.
    explicit ConversionSide(ConvertSqlWindow& window) : w_(window) {}
    UiPort& ui() override { return w_.services_.ui; }
    std::string chosenDataSource() const override { return w_.cboDSN_->DSN().toStdString(); }
    std::string databaseNameText() const override { return w_.txtDBNameIDMS_->text().toStdString(); }
    void setStatus(const std::string& text) override { w_.loglbl_->setText(QString::fromStdString(text)); }
    // Disconnecting and connecting go through the button handlers, so the grids, the table names
    // and the button states change just as they do on a click.
    void disconnect() override { w_.cmdDisconnect_Click(); }
    void connect() override { w_.cmdConnectDBmysql_Click(); }
    // The procedure name is passed as a C string to the window's error-log writer.
    void logFailure(const std::string& procedure, const std::string& description, std::int32_t number) override {
        w_.logFailure(procedure.c_str(), description, number);
    }

private:
    ConvertSqlWindow& w_;
};

// services_ is declared before conversionSide_, so the adapter is built after the services it
// reads. grids_ is created only after buildControls because it keeps references to the four schema
// grids.
ConvertSqlWindow::ConvertSqlWindow(look::LookContext& look, ConvertSqlWindowServices services)
    : look::SkinnedWindow(look, "frmConvertSQL", look::kSize850x510, "CONVERT TO SQL "),
      services_(std::move(services)), conversionSide_(std::make_unique<ConversionSide>(*this)) {
    setWindowTitle("Convert to SQL");
    buildControls();
    // The schema hook writes lblIDMSDB_, which cmdCopyDB_Click later reads as the schema to
    // convert; the guard hook runs grid handlers through the same error handling as this window's
    // own.
    grids_ = std::make_unique<browse::RecordBrowseGrids>(
        services_.schemaConnection, browse::RecordBrowseGrids::Grids{*flxGrid0_, *flxGrid3_, *flxGrid4_, *flxgrid5_},
        browse::RecordBrowseGrids::Hooks{
            [this](const std::string& record) { ShowRecordInfo(record); },
            [this](const std::string& schema) { lblIDMSDB_->setText(QString::fromStdString(schema)); },
            services_.busy,
            [this](const char* handler, const std::function<void()>& body) { guarded(handler, body); }});
}

ConvertSqlWindow::~ConvertSqlWindow() = default;

void ConvertSqlWindow::buildControls() {
    using browse::GridTable;
    // Each grid has the window as its Qt parent, which deletes it with the window, so the raw
    // pointers need no deleting here.
    const auto grid = [this](const char* name, const char* tip, QRect place) {
        auto* g = new GridTable(name, tip, 6.75, this);
        g->setGeometry(place);
        return g;
    };
    // The schema side.
    flxGrid0_ = grid("FlxGrid0", "Select Schema Dictionary to list records below", twipsRect(240, 720, 1935, 1095));
    flxGrid3_ = grid("FlxGrid3", "Click Record to View details", twipsRect(240, 1920, 1935, 1695));
    look::setTag(*flxGrid0_, "grid");
    look::setTag(*flxGrid3_, "grid");
    flxGrid4_ = grid("FlxGrid4", "Record Details", twipsRect(2280, 720, 3015, 2895));
    lblIDMSDB_ = new QLabel(this);
    lblIDMSDB_->setObjectName("lblIDMSDB");
    lblIDMSDB_->setGeometry(twipsRect(240, 3720, 5055, 255));
    lblIDMSDB_->setFont(look::verdanaFont(8.25, true));
    look::setTag(*lblIDMSDB_, "Label");
    flxgrid5_ = grid("flxgrid5", "Record Layout", twipsRect(240, 4080, 5055, 3375));
    connect(flxGrid0_, &QTableWidget::cellClicked, this, [this] { FlxGrid0_Click(); });
    connect(flxGrid3_, &QTableWidget::cellClicked, this, [this] { FlxGrid3_Click(); });

    // The data-source side.
    const QFont regular = look::verdanaFont(6.75, false);
    auto* frame = new QGroupBox("SQL Database Conversion", this);
    frame->setObjectName("Frame1");
    frame->setGeometry(twipsRect(5520, 660, 6990, 1395));
    auto* dsnLabel = new QLabel("DSN Name :", frame);
    dsnLabel->setObjectName("Label1");
    dsnLabel->setGeometry(twipsRect(120, 345, 1095, 255));
    dsnLabel->setFont(regular);
    look::setTag(*dsnLabel, "Label");
    cboDSN_ = new DsnCombo(services_.dataSources, frame);
    cboDSN_->setGeometry(twipsRect(1260, 315, 3015, 315));
    const auto option = [&](const char* name, const char* text, int left) {
        auto* o = new QRadioButton(text, frame);
        o->setObjectName(name);
        o->setFont(regular);
        o->setGeometry(twipsRect(left, 330, 1275, 285));
        return o;
    };
    sql_ = option("Sql", "SQL Server", 4380);
    sqlExpress_ = option("sqlExpress", "SQL Express", 5655);
    connect(sql_, &QRadioButton::clicked, this, [this] { Sql_Click(); });
    connect(sqlExpress_, &QRadioButton::clicked, this, [this] { sqlExpress_Click(); });

    // Buttons are drawn from the picture named "img" plus the button name; the caption label is
    // returned because MakeEnabled enables and disables only that label.
    const auto button = [&](const char* name, const char* text, QRect twips, void (ConvertSqlWindow::*action)()) {
        look::PictureButton& b = addPictureButton(name, QString("img") + name, text, twips,
                                                  look::PictureButton::MouseMode::Label, regular);
        connect(&b, &look::PictureButton::clicked, this, action);
        return &b.caption();
    };
    // These rectangles are in twips, like every twipsRect here.
    cmdConnect_ = button("cmdConnectDBmysql", "CONNECT", {6780, 1560, 1425, 345},
                         &ConvertSqlWindow::cmdConnectDBmysql_Click);
    cmdDisconnect_ = button("cmdDisconnect", "DISCONNECT", {8340, 1560, 1425, 345},
                            &ConvertSqlWindow::cmdDisconnect_Click);

    loglbl_ = new QLabel(this);
    loglbl_->setObjectName("loglbl");
    loglbl_->setGeometry(twipsRect(5520, 2130, 6990, 255));
    loglbl_->setFont(regular);
    look::setTag(*loglbl_, "Label");
    flxGrid7_ = grid("FlxGrid7", "Click Record to View details", twipsRect(5520, 2460, 2415, 4500));
    flxGrid6_ = grid("FlxGrid6", "", twipsRect(8040, 2460, 4470, 4500));
    connect(flxGrid7_, &QTableWidget::cellClicked, this, [this] { FlxGrid7_Click(); });

    auto* nameLabel = new QLabel("Database Name :", this);
    nameLabel->setObjectName("Label2");
    nameLabel->setGeometry(twipsRect(5520, 7110, 1335, 255));
    nameLabel->setFont(regular);
    look::setTag(*nameLabel, "Label");
    txtDBNameIDMS_ = new QLineEdit(this);
    txtDBNameIDMS_->setObjectName("txtDBNameIDMS");
    txtDBNameIDMS_->setGeometry(twipsRect(6900, 7080, 2880, 315));
    cmdCopyDB_ = button("cmdCopyDB", "CONVERT TO SQL", {10935, 7065, 1575, 345}, &ConvertSqlWindow::cmdCopyDB_Click);
}

// Every trace is logged under the procedure Form_Load, whatever step writes it.
void ConvertSqlWindow::trace(const std::string& message) const {
    services_.log.WriteProcessLog(kModule, "Form_Load", message);
}

void ConvertSqlWindow::logFailure(const char* procedure, const std::string& description, std::int32_t number) const {
    services_.log.WriteErrorLines("frmConvertSQL", procedure, description, number, "");
}

// The number comes from odbcNumber, so a failure that is not an ODBC error is logged with whatever
// number that gives.
void ConvertSqlWindow::logFailure(const char* procedure, const std::exception& failure) const {
    logFailure(procedure, failure.what(), odbcNumber(failure));
}

void ConvertSqlWindow::guarded(const char* handler, const std::function<void()>& body) {
    runGuarded(services_.log, services_.ui, kModule, handler, body);
}

void ConvertSqlWindow::Form_Load(QMdiArea& area) {
    trace("Entered form Formlistview.....");
    trace("loading skins.....");
    load(area);  // size name, skin, colours, size, place; a failed step is skipped
    std::error_code ec;
    // Passing an error code makes a failed file check count as a missing database instead of
    // throwing out of Form_Load.
    if (!std::filesystem::is_regular_file(services_.folder.database(), ec)) {
        services_.ui.inform(kNoSchemaDatabaseText);
        trace("Database does not exist.....");
        // No filter: every data source is offered.
        try {
            // The filter is still empty here, so every data source is listed; the schemas are not
            // loaded and neither driver option is checked.
            cboDSN_->Refresh();
        } catch (const DataSourceListError&) {
        }
        return;
    }
    trace("Initialize load....");
    guarded("Form_Load", [this] { grids_->LoadSchemaList(); });
    // setChecked does not emit clicked, so the matching filter is set by hand on the next line.
    sql_->setChecked(true);
    // A data-source list that cannot be read leaves the list empty here; the
    // options report it when clicked.
    try {
        cboDSN_->setDriverFilter(kSqlServerDriver);
    } catch (const DataSourceListError&) {
    }
    loglbl_->setText("You must have a DSN connection to a SQL database. From ODBC create one on the System DSN.");
    trace("Done.....");
}

void ConvertSqlWindow::LoadSchemaList() {
    guarded("LoadSchemaList", [this] { grids_->LoadSchemaList(); });
}

void ConvertSqlWindow::LoadRecordsList(const std::string& schema) { grids_->LoadRecordsList(schema); }

void ConvertSqlWindow::FlxGrid0_Click() { grids_->FlxGrid0_Click(); }

void ConvertSqlWindow::FlxGrid3_Click() { grids_->FlxGrid3_Click(); }

void ConvertSqlWindow::ShowRecordInfo(const std::string& name) { grids_->showRecordGrids(name); }

// A failure is written to the error log under the clicked option's handler name, and the list
// stays empty with nothing chosen.
void ConvertSqlWindow::chooseDriver(const QString& filter, const char* handler) {
    try {
        cboDSN_->setDriverFilter(filter);
    } catch (const DataSourceListError& e) {
        services_.log.WriteToErrorLog("frmConvertSQL", handler, e.description(), e.number(), false, "", 0,
                                      services_.ui);
    }
}

void ConvertSqlWindow::Sql_Click() { chooseDriver(kSqlServerDriver, "Sql_Click"); }

void ConvertSqlWindow::sqlExpress_Click() { chooseDriver(kSqlExpressDriver, "sqlExpress_Click"); }

void ConvertSqlWindow::MakeEnabled(bool connected) {
    cmdConnect_->setEnabled(!connected);
    cmdDisconnect_->setEnabled(connected);
}

void ConvertSqlWindow::cmdConnectDBmysql_Click() { ConnectAndListTables(); }

// Lists the user tables of the chosen data source into tables_, keeping each server spelling in
// tableNames_. Every grid and name is reset first, so a failure or an empty choice leaves only
// what this call wrote.
void ConvertSqlWindow::ConnectAndListTables() {
    tables_.clear();
    tables_.setRows(2);
    tables_.setCols(2);
    fields_.clear();
    flxGrid6_->showGrid(fields_);
    flxGrid7_->showGrid(tables_);
    tableNames_.clear();
    const std::string chosen = cboDSN_->DSN().toStdString();
    if (chosen.empty()) {
        loglbl_->setText("You must select a DSN from the List Box above....");
    } else {
        try {
            DsnSession& session = services_.session;
            // Opens the connection to the chosen data source through the shared session before
            // anything is listed.
            session.useDataSource(chosen);
            DsnCatalogue catalogue(session, services_.tableListing);
            const std::vector<std::string> names = catalogue.tableNames();
            const std::string connected = "Connecting to the SQL database succesfully...";
            loglbl_->setText(QString::fromStdString(connected));
            services_.log.WriteProcessLog("Conversion", "Connection", connected);
            // Connect is disabled and Disconnect enabled only after the table list has been read
            // without a failure.
            MakeEnabled(true);
            tables_.setText(0, 0, "RECORD");
            // Row 0 holds the heading, so names start at row 1, and addRow after each name leaves
            // an empty row after the last one.
            std::int32_t row = 1;
            for (const std::string& name : names) {
                tableNames_.push_back(name);
                tables_.setText(row, 0, toUpperAscii(name));
                if (row == 1) {
                    // The first table's columns are listed at once.
                    flxGrid7_->showGrid(tables_);
                    flxGrid7_->setCurrentCell(0, 0);
                    // At this point tableNames_ holds only the first name; the click opens the
                    // data source again through ShowTableFields.
                    FlxGrid7_Click();
                }
                tables_.addRow();
                ++row;
            }
            flxGrid7_->showGrid(tables_);
            // The connection is closed once the list is read; each later table click opens it
            // again through useDataSource.
            session.CloseDsnConnection();
        } catch (const std::exception& e) {
            // The grid shows the names written before the failure, and the early return skips the
            // column sizing below.
            flxGrid7_->showGrid(tables_);
            logFailure("ConnectAndListTables", e);
            // The driver's reason, as CONVERT TO SQL shows it.
            services_.ui.inform("Error on connection and getting SQL tables...\r\n" + std::string(e.what()));
            return;
        }
    }
    // This is reached both after a successful listing and after an empty choice, and sizes the
    // columns in either case.
    flxGrid7_->showGrid(tables_);
    flxGrid7_->sizeColumns(tables_, browse::kListSizing);
}

void ConvertSqlWindow::FlxGrid7_Click() {
    const QString text = flxGrid7_->currentText();
    // Empty cells, such as the trailing empty row, do nothing.
    if (text.isEmpty()) return;
    // The server's own spelling of the name, for servers that tell case apart.
    const int row = flxGrid7_->currentRow();
    // The stored spelling is used only for a click in column 0 within the range of tableNames_;
    // any other cell passes its shown, upper-cased text.
    const std::string table = flxGrid7_->currentColumn() == 0 && row >= 0 &&
                                      static_cast<std::size_t>(row) < tableNames_.size()
                                  ? tableNames_[static_cast<std::size_t>(row)]
                                  : text.toStdString();
    // The busy scope is held until ShowTableFields returns.
    const auto busy = services_.busy();
    ShowTableFields(table);
}

// The grid is cleared and shown with only its heading before the data source is asked, so a
// failure leaves just FIELD and TYPE.
void ConvertSqlWindow::ShowTableFields(const std::string& table) {
    fields_.clear();
    fields_.setRows(2);
    fields_.setFormat("FIELD|TYPE");
    flxGrid6_->showGrid(fields_);
    try {
        DsnSession& session = services_.session;
        // The connection is left open for the next click.
        session.useDataSource(cboDSN_->DSN().toStdString());
        DsnCatalogue catalogue(session, services_.tableListing);
        std::int32_t row = 1;
        for (const FieldRow& field : TableFieldRows(catalogue.columns(table))) {
            fields_.setText(row, 0, field.field);
            fields_.setText(row, 1, field.type);
            fields_.addRow();
            ++row;
        }
        flxGrid6_->showGrid(fields_);
        flxGrid6_->sizeColumns(fields_, kFieldListSizing);
    } catch (const std::exception& e) {
        flxGrid6_->showGrid(fields_);
        logFailure("ShowTableFields", e);
        // The message carries the number from odbcNumber and the failure's text.
        services_.ui.inform("During the process an error occured. err.nu : " + std::to_string(odbcNumber(e)) +
                            " err.des : " + e.what());
    }
}

// The session is closed and the tables, columns and names are all cleared together, so no stale
// name remains behind a row.
void ConvertSqlWindow::cmdDisconnect_Click() {
    services_.session.CloseDsnConnection();
    loglbl_->setText("Disconnecting to the SQL database succesfully...");
    services_.log.WriteProcessLog("Conversion", "DisConnection", "disConnecting to the SQL database succesfully...");
    tables_.clear();
    fields_.clear();
    tableNames_.clear();
    flxGrid6_->showGrid(fields_);
    flxGrid7_->showGrid(tables_);
    MakeEnabled(false);
}

// Each click builds a new SqlConversion, which reads the data source and the database name through
// conversionSide_.
void ConvertSqlWindow::cmdCopyDB_Click() {
    guarded("cmdCopyDB_Click", [this] {
        // A connection left open to another data source is not the one chosen now.
        services_.session.closeIfOther(cboDSN_->DSN().toStdString());
        SqlConversion(services_.schemaConnection, services_.session, *conversionSide_)
            .ConvertSchemaToSql(lblIDMSDB_->text().toStdString());
    });
}

// unloaded_ makes a repeated close event skip unloading the tooltip and closing the connection
// again, while the base handler still runs each time.
void ConvertSqlWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        services_.popups.unloadToolTip();
        services_.session.CloseDsnConnection();
    }
    look::SkinnedWindow::closeEvent(event);
}

}  // namespace qm::sql
