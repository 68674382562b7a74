#pragma once
// Wires the program together: the schema database, the main window and the
// windows its commands open.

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
#include "shell/MainWindow.h"
#include "core/ui/QtUiPort.h"
#include "browse/model/IsolateWindowDrawing.h"
#include "browse/model/TreeWindowDrawing.h"
#include "browse/widgets/LatestPreview.h"
#include "diagram/RandomColors.h"
#include "core/RunLock.h"
#include "schedule/BatchDrawing.h"
#include "schedule/LocalClock.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/ScheduledRuns.h"
#include "schedule/SchedulerValues.h"
#include "look/settings/ColourDialog.h"
#include "look/skin/LookContext.h"
#include "look/skin/ReskinTick.h"
#include "look/chrome/PictureCache.h"
#include "look/chrome/SkinnedWindow.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WidgetSkinTarget.h"
#include "look/skin/WindowRegistry.h"
#include "sql/DsnSession.h"

#include <QPointer>

#include <functional>

#include <map>
#include <memory>
#include <optional>

class QLabel;
class QTimer;
class QTreeView;

namespace qm {

namespace look {
class ColorsWindow;
}  // namespace look

class SchedulerWindow;

namespace draw {
class QtTextMeasurer;
}  // namespace draw

namespace sql {
class ConvertSqlWindow;
class TableProceduresWindow;
}  // namespace sql

namespace browse {
class DrawingPrinting;
class SchemaTreeModel;
class ViewVisioFile;
class IsolateWindow;
class TreeWindowMax;
class ListWindow;
class PopupWindows;
class QtProgressWindowBars;
class TreeWindow;
}  // namespace browse

class DirectoryChooserWindow;
class ProgressWindow;

class ApplicationShell : public ShellWindows,
                         public StartupHost,
                         public LocationLabels,
                         private browse::TreeWindowDrawing {
public:
    // The drawing file the viewer's OPEN FILE chose, read aside under the
    // busy state while only Exit answers; nothing when it was not read to
    // the end (the user left, or another run holds the program).
    std::optional<draw::LaidOutDrawing> readDrawingForViewer(const std::string& path);
    // ui: where messages and questions go; the Qt dialogs when null.
    explicit ApplicationShell(ProgramFolder folder, UiPort* ui = nullptr);
    ~ApplicationShell() override;

    // Runs the start-up; Failed means the program should end with code 1.
    StartupResult start();
    MainWindow& mainWindow() { return *main_; }
    bool schemaDatabaseOpen() const { return schemaConnection_.isOpen(); }
    // The scheduled runs; null until the scheduler window first opens.
    ScheduledRuns* scheduledRuns() { return scheduledRuns_.get(); }

    // StartupHost
    void LoadColors() override { skins_.LoadColors(); }
    void openSchemaConnection() override;
    const SettingsStore& settings() override { return *settings_; }
    void showMainWindow() override;
    void changerptfile() override;
    void changevisiolocation() override;

    // ShellWindows
    std::unique_ptr<BusyScope> busy() override { return hourglass_.scope(); }
    void showTreeview() override;
    void loadtreeform() override;
    void setTreeStatusBarVisible(bool visible) override;
    void setTreeCountedBarVisible(bool visible) override;
    void processClassicExtractReport() override;
    void DrawVisioDiagram() override;
    void PrintShownDrawing(const std::string& path) override;
    void EditView(const std::string& shown) override;
    void showListview() override;
    void showConvertSql() override;
    void showTableProcedures() override;
    void showScheduler() override;
    void showAbout() override;
    void showSettings() override;
    void showReportViewer(const std::string& path) override;
    void setProgressStatusBarVisible(bool visible) override;
    void restoreAndRaiseMainWindow() override;
    void printerSetup() override;
    bool openAddress(const std::string& address) override;

    // LocationLabels
    void setReportLocation(const std::string& text) override;
    void setVisioLocation(const std::string& text) override;

private:
    // Shows a window inside the main window, creating and loading it on
    // first use.
    look::SkinnedWindow* showChild(const QString& name, const std::function<look::SkinnedWindow*()>& create);
    // The re-skin timer's tick: re-colour or re-skin every open window.
    void reskinOpenWindows();
    // The settings window, loaded when it is not; raise brings it to the front.
    look::ColorsWindow* settingsWindow(bool raise = true);
    // Brings an open window of the area to the front, restoring it when minimised.
    void bringToFront(look::SkinnedWindow& window);
    // The settings window, waiting until the user has closed it.
    void showSettingsModal();
    void showProgressWindow();
    // Exit during a run: the run is asked to stop and the main window
    // closes once it has ended.
    void stopRunAndClose();
    // The one record isolation window, made and loaded on first use.
    browse::IsolateWindow& isolationWindow();
    // The drawing viewer, made hidden on first use.
    browse::ViewVisioFile& viewerWindow();
    // Shows a drawing file in the viewer window, in front.
    void showInViewer(const std::string& path);
    // The drawing file at path as a window shows it laid out; null when none does.
    draw::LaidOutDrawing laidOutCopy(const std::string& path) const;
    void showPreviewInViewer(const std::string& path, const draw::LaidOutDrawing& drawing);
    // The end of a drawing run's previews in the tree window and the viewer.
    void endPreviews();
    // MAXIMIZE of the tree window: the enlarged tree.
    void showEnlargedTree();
    // The isolation window's DRAW DIAGRAM.
    void drawIsolated(const browse::IsolatedDrawing& request);
    // Asks for a drawing folder; "" when cancelled, otherwise ending in "/".
    std::string chooseDrawingFolder();
    // A press on a record node of view isolates the record.
    void isolateOnPress(QTreeView& view, browse::SchemaTreeModel& model, const char* module);
    void openChooser(bool reportFileMode);

    ProgramFolder folder_;
    AppState state_;
    LogBook log_;
    QtUiPort qtUi_;
    UiPort& ui_;
    db::Connection schemaConnection_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<MainWindowCommands> commands_;
    std::unique_ptr<DirectoryChooser> chooserLogic_;
    look::PictureCache pictures_;
    look::WindowRegistry registry_;
    look::SkinsAndColors skins_;
    look::LookContext look_{skins_, pictures_, registry_};
    look::ReskinTick reskinTick_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<look::WidgetSkinTarget> mainTarget_;
    Hourglass hourglass_;
    QPointer<ProgressWindow> progress_;
    std::unique_ptr<browse::QtProgressWindowBars> progressBars_;
    std::unique_ptr<browse::PopupWindows> popups_;
    QPointer<browse::TreeWindow> tree_;
    QPointer<browse::IsolateWindow> isolate_;
    QPointer<browse::TreeWindowMax> treeMax_;
    QPointer<SchedulerWindow> scheduler_;
    SchedulerValues schedulerValues_;
    SystemLocalClock clock_;
    NextTimeEngine nextTimes_{clock_};
    std::unique_ptr<BatchDrawing> batchDrawing_;
    std::unique_ptr<draw::QtTextMeasurer> measurer_;
    draw::ClockRandomSource random_;
    QPointer<browse::ListWindow> list_;
    // The one data-source connection of the SQL windows and the conversion.
    sql::DsnSession dsnSession_;
    QPointer<sql::ConvertSqlWindow> convertSql_;
    QPointer<sql::TableProceduresWindow> tableProcedures_;
    look::ColourDialog colourDialog_;
    QPointer<look::ColorsWindow> colors_;
    // One extraction or drawing run at a time.
    RunLock runLock_;
    // Polls for the end of a run that Exit stopped; null when none was.
    QTimer* closeAfterRun_ = nullptr;
    std::map<QString, QPointer<look::SkinnedWindow>> children_;
    bool reskinning_ = false;
    std::unique_ptr<browse::DrawingPrinting> printing_;
    QPointer<browse::ViewVisioFile> viewer_;
    std::unique_ptr<browse::IsolateWindowDrawing> isolateDrawing_;
    // The scheduled runs outlive the scheduler window; made on its first
    // opening, ended before everything they use.
    std::unique_ptr<ScheduledRuns> scheduledRuns_;
    // The previews of the drawing runs: only the newest waits to be shown.
    browse::LatestPreview preview_;
};

}  // namespace qm
