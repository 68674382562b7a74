#pragma once
// The program's start: trace lines, the skin keys of Local.Ini, the colours,
// the schema database, the main window, then the checks of the report file
// and the drawing folder.

#include "core/ReportFileCheck.h"

namespace qm {

struct AppState;
class LogBook;
class ProgramFolder;
class SettingsStore;
class UiPort;

// What start-up drives; the application implements it with real windows.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual void LoadColors() = 0;
    // Opens the schema database; throws when it cannot.
    virtual void openSchemaConnection() = 0;
    virtual const SettingsStore& settings() = 0;
    // Shows the main window; returns after its load has run.
    virtual void showMainWindow() = 0;
    // Shows the settings window and opens the chooser for the report file
    // (changerptfile) or for the drawing folder (changevisiolocation).
    virtual void changerptfile() = 0;
    virtual void changevisiolocation() = 0;
};

enum class StartupResult { Running, Failed };

// Failed only when the schema database cannot be opened; the user has been
// told why, and the program should end with exit code 1.
StartupResult runStartup(const ProgramFolder& folder, AppState& state, const LogBook& log, UiPort& ui,
                         StartupHost& host, const YieldHook& yield = {});

// "True"/"False" in any letter case, or a number (0 is False); anything else
// is False.
bool iniBoolean(const std::string& text);

}  // namespace qm
