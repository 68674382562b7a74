#pragma once
// Wires the program together: the schema database, the main window and the
// windows its commands open. Windows still to come are plain placeholders.

#include "core/AppState.h"
#include "core/Database.h"
#include "core/DirectoryChooser.h"
#include "core/LogBook.h"
#include "core/MainWindowCommands.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "core/ShellWindows.h"
#include "core/Startup.h"
#include "core/ui/Hourglass.h"
#include "core/ui/MainWindow.h"
#include "core/ui/QtUiPort.h"

#include <QPointer>

#include <map>
#include <memory>

class QLabel;
class QPrinter;

namespace qm {

class DirectoryChooserWindow;

class ApplicationShell : public ShellWindows, public StartupHost, public LocationLabels {
public:
    explicit ApplicationShell(ProgramFolder folder);
    ~ApplicationShell() override;

    // Runs the start-up; Failed means the program should end with code 1.
    StartupResult start();
    MainWindow& mainWindow() { return *main_; }

    // StartupHost
    void LoadColors() override {}
    void openSchemaConnection() override;
    const SettingsStore& settings() override { return *settings_; }
    void showMainWindow() override;
    void changerptfile() override;
    void changevisiolocation() override;

    // ShellWindows
    std::unique_ptr<BusyScope> busy() override { return hourglass_.scope(); }
    void showTreeview() override;
    void loadtreeform() override {}
    void setTreeStatusBarVisible(bool) override {}
    void setTreeCountedBarVisible(bool) override {}
    void processClassicExtractReport() override;
    void DrawVisioDiagram() override;
    void showListview() override;
    void showConvertSql() override;
    void showScheduler() override;
    void showAbout() override;
    void showSettings() override;
    void showReportViewer(const std::string& path) override;
    void setProgressStatusBarVisible(bool) override {}
    void restoreAndRaiseMainWindow() override;
    void printerSetup() override;
    void openAddress(const std::string& address) override;

    // LocationLabels
    void setReportLocation(const std::string& text) override;
    void setVisioLocation(const std::string& text) override;

private:
    // Shows a window inside the main window, creating it on first use.
    QWidget* showChild(const QString& name, const std::function<QWidget*()>& create);
    QWidget* placeholder(const QString& name, const QString& caption);
    QWidget* settingsWindow();
    void openChooser(bool reportFileMode);

    ProgramFolder folder_;
    AppState state_;
    LogBook log_;
    QtUiPort ui_;
    db::Connection schemaConnection_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<MainWindowCommands> commands_;
    std::unique_ptr<DirectoryChooser> chooserLogic_;
    std::unique_ptr<MainWindow> main_;
    Hourglass hourglass_;
    std::map<QString, QPointer<QWidget>> children_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace qm
