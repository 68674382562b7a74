#pragma once
// The main window's behaviour without its widgets: the load's start-up
// window, the thirteen menu commands, the exit question and the placement
// written to Local.Ini.

#include "core/ReportFileCheck.h"

#include <filesystem>
#include <string>

namespace qm {

struct AppState;
class LogBook;
class SettingsStore;
class ShellWindows;
class UiPort;

// The main window's state and placement in twips.
struct WindowPlacement {
    int state = 0;  // 0 normal, 1 minimised, 2 maximised
    long left = 0, top = 0, height = 0, width = 0;
};

class MainWindowCommands {
public:
    MainWindowCommands(AppState& state, const SettingsStore& settings, const LogBook& log, UiPort& ui,
                       ShellWindows& windows, YieldHook yield = {})
        : state_(state), settings_(settings), log_(log), ui_(ui), windows_(windows), yield_(std::move(yield)) {}

    // Load steps from reading startupform on: opens the start-up window it
    // names, falling back to the tree window when that fails. Never throws.
    void openStartupWindow();

    void mnuColors();
    void mnuPrinterSetup();
    // Asks first; true when the user wants to leave (the caller then closes
    // the main window, whose children may still refuse).
    bool mnuExit();
    void mnu_View_IDMS_Report_File();
    void mnu_Classic_Extract_Report();
    void mnuTreeview();
    void mnuListview();
    void mnu_Draw_Fancy_Single();
    void mnu_Draw_Fancy_Separate();
    void mnu_Scheduler();
    void mnu_sql();
    void mnu_storedsql();
    void mnu_help();
    void mnu_about();

    // Runs the command of a menu item by its control name; false for an
    // unknown name. A failure is logged and shown, never thrown. mnuExit is
    // not among them: its closing needs the window.
    bool run(const std::string& name);

private:
    void startupWindow();
    void trace(const std::string& message) const;
    // Reads the report setting into ReportFilePath and path, and checks it;
    // an invalid report empties ReportFilePath.
    enum class ReportCheck { Ok, NotSet, Missing, Invalid };
    ReportCheck checkReport(std::string& path);

    AppState& state_;
    const SettingsStore& settings_;
    const LogBook& log_;
    UiPort& ui_;
    ShellWindows& windows_;
    YieldHook yield_;
};

// Writes WindowState, and the placement when the state is normal, to the
// mdiMainMenu section of Local.Ini.
void SaveINISettings(const std::filesystem::path& localIni, const WindowPlacement& placement);

}  // namespace qm
