/*
 * Holds the program's main window, log, skins and schema connection, and opens each child window
 * on its first request, reusing it while it stays open. Windows made with WA_DeleteOnClose delete
 * themselves when closed; children_ holds QPointers that then read null, so showChild builds a
 * fresh window. openSchemaConnection must run before the openers that pass *settings_, because it
 * creates the settings store, the main-window commands and the chooser logic. One RunLock is
 * shared by drawing runs, viewer reads and scheduled runs: Exit and signals request a stop through
 * it, and stopRunAndClose closes the main window only once the lock is free.
 */
#include "ApplicationShell.h"

#include "browse/drawing/DrawingPrinting.h"
#include "browse/drawing/DrawingReadAside.h"
#include "browse/drawing/ViewVisioFile.h"
#include "browse/isolate/IsolateWindow.h"
#include "browse/list/ListWindow.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/QtProgressWindowBars.h"
#include "browse/widgets/ThrottledYield.h"
#include "browse/tree/TreeExtraction.h"
#include "browse/isolate/TreeNodeIsolation.h"
#include "browse/widgets/SchemaTreeView.h"
#include "browse/tree/TreeWindowMax.h"
#include "browse/tree/TreeWindow.h"
#include "core/ErrorInfo.h"
#include "core/ui/ActiveChild.h"
#include "core/GuardedHandler.h"
#include "draw/render/DrawingView.h"
#include "draw/render/QtTextMeasurer.h"
#include "diagram/BatchSchemaDrawing.h"
#include "diagram/IsolatedRecordDrawing.h"
#include "diagram/RunTempFolder.h"
#include "diagram/SchemaDrawingRun.h"
#include "app/TreeWindowProgress.h"
#include "schedule/SchedulerLog.h"
#include "schedule/DiagramBatchDrawing.h"
#include "schedule/SchedulerWindow.h"
#include "sql/DataSourceList.h"
#include "sql/TableCatalogue.h"
#include "sql/windows/ConvertSqlWindow.h"
#include "sql/windows/TableProceduresWindow.h"
#include "core/SchemaDatabase.h"
#include "shell/AboutWindow.h"
#include "shell/DirectoryChooserWindow.h"
#include "shell/ProgressWindow.h"
#include "shell/ReportViewer.h"
#include "look/settings/ColorsWindow.h"
#include "look/settings/SettingsWindowWait.h"
#include "look/controls/ControlTag.h"
#include "look/skin/ReskinTick.h"
#include "look/skin/WidgetReskinHost.h"
#include "look/controls/PictureButton.h"
#include "look/skin/WindowSize.h"
#include "look/controls/vbalProgressBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <map>
#include <string>

namespace qm {

namespace {

// The isolation window's drawing commands.
class IsolateDrawingCommands : public browse::IsolateWindowDrawing {
public:
    // Forwards the isolation window's three commands: drawing goes to the shell's drawIsolated,
    // editing to its viewer, and printing to the shared DrawingPrinting under the isolation
    // window's name.
    IsolateDrawingCommands(browse::DrawingPrinting& printing, std::function<void(const std::string&)> showInViewer,
                           std::function<void(const browse::IsolatedDrawing&)> draw)
        : printing_(printing), showInViewer_(std::move(showInViewer)), draw_(std::move(draw)) {}

    void ProcessSingle(const browse::IsolatedDrawing& request) override { draw_(request); }
    void PrintShownDrawing(const std::string& path) override { printing_.PrintShownDrawing(path, "frm_IsolateView"); }
    void EditView(const std::string& shown) override { showInViewer_(shown); }

private:
    browse::DrawingPrinting& printing_;
    std::function<void(const std::string&)> showInViewer_;
    std::function<void(const browse::IsolatedDrawing&)> draw_;
};

}  // namespace

// ui_ is the given port, or the shell's own Qt port when none is passed. The hooks capture only
// this, so members such as mainTarget_ and runLock_ are read when MainWindow calls a hook, not
// when the hook is made.
ApplicationShell::ApplicationShell(ProgramFolder folder, UiPort* ui)
    : folder_(std::move(folder)), log_(folder_.iniFolder()), ui_(ui ? *ui : qtUi_),
      skins_(state_.skin, folder_.skins(), log_, ui_),
      main_(std::make_unique<MainWindow>(
          state_, log_,
          MainWindow::Hooks{[this](QWidget*, bool position) { skins_.LoadSkinsOrLog(*mainTarget_, position); },
                            [this](QWidget*) { skins_.SetColors(*mainTarget_); },
                            [this] { reskinOpenWindows(); },
                            [this] { showProgressWindow(); },
                            [this] { closeDatabase(schemaConnection_, log_, "mdiMainmenu", "MDIForm_Unload"); },
                            [this] { return runLock_.busy(); },
                            [this] { stopRunAndClose(); },
                            [this](bool leaving) {
                                // Leaving asks the running command to stop; a call with false
                                // withdraws that request so the run carries on.
                                if (leaving) runLock_.requestStop();
                                else runLock_.withdrawStop();
                            }})),
      mainTarget_(std::make_unique<look::WidgetSkinTarget>(*main_, pictures_)), hourglass_(main_.get()) {
    qtUi_.setParent(main_.get());
    // Registered with registry_, which is handed to each reskin tick's host.
    registry_.add(*mainTarget_);
    // popups_ needs main_'s MDI area and isolateDrawing_ needs printing_, so these are made in the
    // body in this order.
    popups_ = std::make_unique<browse::PopupWindows>(*main_->mdiArea());
    printing_ = std::make_unique<browse::DrawingPrinting>(ui_, log_);
    isolateDrawing_ = std::make_unique<IsolateDrawingCommands>(
        *printing_, [this](const std::string& path) { showInViewer(path); },
        [this](const browse::IsolatedDrawing& request) { drawIsolated(request); });
}

void ApplicationShell::stopRunAndClose() {
    runLock_.requestStop();
    // The run ends inside its own yields, below the event that asked: the
    // window closes from the event loop once the run has let the lock go.
    if (closeAfterRun_) return;
    // Only the first call gets here; later calls made while the timer exists only repeat the stop
    // request.
    closeAfterRun_ = new QTimer(main_.get());
    closeAfterRun_->setInterval(50);
    // Polled every 50 ms. Once the lock is free, the timer is removed with deleteLater because it
    // is still inside its own timeout, and the pointer is cleared before the close.
    QObject::connect(closeAfterRun_, &QTimer::timeout, main_.get(), [this] {
        if (runLock_.busy()) return;
        closeAfterRun_->deleteLater();
        closeAfterRun_ = nullptr;
        main_->close();
    });
    closeAfterRun_->start();
}

void ApplicationShell::endOnSignal(int signal) {
    // ending_ makes a second signal do nothing, and it is what lets finishEnding act.
    if (ending_) return;
    ending_ = true;
    // sigabbrev_np gives the name without its prefix, so SIGTERM logs as "Ending on signal
    // SIGTERM.....".
    log_.WriteProcessLog("mdiMainmenu", "MDIForm_Unload", std::string("Ending on signal SIG") + sigabbrev_np(signal) + ".....");
    runLock_.requestStop();
    // Scheduled runs exist only once the scheduler window has been opened.
    if (scheduledRuns_) scheduledRuns_->stop();
    // Every event loop returns, the modal ones first: their questions end
    // unanswered, as refused, and the commands under them return.
    QCoreApplication::exit(0);
}

void ApplicationShell::finishEnding() {
    // Does nothing unless a signal started the ending.
    if (!ending_) return;
    // No question can wait for an answer from here on.
    QCoreApplication::exit(0);
    if (main_->isVisible()) main_->closeWithoutAsking();
}

void ApplicationShell::showProgressWindow() {
    progress_ = new ProgressWindow;
    // readDrawingForViewer and setProgressStatusBarVisible both test progressBars_, so they show
    // nothing until this has run; each call makes a new window with new bars.
    progressBars_ = std::make_unique<browse::QtProgressWindowBars>(*progress_);
    progress_->statusBar().hide();
    progress_->open(*main_->mdiArea());
    progress_->statusBar().show();
}

ApplicationShell::~ApplicationShell() {
    // Windows unregister as they close, while the registry still exists.
    main_.reset();
    // popups_ goes after the main window and the windows it holds.
    popups_.reset();
}

StartupResult ApplicationShell::start() {
    // Runs of a program that was killed left their folders behind.
    draw::RunTempFolder::removeLeftOvers(folder_.temp());
    // The yield keeps the interface painting and answering while startup works.
    return runStartup(folder_, state_, log_, ui_, *this, [] { QApplication::processEvents(); });
}

// The settings store, the commands and the chooser logic all sit on this connection, and the
// openers that pass *settings_ dereference the store, so this must run before them.
void ApplicationShell::openSchemaConnection() {
    schemaConnection_ = openSchemaDatabase(folder_);
    settings_ = std::make_unique<SettingsStore>(schemaConnection_, log_);
    commands_ = std::make_unique<MainWindowCommands>(state_, *settings_, log_, ui_, *this,
                                                     [] { QApplication::processEvents(); });
    chooserLogic_ = std::make_unique<DirectoryChooser>(*settings_, ui_, *this);
    main_->setCommands(commands_.get());
}

void ApplicationShell::showMainWindow() { main_->load(); }

void ApplicationShell::reskinOpenWindows() {
    // A failing tick is reported once: no further tick runs while its box is up.
    if (reskinning_) return;
    reskinning_ = true;
    runGuarded(log_, ui_, "mdiMainmenu", "Timer1_Timer", [this] {
        // The host reaches the colours window through these callbacks; colors_.data() is null
        // while that window is closed.
        look::WidgetReskinHost host(*main_, registry_, [this] { return settingsWindow(); },
                                    [this] { return colors_.data(); });
        reskinTick_.run(skins_, host);
    });
    reskinning_ = false;
}

void ApplicationShell::bringToFront(look::SkinnedWindow& window) {
    // A window with no frame yet is left alone; a minimised one is restored before it is raised
    // and made active.
    if (QMdiSubWindow* frame = window.frame()) {
        if (window.isMinimizedInArea()) frame->showNormal();
        frame->show();
        frame->raise();
        activateChild(*frame);
    }
}

look::SkinnedWindow* ApplicationShell::showChild(const QString& name,
                                                 const std::function<look::SkinnedWindow*()>& create) {
    // operator[] inserts an empty slot on the first request for a name. The QPointer reads null
    // again once that window deletes itself on close, so the next request creates it anew. create
    // must return a window, because the window is used at once.
    QPointer<look::SkinnedWindow>& slot = children_[name];
    if (!slot) {
        slot = create();
        slot->setAttribute(Qt::WA_DeleteOnClose);
        slot->load(*main_->mdiArea());
    }
    bringToFront(*slot);
    return slot;
}

void ApplicationShell::showTreeview() {
    // The isolation filter is attached only when the window is made, so opening a window that is
    // already open does not add a second filter.
    if (!tree_) {
        browse::TreeWindowServices services{
            state_, folder_, schemaConnection_, *settings_, log_, ui_, [this] { return hourglass_.scope(); },
            *popups_, progressBars_.get(), this, [this] { showEnlargedTree(); }, browse::throttledYield()};
        tree_ = new browse::TreeWindow(look_, std::move(services));
        tree_->setAttribute(Qt::WA_DeleteOnClose);
        tree_->Form_Load(*main_->mdiArea());
        isolateOnPress(tree_->Tview(), tree_->treeModel(), "frmTreeview");
    }
    bringToFront(*tree_);
}

void ApplicationShell::loadtreeform() {
    if (tree_) tree_->loadtreeform();
}

void ApplicationShell::setTreeStatusBarVisible(bool visible) {
    // The status bar is vbalProgressBar1 and the counted bar is vbalProgressBar3; both setters do
    // nothing while the tree window is closed.
    if (tree_) tree_->showRunBar(tree_->vbalProgressBar1(), visible);
}

void ApplicationShell::setTreeCountedBarVisible(bool visible) {
    if (tree_) tree_->showRunBar(tree_->vbalProgressBar3(), visible);
}
void ApplicationShell::showListview() {
    if (!list_) {
        list_ = new browse::ListWindow(look_, {folder_, schemaConnection_, log_, ui_,
                                               [this] { return hourglass_.scope(); }, *popups_});
        list_->setAttribute(Qt::WA_DeleteOnClose);
        list_->Form_Load(*main_->mdiArea());
    }
    bringToFront(*list_);
}

// The isolation window is reached through a callback, so it is created on the first isolation and
// then raised with bringToFront.
void ApplicationShell::isolateOnPress(QTreeView& view, browse::SchemaTreeModel& model, const char* module) {
    // Owned by the view.
    new browse::TreeNodeIsolation(view, model,
                                  {state_, *settings_, log_, ui_, module, [this] { return hourglass_.scope(); },
                                   *popups_, [this]() -> browse::IsolateWindow& { return isolationWindow(); },
                                   [this](browse::IsolateWindow& w) { bringToFront(w); }});
}

void ApplicationShell::showEnlargedTree() {
    // Read before showIn fills treeMax_: only a newly made window gets the press filter, so
    // reopening the window does not add another.
    const bool opening = !treeMax_;
    // The press filter isolates nodes of the enlarged tree as it does for the tree window.
    browse::TreeWindowMax& window = browse::TreeWindowMax::showIn(
        treeMax_, *main_->mdiArea(), look_,
        {state_, folder_, schemaConnection_, *settings_, log_, ui_, [this] { return hourglass_.scope(); }, *popups_,
         browse::throttledYield()});
    if (opening) isolateOnPress(window.Tview(), window.treeModel(), "frmTreeviewmax");
}

browse::IsolateWindow& ApplicationShell::isolationWindow() {
    if (!isolate_) {
        // The last callback lets the isolation window see a stop requested through the shared run
        // lock, as when the user leaves.
        isolate_ = new browse::IsolateWindow(look_, {schemaConnection_, *settings_, log_, ui_,
                                                     [this] { return hourglass_.scope(); }, *popups_,
                                                     isolateDrawing_.get(),
                                                     [this] { return runLock_.stopRequested(); }});
        isolate_->setAttribute(Qt::WA_DeleteOnClose);
        isolate_->Form_Load(*main_->mdiArea());
    }
    return *isolate_;
}

browse::ViewVisioFile& ApplicationShell::viewerWindow() {
    if (!viewer_) {
        viewer_ = new browse::ViewVisioFile(
            look_, {ui_, *settings_, folder_.visioFiles(),
                    [this](const std::string& startFolder) {
                        // QFileDialog returns an empty string when the dialog is cancelled, so the
                        // callback then gives an empty path.
                        return QFileDialog::getOpenFileName(main_.get(), "Open a drawing",
                                                            QString::fromStdString(startFolder),
                                                            "Drawings (*.vsd *.vsdx);;All files (*)")
                            .toStdString();
                    },
                    [this](const std::string& path) { return readDrawingForViewer(path); }});
        viewer_->Form_Load(*main_->mdiArea());
    }
    return *viewer_;
}

std::optional<draw::LaidOutDrawing> ApplicationShell::readDrawingForViewer(const std::string& path) {
    // Held as a run holds it, so that Exit waits for the read to end rather
    // than closing the viewer under it.
    const RunLock::Hold hold(runLock_, RunLock::Run::Drawing);
    // When the lock is not held, the user gets the lock's busy message and nothing is read.
    if (!hold.held()) {
        ui_.inform(runLock_.busyMessage());
        return std::nullopt;
    }
    // The hourglass shows for the whole read and ends when busy goes out of scope on return.
    const auto busy = hourglass_.scope();
    if (progressBars_) {
        progressBars_->setStatusVisible(true);
        progressBars_->setStatusText("Reading drawing file: " + path + " Please wait...");
    }
    // Only Exit answers while the file is read.
    draw::LaidOutDrawing drawing = browse::readDrawingAside(path, browse::throttledYield(30));
    if (progressBars_) {
        progressBars_->setStatusText("");
        progressBars_->setStatusVisible(false);
    }
    if (runLock_.stopRequested()) return std::nullopt;  // the user is leaving
    return drawing;
}

void ApplicationShell::showInViewer(const std::string& path) {
    browse::ViewVisioFile& viewer = viewerWindow();
    // A window that shows this drawing has it laid out already: the viewer
    // shares that copy, where reading a large file again takes many seconds.
    if (draw::LaidOutDrawing shown = laidOutCopy(path)) {
        viewer.setSrc(path, std::move(shown));
    } else if (path.empty()) {
        // An empty path is passed on without a drawing.
        viewer.setSrc(path);
    } else {
        // Read aside, as OPEN FILE reads it; a read not ended shows nothing.
        std::optional<draw::LaidOutDrawing> read = readDrawingForViewer(path);
        // A refused or stopped read leaves the viewer as it was and does not bring it to the
        // front.
        if (!read) return;
        // viewerWindow() is asked again after the read, which yields to the event loop; it makes a
        // new viewer if viewer_ has become null in the meantime.
        viewerWindow().setSrc(path, std::move(*read));
    }
    viewerWindow().showInFront();
}

draw::LaidOutDrawing ApplicationShell::laidOutCopy(const std::string& path) const {
    const QString wanted = QString::fromStdString(path);
    // Looks in the viewer, then the tree window, then the isolation window, skipping any that are
    // closed, and takes the first whose shown drawing has this path; nullptr means no window shows
    // it.
    for (const draw::DrawingView* view : {viewer_ ? &viewer_->DrawingControl2() : nullptr,
                                          tree_ ? &tree_->DrawingControl2() : nullptr,
                                          isolate_ ? &isolate_->DrawingControl2() : nullptr})
        if (view && view->hasDrawing() && view->src() == wanted) return view->laidOut();
    return nullptr;
}

void ApplicationShell::showPreviewInViewer(const std::string& path, const draw::LaidOutDrawing& drawing) {
    viewerWindow().showPreview(path, drawing);
}

void ApplicationShell::endPreviews() {
    // A preview still waiting is older than what the run left shown.
    preview_.cancel();
    // A view the run left on a preview (its drawing could not be saved, or the
    // run was stopped) shows what it showed before, as the preview's file went
    // with the run. The views share one reading of it. When the user is
    // leaving nothing is read: the windows are about to close, and a large
    // drawing takes many seconds to read.
    std::map<std::string, draw::LaidOutDrawing> read;
    // Caches the reading of each path, so the tree window and the viewer read a shared file only
    // once; once a stop is requested it gives nullptr and fills nothing.
    const browse::DrawingReader reader = [this, &read](const std::string& path) -> draw::LaidOutDrawing {
        if (runLock_.stopRequested()) return nullptr;
        // try_emplace reports fresh only for a path's first request; later requests return the
        // cached reading.
        const auto [at, fresh] = read.try_emplace(path);
        if (fresh) at->second = draw::readLaidOutDrawing(path);
        return at->second;
    };
    if (tree_) tree_->endDrawingPreviews(reader);
    if (viewer_) viewer_->endPreviews(reader);
}
void ApplicationShell::showConvertSql() {
    if (!convertSql_) {
        convertSql_ = new sql::ConvertSqlWindow(
            look_, {folder_, schemaConnection_, log_, ui_, [this] { return hourglass_.scope(); }, *popups_, dsnSession_,
                    sql::listDataSources, sql::kUserTablesStatement});
        convertSql_->setAttribute(Qt::WA_DeleteOnClose);
        convertSql_->Form_Load(*main_->mdiArea());
    }
    bringToFront(*convertSql_);
}

void ApplicationShell::showTableProcedures() {
    if (!tableProcedures_) {
        tableProcedures_ = new sql::TableProceduresWindow(look_, {schemaConnection_, log_, ui_});
        tableProcedures_->setAttribute(Qt::WA_DeleteOnClose);
        tableProcedures_->Form_Load(*main_->mdiArea());
    }
    bringToFront(*tableProcedures_);
}

void ApplicationShell::showScheduler() {
    // The runs and their batch drawing are made once and kept when the scheduler window closes, so
    // reopening the window reuses them and endOnSignal can stop them.
    if (!scheduledRuns_) {
        // One text measurer is made on first need and shared by the scheduler, the diagram run and
        // isolated drawings.
        if (!measurer_) measurer_ = std::make_unique<draw::QtTextMeasurer>();
        // The batch drawing logs its messages through a SchedulerLog copied into its callback.
        batchDrawing_ = std::make_unique<DiagramBatchDrawing>(draw::BatchDrawingPorts{
            *settings_, log_, runLock_, *measurer_, random_, folder_.temp(), {},
            [log = SchedulerLog(log_, folder_)](const std::string& text) { log.LogProcessMessage(text); }});
        scheduledRuns_ = std::make_unique<ScheduledRuns>(ScheduledRuns::Services{
            folder_, schemaConnection_, log_, ui_, clock_, runLock_, *batchDrawing_, browse::throttledYield()});
    }
    if (!scheduler_) {
        scheduler_ = new SchedulerWindow(
            look_, SchedulerWindowServices{
                       folder_, schemaConnection_, log_, ui_, [this] { return hourglass_.scope(); },
                       schedulerValues_, *scheduledRuns_, nextTimes_, clock_,
                       [this](const std::string& path) { showInViewer(path); },
                       [this](const std::filesystem::path& file) {
                           std::error_code ec;
                           // The error_code form does not throw: a file that cannot be checked
                           // counts as missing, and nothing opens.
                           if (std::filesystem::exists(file, ec))
                               QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
                       },
                       [this]() -> std::optional<std::string> {
                           const QString file = QFileDialog::getOpenFileName(main_.get(), QString(), QString(),
                                                                             "IDMS Report (*.txt)");
                           // An empty name means the dialog was cancelled.
                           if (file.isEmpty()) return std::nullopt;
                           return file.toStdString();
                       },
                       [this] {
                           // The tool tip is hidden and unloaded only if it was loaded.
                           if (!popups_->isToolTipLoaded()) return;
                           popups_->frmToolTip().Hide();
                           popups_->unloadToolTip();
                       },
                       browse::throttledYield()});
        scheduler_->setAttribute(Qt::WA_DeleteOnClose);
        scheduler_->Form_Load(*main_->mdiArea());
    }
    bringToFront(*scheduler_);
}

void ApplicationShell::processClassicExtractReport() {
    // Opens the tree window first, because the extraction host below works on *tree_.
    showTreeview();
    extract::ExtractionCommandContext context{state_,      *settings_, schemaConnection_, folder_.database(), log_,
                                              ui_,         runLock_,
                                              // Paints and timers only: the command holds the busy state.
                                              browse::throttledYield(30, false)};
    browse::TreeExtraction host(*tree_, [this] { showSettingsModal(); }, [this] { showSettings(); });
    host.run(context);
    // An open IDMS-to-SQL window lists the schemas as the extraction left them.
    if (convertSql_) convertSql_->LoadSchemaList();
}

void ApplicationShell::DrawVisioDiagram() {
    // The drawing run works through the tree window, so the tree window is opened first.
    showTreeview();
    if (!measurer_) measurer_ = std::make_unique<draw::QtTextMeasurer>();
    draw::TreeWindowProgress progress(*tree_);
    // Whether the user watches the drawing being made: then the viewer ends
    // in front on the saved drawing, even when no preview reached it.
    auto watching = std::make_shared<bool>(false);
    // The command holds the busy state: only Exit answers.
    const YieldHook yield = browse::throttledYield(30);
    // The ports give the run the tree window's nodes and progress, its LayoutTypes index as the
    // layout style, and the shell's measurer, random source and run lock.
    draw::DrawingRunPorts ports{ui_, *settings_, schemaConnection_, log_, state_, tree_->nodes(), progress, *measurer_,
                                random_, runLock_, folder_.visioFiles(), folder_.temp(),
                                [this, watching, yield](const std::string& path, draw::RenderedDrawing saved) {
                                    // Cancelled so that a preview still waiting cannot replace the
                                    // saved drawing.
                                    preview_.cancel();
                                    // Laid out once for both windows, aside: a large drawing takes seconds.
                                    draw::LaidOutDrawing drawing =
                                        browse::layOutDrawingAside(path, std::move(saved), yield);
                                    // The tree window, if still open, and the viewer share one
                                    // laid-out copy.
                                    if (tree_) tree_->setDrawingSource(path, drawing);
                                    browse::ViewVisioFile& viewer = viewerWindow();
                                    viewer.setSrc(path, std::move(drawing));
                                    // The viewer comes to the front only while the user is
                                    // watching.
                                    if (*watching) viewer.showInFront();
                                },
                                [this] { return static_cast<std::int16_t>(tree_->LayoutTypes().currentIndex()); },
                                [this] { return chooseDrawingFolder(); },
                                [this] { popups_->frmToolTip().Hide(); },
                                yield};
    // watching is shared by the save callback, this preview callback and the code after run(), so
    // the watched flag of the latest preview reaches all three.
    ports.showPreview = [this, watching](const std::string& path, bool watched) {
        *watching = watched;
        // The viewer shows a preview only when it is watched; the tree window shows each one while
        // it is open.
        preview_.post(path, [this, watched](const std::string& shown, draw::LaidOutDrawing drawing) {
            if (watched) showPreviewInViewer(shown, drawing);
            if (tree_) tree_->showDrawingPreview(shown, std::move(drawing));
        });
    };
    ports.previewUnread = [this] { return preview_.unread(); };
    draw::DrawVisioDiagram run(std::move(ports));
    run.run();
    endPreviews();
    // The command gives the windows back to the user only after this returns,
    // and the window that then takes the focus comes in front: the viewer of
    // a watched drawing comes in front after it.
    if (*watching && viewer_ && viewer_->DrawingControl2().hasDrawing())
        QTimer::singleShot(0, viewer_.data(), [viewer = viewer_.data()] { viewer->showInFront(); });
}

void ApplicationShell::drawIsolated(const browse::IsolatedDrawing& request) {
    if (!measurer_) measurer_ = std::make_unique<draw::QtTextMeasurer>();
    // A new run is built for each request; the measurer and the random source are the shell's and
    // are shared with other drawings.
    draw::IsolatedRecordDrawing run({ui_, *settings_, schemaConnection_, log_, runLock_, *measurer_, random_,
                                     folder_.temp(), [this] { return chooseDrawingFolder(); },
                                     [this] { popups_->frmToolTip().Hide(); },
                                     // The isolation window shows the drawing growing: the viewer stays as it is.
                                     {},
                                     // The command holds the busy state: only Exit answers.
                                     browse::throttledYield(30), draw::DrawingLibrary::builtIn()});
    run.ProcessSingle(request);
}

std::string ApplicationShell::chooseDrawingFolder() {
    const QString folder = QFileDialog::getExistingDirectory(main_.get(), "Choose the folder for the drawings");
    // A cancelled dialog gives an empty string, which is passed on as no folder chosen.
    if (folder.isEmpty()) return {};
    return DirectoryChooser::folderText(folder.toStdString());
}

// Printing from the tree window goes to the shared printer under the tree window's name, as the
// isolation window's printing does under its own.
void ApplicationShell::PrintShownDrawing(const std::string& path) { printing_->PrintShownDrawing(path, "frmTreeview"); }

void ApplicationShell::EditView(const std::string& shown) { showInViewer(shown); }

void ApplicationShell::showAbout() {
    // The About window is one of the named children, and is raised if it is already open.
    showChild("frmAbout", [this] { return new AboutWindow(look_); });
}

void ApplicationShell::setProgressStatusBarVisible(bool visible) {
    if (progressBars_) progressBars_->setStatusVisible(visible);
}

look::ColorsWindow* ApplicationShell::settingsWindow(bool raise) {
    if (!colors_) {
        // Loaded only to show what another window set (the chooser's pick):
        // that window is the one in use and stays in front.
        QMdiArea& area = *main_->mdiArea();
        // The last window in stacking order is the one on top. It is noted before the colours
        // window loads over it and raised again afterwards. For example, with the chooser on top,
        // setReportLocation loads the colours window with raise false, and the chooser comes back
        // to the front.
        const QList<QMdiSubWindow*> stacked = area.subWindowList(QMdiArea::StackingOrder);
        const QPointer<QMdiSubWindow> inUse = raise || stacked.isEmpty() ? nullptr : stacked.last();
        colors_ = new look::ColorsWindow(look_, {schemaConnection_, *settings_, log_, ui_, folder_.localIni(),
                                                 folder_.bitmaps(), colourDialog_,
                                                 [this](bool report) { openChooser(report); }});
        colors_->setAttribute(Qt::WA_DeleteOnClose);
        colors_->Form_Load(area);
        if (inUse && inUse->isVisible()) {
            inUse->raise();
            activateChild(*inUse);
        }
    }
    // With raise false, an existing colours window is returned where it stands.
    if (raise) bringToFront(*colors_);
    return colors_;
}

void ApplicationShell::showSettings() { settingsWindow(); }

void ApplicationShell::showSettingsModal() {
    settingsWindow();
    // The hourglass pauses while the user works in the settings window and comes back when pause
    // leaves scope; the wait ends once colors_ reads null, that is, once the window has closed.
    const auto pause = hourglass_.pause();
    look::waitUntilSettingsClosed([this] { return colors_.data(); });
}

void ApplicationShell::openChooser(bool reportFileMode) {
    bool created = false;
    // created is set only by the factory, so it tells a new chooser from one that is already open.
    auto* chooser = static_cast<DirectoryChooserWindow*>(showChild("setDirectory", [this, &created] {
        created = true;
        return new DirectoryChooserWindow(look_, *chooserLogic_, folder_.localIni());
    }));
    // A new chooser, or one turned to the other setting, opens where that
    // setting points; one reopened for the same setting stays where the user took it.
    const bool modeChanged = chooser->reportFileMode() != reportFileMode;
    chooser->setReportFileMode(reportFileMode);
    // For example, a chooser open for the report file and then asked for the drawing folder moves
    // to that folder's start; asked for the report file again, it stays where it is.
    if (created || modeChanged) {
        const auto start = chooserLogic_->startFolder(reportFileMode, folder_.reportFiles());
        chooser->startAt(QString::fromStdString(start.string()));
    }
}

void ApplicationShell::changerptfile() {
    // The settings window is loaded first, so the chooser, shown after it, ends in front.
    settingsWindow();
    openChooser(true);
}

void ApplicationShell::changevisiolocation() {
    settingsWindow();
    openChooser(false);
}

void ApplicationShell::setReportLocation(const std::string& text) {
    // raise false leaves the chooser in front while the field is set.
    settingsWindow(false)->setReportLocation(QString::fromStdString(text));
}

void ApplicationShell::setVisioLocation(const std::string& text) {
    settingsWindow(false)->setVisioLocation(QString::fromStdString(text));
}

void ApplicationShell::showReportViewer(const std::string& path) {
    auto* viewer = static_cast<ReportViewer*>(showChild("ViewIDMSReport", [this] { return new ReportViewer(look_); }));
    // An open viewer is reused and loads the new file; a failed load is reported with its path.
    if (!viewer->loadFile(path)) ui_.inform("The report file could not be read: " + path);
}

void ApplicationShell::restoreAndRaiseMainWindow() {
    // showNormal comes first, so a minimised main window is restored before it is raised and
    // activated.
    main_->showNormal();
    main_->raise();
    main_->activateWindow();
}

void ApplicationShell::printerSetup() { printing_->PrinterSetup(main_.get()); }

bool ApplicationShell::openAddress(const std::string& address) {
    // Returns whether the desktop could open the address.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace qm
