/*
 * Carries out the main window's commands against the settings, the shared AppState, the log, the
 * user interface and the window shell. run looks a control name up in a table of member functions
 * and runs it under runGuarded; openStartupWindow does the same for the window named by the
 * startupform setting. The two report commands share checkReport, which stores the report path in
 * AppState before validating it. Extraction and drawing show the tree window's bars through
 * TreeBarsShown, which hides them again however the command ends. SaveINISettings writes the
 * window placement to Local.Ini.
 */
#include "core/MainWindowCommands.h"

#include "core/AppInfo.h"
#include "core/AppState.h"
#include "core/ErrorInfo.h"
#include "core/GuardedHandler.h"
#include "core/IniFile.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/ShellWindows.h"
#include "core/UiPort.h"

#include <functional>
#include <map>

namespace qm {

namespace {

const std::string kCrLf = "\r\n";

bool fileExists(const std::string& path) {
    std::error_code ec;
    // An empty path is never a file; the error-code overload makes an unreadable path count as
    // missing instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Hides the tree window's bars on every way out of a command.
class TreeBarsShown {
public:
    // Only the requested bars are shown, but the destructor hides both in any case.
    TreeBarsShown(ShellWindows& windows, bool statusBar, bool countedBar) : windows_(windows) {
        if (countedBar) windows_.setTreeCountedBarVisible(true);
        if (statusBar) windows_.setTreeStatusBarVisible(true);
    }
    // Runs when the command returns or throws, so an extraction or drawing that fails still leaves
    // the bars hidden.
    ~TreeBarsShown() {
        windows_.setTreeCountedBarVisible(false);
        windows_.setTreeStatusBarVisible(false);
    }
    // Copies are deleted so that exactly one object hides the bars, once.
    TreeBarsShown(const TreeBarsShown&) = delete;
    TreeBarsShown& operator=(const TreeBarsShown&) = delete;

private:
    ShellWindows& windows_;
};

}  // namespace

void MainWindowCommands::trace(const std::string& message) const {
    // Every start-up trace goes under module mdiMainmenu and procedure "Load main Form".
    log_.WriteProcessLog("mdiMainmenu", "Load main Form", message);
}

void MainWindowCommands::openStartupWindow() {
    // A failure the load's own error path does not cover (reading the
    // setting, or the fall-back window itself) is reported; the program goes on.
    runGuarded(log_, ui_, "mdiMainmenu", "Load main Form", [this] { startupWindow(); });
}

void MainWindowCommands::startupWindow() {
    trace("Getting  Start in form....");
    // Read outside the try, so a failing read goes to runGuarded, not to the tree fall-back below.
    const std::string form = settings_.getstartupform();
    try {
        trace("Started in form...." + form);
        // Comparison is case-sensitive. An empty setting and "Treeview" both open the tree and
        // differ only in the trace prefixes ("1." against "a."); an unknown name opens no window
        // but still logs done and hides the progress bar.
        if (form.empty() || form == "Treeview") {
            const bool empty = form.empty();
            trace(empty ? "1. Load frm_Treeview" : "a. Load frm_Treeview");
            trace(empty ? "2. Show frm_Treeview" : "b. Show frm_Treeview");
            windows_.showTreeview();
            trace(empty ? "3. Call frm_Treeview.loadtreeform" : "c. Call frm_Treeview.loadtreeform");
            windows_.loadtreeform();
        } else if (form == "Listview") {
            trace("1. Load frm_Listview");
            trace("2. Show frm_Listview");
            windows_.showListview();
        } else if (form == "ConvertSQL") {
            trace("1. Load frmConvertSQL");
            trace("2. Show frmConvertSQL");
            windows_.showConvertSql();
        } else if (form == "Scheduler") {
            windows_.showScheduler();
        }
        trace("Done Starting in form...." + form);
        windows_.setProgressStatusBarVisible(false);
    } catch (...) {
        // The fall-back opens and loads the tree window; if that throws too, the failure leaves
        // this catch and reaches runGuarded.
        const ErrorInfo error = currentErrorInfo();
        trace("Error encountered..." + error.description + "  " + std::to_string(error.number));
        windows_.showTreeview();
        windows_.loadtreeform();
        windows_.setProgressStatusBarVisible(false);
        trace("Continue with application due to NO error......");
    }
}

void MainWindowCommands::mnuColors() { windows_.showSettings(); }

void MainWindowCommands::mnuPrinterSetup() {
    try {
        windows_.printerSetup();
    } catch (...) {
        // A printer dialog that fails or is cancelled changes nothing.
    }
}

bool MainWindowCommands::mnuExit() {
    // Only Yes returns true; No or any other answer keeps the program running.
    return ui_.show(MessageBox{"Are you sure you want to exit the system?", "Exit System...", Buttons::YesNo,
                               Icon::Question}) == Answer::Yes;
}

MainWindowCommands::ReportCheck MainWindowCommands::checkReport(std::string& path) {
    path = settings_.getreportlocation();
    // Stored before any check, so a missing file's path stays in ReportFilePath; only an invalid
    // report clears it, and NotSet leaves it empty.
    state_.ReportFilePath = path;
    if (path.empty()) return ReportCheck::NotSet;
    if (!fileExists(path)) return ReportCheck::Missing;
    // yield_ is passed to the validation, which may take long on a large report.
    if (!IsValidReportFile(path, yield_)) {
        state_.ReportFilePath.clear();
        return ReportCheck::Invalid;
    }
    return ReportCheck::Ok;
}

void MainWindowCommands::mnu_View_IDMS_Report_File() {
    // Held until the command returns, including every early return below.
    const auto busy = windows_.busy();
    std::string path;
    switch (checkReport(path)) {
    case ReportCheck::NotSet:
        ui_.inform("IDMS Schema Report file has not been set.");
        windows_.showSettings();
        // The viewer command also calls changerptfile after opening settings; the extraction
        // command below only opens settings.
        windows_.changerptfile();
        return;
    case ReportCheck::Missing:
        ui_.inform("IDMS Schema Report File :" + path + kCrLf + "does not exist. Please set it.");
        windows_.showSettings();
        windows_.changerptfile();
        return;
    case ReportCheck::Invalid:
        ui_.inform("Invalid IDMS Schema Report File :" + path + kCrLf + "Action terminated");
        return;
    // Only Ok falls through to the message and the viewer; every other case has already returned.
    case ReportCheck::Ok:
        break;
    }
    ui_.inform("IDMS Schema Report File location is:" + kCrLf + path);
    windows_.showReportViewer(path);
}

void MainWindowCommands::mnu_Classic_Extract_Report() {
    const auto busy = windows_.busy();
    std::string path;
    switch (checkReport(path)) {
    case ReportCheck::NotSet:
        ui_.inform("IDMS Report file has not been set.");
        windows_.showSettings();
        return;
    case ReportCheck::Missing:
        ui_.inform("Report File :" + path + kCrLf + "does not exist. Please set it.");
        windows_.showSettings();
        return;
    case ReportCheck::Invalid:
        ui_.inform("Invalid IDMS Report File :" + path + kCrLf + "Action terminated");
        return;
    case ReportCheck::Ok:
        break;
    }
    // Any answer but Yes ends the command without a message.
    if (ui_.show(MessageBox{"Are you sure you want to extract IDMS report?", "Extract Confirmation", Buttons::YesNo,
                            Icon::Question}) != Answer::Yes)
        return;
    // Built before showTreeview, so the bars are hidden again even if showing the tree or the
    // extraction throws.
    const TreeBarsShown bars(windows_, true, true);
    windows_.showTreeview();
    windows_.processClassicExtractReport();
}

void MainWindowCommands::mnuTreeview() {
    windows_.showTreeview();
    windows_.loadtreeform();
    windows_.restoreAndRaiseMainWindow();
}

void MainWindowCommands::mnuListview() {
    windows_.showListview();
    windows_.restoreAndRaiseMainWindow();
}

void MainWindowCommands::mnu_Draw_Fancy_Single() {
    const auto busy = windows_.busy();
    windows_.restoreAndRaiseMainWindow();
    // Only single-page drawing checks the drop location; the separate-page command below draws
    // without this check.
    if (settings_.getvisiolocation().empty()) {
        ui_.inform("Please set where to drop Visio files.");
        windows_.showSettings();
        return;
    }
    windows_.showTreeview();
    const TreeBarsShown bars(windows_, true, true);
    // Set right before drawing and not reset afterwards, so the mode stays in AppState after the
    // command.
    state_.SinglePageMode = true;
    windows_.DrawVisioDiagram();
}

void MainWindowCommands::mnu_Draw_Fancy_Separate() {
    const auto busy = windows_.busy();
    windows_.restoreAndRaiseMainWindow();
    windows_.showTreeview();
    // Only the counted bar is shown here; the status bar stays hidden, unlike single-page drawing.
    const TreeBarsShown bars(windows_, false, true);
    state_.SinglePageMode = false;
    windows_.DrawVisioDiagram();
}

void MainWindowCommands::mnu_Scheduler() {
    windows_.showScheduler();
    windows_.restoreAndRaiseMainWindow();
}

void MainWindowCommands::mnu_sql() {
    windows_.showConvertSql();
    windows_.restoreAndRaiseMainWindow();
}

void MainWindowCommands::mnu_storedsql() {
    windows_.showTableProcedures();
    windows_.restoreAndRaiseMainWindow();
}

void MainWindowCommands::mnu_help() {
    const std::string address = app_info::kHelpAddress;
    ui_.inform("Quillmap help is now found online only. If you are not connected to the internet now please note "
               "the website: " +
               address);
    // A false return from openAddress brings a second message that repeats the address.
    if (!windows_.openAddress(address))
        ui_.inform("No web browser could be started. The help page is at: " + address);
}

void MainWindowCommands::mnu_about() { windows_.showAbout(); }

bool MainWindowCommands::run(const std::string& name) {
    // Built once; holds only the thirteen member functions taking and returning nothing, so
    // mnuExit, which returns bool, has no entry. Names match case-sensitively.
    static const std::map<std::string, void (MainWindowCommands::*)()> commands = {
        {"mnuColors", &MainWindowCommands::mnuColors},
        {"mnuPrinterSetup", &MainWindowCommands::mnuPrinterSetup},
        {"mnu_View_IDMS_Report_File", &MainWindowCommands::mnu_View_IDMS_Report_File},
        {"mnu_Classic_Extract_Report", &MainWindowCommands::mnu_Classic_Extract_Report},
        {"mnuTreeview", &MainWindowCommands::mnuTreeview},
        {"mnuListview", &MainWindowCommands::mnuListview},
        {"mnu_Draw_Fancy_Single", &MainWindowCommands::mnu_Draw_Fancy_Single},
        {"mnu_Draw_Fancy_Separate", &MainWindowCommands::mnu_Draw_Fancy_Separate},
        {"mnu_Scheduler", &MainWindowCommands::mnu_Scheduler},
        {"mnu_sql", &MainWindowCommands::mnu_sql},
        {"mnu_storedsql", &MainWindowCommands::mnu_storedsql},
        {"mnu_help", &MainWindowCommands::mnu_help},
        {"mnu_about", &MainWindowCommands::mnu_about},
    };
    const auto it = commands.find(name);
    if (it == commands.end()) return false;
    // The procedure logged is the control name plus "_Click", e.g. "mnu_sql_Click". Capturing the
    // iterator by reference is valid because the map is static.
    runGuarded(log_, ui_, "mdiMainmenu", (name + "_Click").c_str(), [this, &it] { (this->*(it->second))(); });
    return true;
}

void SaveINISettings(const std::filesystem::path& localIni, const WindowPlacement& placement) {
    const std::string section = "mdiMainMenu";
    // WindowState is always written first.
    WriteINI(section, "WindowState", std::to_string(placement.state), localIni);
    // A minimised or maximised window keeps the last normal placement in the file, so restoring
    // uses it.
    if (placement.state != 0) return;
    WriteINI(section, "Left", std::to_string(placement.left), localIni);
    WriteINI(section, "Top", std::to_string(placement.top), localIni);
    WriteINI(section, "Height", std::to_string(placement.height), localIni);
    WriteINI(section, "Width", std::to_string(placement.width), localIni);
}

}  // namespace qm
