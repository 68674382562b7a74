#pragma once
// What the main window's commands ask of the other windows. The application
// implements it with the real windows; tests record the calls.

#include <memory>
#include <string>

namespace qm {

// Held for the length of a command: the hourglass, with input to the main
// window off. Nested holds keep input off until the outermost one ends.
class BusyScope {
public:
    virtual ~BusyScope() = default;
};

class ShellWindows {
public:
    virtual ~ShellWindows() = default;

    virtual std::unique_ptr<BusyScope> busy() = 0;

    // The schema tree window: shown (created on first use), its tree rebuilt,
    // its status bar (vbalProgressBar1) and counted bar (vbalProgressBar3).
    virtual void showTreeview() = 0;
    virtual void loadtreeform() = 0;
    virtual void setTreeStatusBarVisible(bool visible) = 0;
    virtual void setTreeCountedBarVisible(bool visible) = 0;
    virtual void processClassicExtractReport() = 0;
    virtual void DrawVisioDiagram() = 0;

    virtual void showListview() = 0;
    virtual void showConvertSql() = 0;
    // The stored SQL statements window.
    virtual void showTableProcedures() = 0;
    virtual void showScheduler() = 0;
    virtual void showAbout() = 0;
    // The settings window, restored and in front; changerptfile also opens
    // the chooser for the report file.
    virtual void showSettings() = 0;
    virtual void changerptfile() = 0;
    virtual void showReportViewer(const std::string& path) = 0;

    // The progress window's status bar (vbalProgressBar of frmbackground).
    virtual void setProgressStatusBarVisible(bool visible) = 0;

    virtual void restoreAndRaiseMainWindow() = 0;
    virtual void printerSetup() = 0;
    // Opens a web address with the desktop's browser; false when none started.
    virtual bool openAddress(const std::string& address) = 0;
};

}  // namespace qm
