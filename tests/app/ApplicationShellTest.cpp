// The whole program started on a test program folder, offscreen.

#include "ApplicationShell.h"

#include "TableDump.h"
#include "WindowStateChanges.h"
#include "browse/drawing/ViewVisioFile.h"
#include "browse/isolate/IsolateWindow.h"
#include "browse/tree/TreeWindow.h"
#include "browse/widgets/SchemaTreeView.h"
#include "core/IniFile.h"
#include "core/DrawingPath.h"
#include "draw/render/DrawingView.h"
#include "core/SchemaDatabase.h"
#include "draw/format/DrawingFileReader.h"
#include "draw/model/TextCodec.h"
#include "extract/ExtractionProgress.h"
#include "extract/ExtractionRun.h"
#include "schedule/ScheduleTable.h"
#include "schedule/SchedulerWindow.h"
#include "shell/DirectoryChooserWindow.h"
#include "sql/windows/ConvertSqlWindow.h"

#include "ScriptedUi.h"
#include "TestFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace qm;
using ::testing::ElementsAre;

namespace {

// Collects the object names of the visible child windows in the area's default creation order, so
// tests can compare them with ElementsAre; a child that exists but is hidden, such as a viewer not
// yet shown, is left out.
QStringList openWindows(MainWindow& main) {
    QStringList names;
    for (QMdiSubWindow* w : main.mdiArea()->subWindowList())
        if (w->isVisible()) names << w->widget()->objectName();
    return names;
}

// Each test gets a fresh program folder and a scripted UI. The UI answers message boxes from the
// answers planned with planAnswer, in the order planned, and keeps the boxes and texts it showed
// so the tests can check them afterwards.
class ApplicationShellTest : public ::testing::Test {
protected:
    test::TestProgramFolder program;
    test::ScriptedUi ui;

    // Writes a report file and stores its path as ReportLocation; valid gives a line holding a
    // record-name heading, otherwise plain text. It also stores the program root, with a trailing
    // "/", as visiolocation; later tests compare stored folders with that slash included.
    void setReport(bool valid) {
        const auto report = program.root() / "report.txt";
        std::ofstream(report) << (valid ? " RECORD NAME........ EMPLOYEE\n" : "text\n");
        db::Connection db = program.open();
        db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('ReportLocation', ?)",
                   {report.string()});
        db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('visiolocation', ?)",
                   {program.root().string() + "/"});
    }

    // The delivered sample report as the report setting, with a drawing folder.
    void useSampleReport() {
        // setReport must run first: the UPDATE below only changes an existing ReportLocation row
        // and would add none if the row were missing.
        setReport(true);
        program.open().execute("UPDATE ApplicationSetting SET settingvalue = ? WHERE settingname = 'ReportLocation'",
                               {std::string(QM_SAMPLE_REPORT)});
    }

    // A press on the text of the first schema's first record; false when there is none.
    static bool pressFirstEntryRecord(browse::TreeWindow& tree) {
        // The first schema is row 0 at the top level, and its first record is row 0 under it; the
        // schema is expanded first so the record row has a place on screen.
        QTreeView& view = tree.Tview();
        view.expand(view.model()->index(0, 0));
        const QModelIndex record = view.model()->index(0, 0, view.model()->index(0, 0));
        // No child row means nothing has been extracted, so the caller's ASSERT fails instead of a
        // click landing on empty space.
        if (!record.isValid()) return false;
        view.scrollTo(record);
        const QRect cell = view.visualRect(record);
        // The click goes to the middle of the text rather than the middle of the cell: with a cell
        // 300 wide and a text hint 80 wide, x is left + 40, so it stays on the text.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          {cell.left() + std::min(cell.width(), view.sizeHintForIndex(record).width()) / 2,
                           cell.center().y()});
        return true;
    }

    // The area of child windows, with the main window made the active one as the user's click makes it.
    static QMdiArea& activeArea(ApplicationShell& shell) {
        // Activating the main window and waiting for it makes the area's activation behave as it
        // does after a real click. EXPECT rather than ASSERT is used because gtest's ASSERT only
        // works in functions returning void.
        MainWindow& main = shell.mainWindow();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        return *main.mdiArea();
    }

    // The Extract command, answering Yes to extracting and to emptying the tables.
    void extractSample(ApplicationShell& shell) {
        // Both answers are planned before the trigger because the command asks its two questions
        // while it runs; the test body checks the results right after trigger returns.
        ui.planAnswer(Answer::Yes);
        ui.planAnswer(Answer::Yes);
        shell.mainWindow().action("mnu_Classic_Extract_Report")->trigger();
    }
};

// With a valid report set, the start shows no message box and leaves exactly the background and
// the tree window visible, in that order. The screenshot is taken at a fixed size so the saved
// images are comparable.
TEST_F(ApplicationShellTest, StartsWithTheTreeWindowAndAProgressWindow) {
    setReport(true);
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_THAT(openWindows(shell.mainWindow()), ElementsAre("frmbackground", "frm_Treeview"));

    shell.mainWindow().resize(1024, 700);
    QApplication::processEvents();
    QDir().mkpath(QM_SCREENSHOT_DIR);
    EXPECT_TRUE(shell.mainWindow().grab().save(QString(QM_SCREENSHOT_DIR) + "/main-window.png"));
}

// No ReportLocation row exists, so the start shows one box whose text begins with the message,
// since rfind(..., 0) == 0 tests a prefix. The settings window and the folder chooser open after
// the tree window.
TEST_F(ApplicationShellTest, MissingReportOpensTheSettingsWindowAndTheChooser) {
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text.rfind("IDMS Report File has not been set. Please set it.", 0), 0u);
    EXPECT_THAT(openWindows(shell.mainWindow()),
                ElementsAre("frmbackground", "frm_Treeview", "frmColors", "setDirectory"));
}

// With the report-files folder present and no setting pointing elsewhere, the chooser opens in
// that folder.
TEST_F(ApplicationShellTest, TheChooserOpensWhereItsSettingPointsElseBesideTheSample) {
    std::filesystem::create_directories(program.folder().reportFiles());
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    auto* chooser = shell.mainWindow().findChild<DirectoryChooserWindow*>("setDirectory");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->folder().toStdString(), program.folder().reportFiles().string());

    // Turned to the drawing folder it opens there, and storing starts only with the user's first move.
    const auto drawings = program.root() / "drawings";
    std::filesystem::create_directories(drawings);
    program.open().execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('visiolocation', ?)",
                           {drawings.string() + "/"});
    // The box count is taken before the switch, so the check below shows that turning the chooser
    // to the drawing folder stores nothing and shows no message.
    const std::size_t boxes = ui.boxes().size();
    shell.changevisiolocation();
    EXPECT_EQ(chooser->folder().toStdString(), drawings.string());
    EXPECT_EQ(ui.boxes().size(), boxes);
}

// The chooser must survive its settings window closing, store the pick, reopen the settings
// window, and stay in front and active.
TEST_F(ApplicationShellTest, TheChooserInUseStaysInFrontOfTheSettingsWindowItsPickOpensAgain) {
    const auto drawings = program.root() / "drawings";
    std::filesystem::create_directories(drawings);
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    QMdiArea& area = activeArea(shell);
    shell.changevisiolocation();
    auto* chooser = area.findChild<DirectoryChooserWindow*>("setDirectory");
    ASSERT_NE(chooser, nullptr);

    // The user closes the settings window and goes on picking the drawing folder in the chooser.
    QPointer<QWidget> settings = area.findChild<QWidget*>("frmColors");
    ASSERT_NE(settings, nullptr);
    // unload only schedules deletion, so deferred-delete events are sent up to five times until
    // the QPointer reports the window gone.
    ASSERT_TRUE(static_cast<look::SkinnedWindow*>(settings.data())->unload());
    for (int i = 0; i < 5 && settings; ++i) QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(settings.isNull());
    chooser->startAt(QString::fromStdString(program.root().string()));
    chooser->openFolderEntry("drawings");
    QApplication::processEvents();

    // The pick is stored and shown in the settings window, loaded again; the
    // chooser, still open for further picks, is the window in front and in use.
    const db::Result stored = program.open().query(
        "SELECT settingvalue FROM ApplicationSetting WHERE settingname = 'visiolocation'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().text("settingvalue"), drawings.string() + "/");
    auto* reopened = area.findChild<QWidget*>("frmColors");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->findChild<QLabel*>("VisioLocation")->text().toStdString(), drawings.string() + "/");
    // The last window in stacking order is the one drawn on top.
    QMdiSubWindow* front = area.subWindowList(QMdiArea::StackingOrder).last();
    EXPECT_EQ(front->widget(), chooser) << front->widget()->objectName().toStdString();
    ASSERT_NE(area.activeSubWindow(), nullptr);
    EXPECT_EQ(area.activeSubWindow()->widget(), chooser);
}

// A run folder with a preview file in it stands for what a killed run leaves behind.
TEST_F(ApplicationShellTest, AStartRemovesTheRunFoldersThatKilledRunsLeft) {
    setReport(true);
    const std::filesystem::path left = program.folder().temp() / "run-6F9619FF8B86D011B42D00C04FC964FF";
    std::filesystem::create_directories(left);
    std::ofstream(left / "7.055475.vsdx") << "preview";
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    // The whole temporary folder is removed at start, not only the run folder inside it.
    EXPECT_FALSE(std::filesystem::exists(program.folder().temp()));
}

// A wrong password in the database ini makes the open fail, so start returns Failed after a single
// box.
TEST_F(ApplicationShellTest, UnopenableDatabaseEndsTheStartWithAMessage) {
    std::ofstream(program.folder().databaseIni()) << "[Database]\nPassword=wrong\n";
    ApplicationShell shell(program.folder(), &ui);
    EXPECT_EQ(shell.start(), StartupResult::Failed);
    ASSERT_EQ(ui.boxes().size(), 1u);
    // The box carries the database library's error text but must not echo the configured password.
    EXPECT_NE(ui.boxes()[0].text.find("file is encrypted or is not a database"), std::string::npos);
    EXPECT_EQ(ui.boxes()[0].text.find("wrong"), std::string::npos);
}

// Extracting the sample report must fill the schema tables exactly as the stored dump and show one
// top-level schema, EMPSCHM, in the tree.
TEST_F(ApplicationShellTest, ExtractCommandFillsTheTablesAndTheTree) {
    useSampleReport();
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    extractSample(shell);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text.rfind("Done Extracting Records from report file: ", 0), 0u);
    // The main window is enabled again once the extraction has ended.
    EXPECT_TRUE(shell.mainWindow().isEnabled());
    EXPECT_EQ(tools::dumpSchemaTables(program.open()), test::readFile(std::string(QM_TEST_DATA) + "/empschm.dump"));

    auto* tree = shell.mainWindow().findChild<QTreeView*>("Tview");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->model()->rowCount(), 1);
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), "EMPSCHM");

    shell.mainWindow().resize(1100, 760);
    QApplication::processEvents();
    QDir().mkpath(QM_SCREENSHOT_DIR);
    EXPECT_TRUE(shell.mainWindow().grab().save(QString(QM_SCREENSHOT_DIR) + "/after-extract.png"));
}

// The extraction runs directly on the database inside its own block, so that connection is closed
// before the shell starts. startupform is set to Listview, so the tree is never loaded before the
// draw commands run.
TEST_F(ApplicationShellTest, BothDrawCommandsDrawTheWholeSchemaWhenTheTreeWasNeverLoaded) {
    useSampleReport();
    {
        db::Connection db = program.open();
        extract::NoProgress quiet;
        ASSERT_EQ(extract::ExtractSchemaReport(db, QM_SAMPLE_REPORT, extract::ExtractionOptions::interactive(true), quiet)
                      .status,
                  extract::ExtractionStatus::Extracted);
        db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('startupform', 'Listview')");
    }
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    std::vector<std::string> records;
    for (const auto& row : program.open().query("SELECT Recordname FROM Record_Details WHERE recordtype = 'Record'"))
        records.push_back(row.text("Recordname"));
    ASSERT_GT(records.size(), 5u);
    // Joins the text runs of every text box on the first page of a saved drawing, one run per
    // line, so the tests can search it for record names.
    auto drawnText = [](const std::filesystem::path& file) {
        std::u32string text;
        const draw::RenderedDrawing drawing = draw::readDrawingFile(file);
        for (const auto& item : drawing.pages.at(0).items)
            if (const auto* box = std::get_if<draw::TextBox>(&item))
                for (const auto& p : box->paragraphs)
                    for (const auto& r : p.runs) text += r.text + U"\n";
        return draw::toUtf8(text);
    };

    // Single page answers: confirm, draw EMPSCHM, do not watch, then close the done message.
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Ok}) ui.planAnswer(a);
    shell.mainWindow().action("mnu_Draw_Fancy_Single")->trigger();
    EXPECT_TRUE(ui.allAnswersUsed());
    const std::filesystem::path whole = drawingFilePath(program.root(), "EMPSCHM", "EMPSCHM");
    EXPECT_EQ(ui.texts().back(), "Done Drawing. File saved as:" + whole.string());
    const std::string text = drawnText(whole);
    for (const auto& record : records) EXPECT_NE(text.find(record), std::string::npos) << record;

    // The separate-pages command asks only whether to watch and then shows its done message.
    for (Answer a : {Answer::No, Answer::Ok}) ui.planAnswer(a);
    shell.mainWindow().action("mnu_Draw_Fancy_Separate")->trigger();
    EXPECT_TRUE(ui.allAnswersUsed());
    EXPECT_EQ(ui.texts().back().rfind("Done Drawing. Visio Files saved at folder:", 0), 0u) << ui.texts().back();
    // Each parent record gets its own file, named after it, and that file must contain the
    // record's name.
    for (const auto& row : program.open().query("SELECT Recordname FROM Parents"))
        EXPECT_NE(drawnText(drawingFilePath(program.root(), "EMPSCHM", row.text("Recordname"))).find(row.text("Recordname")),
                  std::string::npos);
}

// After a draw whose result is not watched, the saved file sits in a viewer that stays hidden
// until EDIT VIEW is pressed.
TEST_F(ApplicationShellTest, ExtractThenDrawAllInSinglePageShowsTheSavedDrawing) {
    useSampleReport();
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    extractSample(shell);

    // Confirm, draw EMPSCHM, drawing hidden, then the closing message.
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Ok}) ui.planAnswer(a);
    shell.mainWindow().action("mnu_Draw_Fancy_Single")->trigger();
    EXPECT_TRUE(ui.allAnswersUsed());
    const std::string done = ui.texts().back();
    ASSERT_EQ(done.rfind("Done Drawing. File saved as:", 0), 0u) << done;
    // The saved path is whatever follows the fixed prefix of the done message.
    const std::filesystem::path file = done.substr(std::string("Done Drawing. File saved as:").size());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.extension(), ".vsdx");
    EXPECT_TRUE(shell.mainWindow().isEnabled());

    // The viewer holds the saved drawing, hidden until EDIT VIEW shows it.
    auto* viewer = shell.mainWindow().mdiArea()->findChild<browse::ViewVisioFile*>("ViewVisioFile");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->src(), file.string());
    EXPECT_FALSE(viewer->isVisible());
    // Label1 in the area is the EDIT VIEW control that the click below uses to show the viewer.
    auto* editView = shell.mainWindow().mdiArea()->findChild<QLabel*>("Label1");
    ASSERT_NE(editView, nullptr);
    QTest::mouseClick(editView, Qt::LeftButton);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->DrawingControl2().hasDrawing());
    // It shows the copy the tree window shows, not the file read once more.
    auto* tree = shell.mainWindow().mdiArea()->findChild<browse::TreeWindow*>("frm_Treeview");
    ASSERT_NE(tree, nullptr);
    // Equal laidOut values mean the viewer shows the tree window's laid-out copy rather than
    // reading the file again.
    EXPECT_EQ(viewer->DrawingControl2().laidOut(), tree->DrawingControl2().laidOut());

    shell.mainWindow().resize(1100, 760);
    QApplication::processEvents();
    QDir().mkpath(QM_SCREENSHOT_DIR);
    EXPECT_TRUE(shell.mainWindow().grab().save(QString(QM_SCREENSHOT_DIR) + "/after-drawing.png"));
}

// When the user answers Yes to watching, the viewer ends as the active child window and shows the
// saved file.
TEST_F(ApplicationShellTest, AWatchedDrawingEndsInTheViewerInFront) {
    useSampleReport();
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    extractSample(shell);

    // Confirm, draw EMPSCHM, watch it, then the closing message.
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Ok}) ui.planAnswer(a);
    shell.mainWindow().action("mnu_Draw_Fancy_Single")->trigger();
    EXPECT_TRUE(ui.allAnswersUsed());
    QApplication::processEvents();
    const std::filesystem::path file = drawingFilePath(program.root(), "EMPSCHM", "EMPSCHM");
    auto* viewer = shell.mainWindow().mdiArea()->findChild<browse::ViewVisioFile*>("ViewVisioFile");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    ASSERT_NE(shell.mainWindow().mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(shell.mainWindow().mdiArea()->activeSubWindow(), viewer->frame())
        << shell.mainWindow().mdiArea()->activeSubWindow()->widget()->objectName().toStdString();
    EXPECT_EQ(viewer->src(), file.string());
    EXPECT_TRUE(viewer->DrawingControl2().hasDrawing());
    // Read and laid out once, aside, for both windows.
    auto* tree = shell.mainWindow().mdiArea()->findChild<browse::TreeWindow*>("frm_Treeview");
    ASSERT_NE(tree, nullptr);
    // The tree and the viewer hold the same laid-out drawing, so the file was read and laid out
    // only once.
    EXPECT_EQ(tree->DrawingControl2().laidOut(), viewer->DrawingControl2().laidOut());
}

// The first draw succeeds and gives the tree a known drawing from before, to check against after
// the failing run.
TEST_F(ApplicationShellTest, ADrawingThatCannotBeSavedLeavesTheTreeAndTheViewerOnTheDrawingBefore) {
    useSampleReport();
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    extractSample(shell);
    auto* tree = shell.mainWindow().mdiArea()->findChild<browse::TreeWindow*>("frm_Treeview");
    ASSERT_NE(tree, nullptr);
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Ok}) ui.planAnswer(a);
    shell.mainWindow().action("mnu_Draw_Fancy_Single")->trigger();
    const std::string before = drawingFilePath(program.root(), "EMPSCHM", "EMPSCHM").string();
    ASSERT_EQ(tree->drawingSource(), before);
    auto* viewer = shell.mainWindow().mdiArea()->findChild<browse::ViewVisioFile*>("ViewVisioFile");
    ASSERT_NE(viewer, nullptr);

    // Another drawing folder, where a folder stands in the drawing's place.
    const std::filesystem::path blocked = program.root() / "blocked";
    // A directory, with a child inside it, sits exactly where the next drawing file must be
    // written, so the save fails.
    std::filesystem::create_directories(drawingFilePath(blocked, "EMPSCHM", "EMPSCHM") / "inside");
    program.open().execute("UPDATE ApplicationSetting SET settingvalue = ? WHERE settingname = 'visiolocation'",
                           {blocked.string() + "/"});
    const std::string temp = program.folder().temp().string();
    std::string treeDuring, viewerDuring;
    // Runs while the failure box is up. It waits up to 3 s for the tree to show a preview from the
    // temporary folder, then records what the tree and the viewer show at that moment.
    ui.whileShown = [&](const MessageBox& box) {
        if (box.text.rfind("Drawing could not be saved: ", 0) != 0) return;
        EXPECT_TRUE(QTest::qWaitFor([&] { return tree->drawingSource().rfind(temp, 0) == 0; }, 3000));
        treeDuring = tree->drawingSource();
        viewerDuring = viewer->src();
    };
    // Confirm, draw EMPSCHM, watch it being drawn, the failure.
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Ok}) ui.planAnswer(a);
    shell.mainWindow().action("mnu_Draw_Fancy_Single")->trigger();
    EXPECT_TRUE(ui.allAnswersUsed());
    ASSERT_EQ(ui.texts().back().rfind("Drawing could not be saved: ", 0), 0u) << ui.texts().back();

    // A preview was up while the failure was told; its file went with the run.
    EXPECT_EQ(treeDuring.rfind(temp, 0), 0u) << treeDuring;
    EXPECT_EQ(viewerDuring, treeDuring);
    EXPECT_FALSE(std::filesystem::exists(treeDuring));
    EXPECT_EQ(tree->drawingSource(), before);
    EXPECT_TRUE(tree->DrawingControl2().hasDrawing());
    EXPECT_EQ(viewer->src(), before);
    EXPECT_TRUE(viewer->DrawingControl2().hasDrawing());
}

// Pressing a record opens the isolation window; its first branch text names the record that will
// be drawn.
TEST_F(ApplicationShellTest, IsolatedRecordIsDrawnIntoTheIsolationWindowOnly) {
    useSampleReport();
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    extractSample(shell);
    QMdiArea& area = *shell.mainWindow().mdiArea();
    auto* tree = area.findChild<browse::TreeWindow*>("frm_Treeview");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(pressFirstEntryRecord(*tree));
    auto* isolate = area.findChild<browse::IsolateWindow*>("frm_IsolateView");
    ASSERT_NE(isolate, nullptr);
    const std::string record = isolate->branchModel().tree()[0].text;

    // Watched or not, the drawing grows in the isolation window; the viewer
    // is not brought up.
    for (Answer watch : {Answer::No, Answer::Yes}) {
        ui.planAnswer(watch);
        // setCurrentIndex alone does not emit activated, which Qt only emits on user choice, so
        // the signal is emitted by hand to start the draw.
        isolate->LayoutTypes().setCurrentIndex(4);
        emit isolate->LayoutTypes().activated(4);
        EXPECT_TRUE(ui.allAnswersUsed());
        const std::filesystem::path file = drawingFilePath(program.root(), "EMPSCHM", record);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(isolate->drawingSource(), file.string());
        EXPECT_TRUE(isolate->DrawingControl2().hasDrawing());
        EXPECT_TRUE(isolate->Label1().isHidden());
        // An empty source shows that drawing in the isolation window left the tree window's
        // drawing untouched.
        EXPECT_EQ(tree->drawingSource(), "");  // the tree window's view is untouched
        EXPECT_TRUE(shell.mainWindow().isEnabled());
        const auto* viewer = area.findChild<browse::ViewVisioFile*>("ViewVisioFile");
        // The viewer may never have been created; if it was, its frame must stay hidden whether
        // the user answered No or Yes to watching.
        EXPECT_TRUE(!viewer || !viewer->frame()->isVisible()) << static_cast<int>(watch);
    }

    QApplication::processEvents();
    QDir().mkpath(QM_SCREENSHOT_DIR);
    EXPECT_TRUE(isolate->grab().save(QString(QM_SCREENSHOT_DIR) + "/isolation-after-drawing.png"));
}

// The window a command shows under the busy indicator is the active one: the
// Window menu ticks it and it has the keyboard.
TEST_F(ApplicationShellTest, TheWindowACommandShowsIsTheActiveOne) {
    useSampleReport();
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    QMdiArea& area = activeArea(shell);
    // Events are processed first so pending activation and focus changes are in place. The named
    // window must then be active, topmost in stacking order, and hold the keyboard focus itself or
    // in one of its children.
    const auto expectActive = [&](const char* name) {
        QApplication::processEvents();
        QMdiSubWindow* active = area.activeSubWindow();
        ASSERT_NE(active, nullptr) << name;
        EXPECT_EQ(active->widget()->objectName().toStdString(), name);
        EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), active) << name;
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == active || active->isAncestorOf(focus)))
            << name << " has not the keyboard: " << (focus ? focus->objectName().toStdString() : "none");
    };

    extractSample(shell);
    expectActive("frm_Treeview");
    auto* tree = area.findChild<browse::TreeWindow*>("frm_Treeview");
    ASSERT_NE(tree, nullptr);

    // A press on a record shows the isolation window.
    ASSERT_TRUE(pressFirstEntryRecord(*tree));
    expectActive("frm_IsolateView");

    // MAXIMIZE shows the enlarged tree.
    tree->Max_Click();
    expectActive("frm_Treeviewmax");

    // Extract, with the enlarged tree over the tree window, ends on the tree window.
    extractSample(shell);
    expectActive("frm_Treeview");
}

// Each menu action opens its window. contains is used rather than an ordered match because only
// presence is checked here.
TEST_F(ApplicationShellTest, MenuOpensTheRecordListSettingsAndSchedulerWindows) {
    setReport(true);
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    shell.mainWindow().action("mnuListview")->trigger();
    shell.mainWindow().action("mnuColors")->trigger();
    shell.mainWindow().action("mnu_Scheduler")->trigger();
    const QStringList open = openWindows(shell.mainWindow());
    EXPECT_TRUE(open.contains("frm_Scheduler")) << open.join(",").toStdString();
    EXPECT_TRUE(open.contains("frm_Listview")) << open.join(",").toStdString();
    EXPECT_TRUE(open.contains("frmColors")) << open.join(",").toStdString();
}

TEST_F(ApplicationShellTest, IdmsToSqlAndStoredSqlOpenTheSqlWindows) {
    setReport(true);
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    // Both SQL windows open with their own controls; no placeholder label appears in place of
    // either window.
    shell.mainWindow().action("mnu_sql")->trigger();
    shell.mainWindow().action("mnu_storedsql")->trigger();
    EXPECT_EQ(shell.mainWindow().action("mnu_storedsql")->text(), "Stored SQL");
    const QStringList open = openWindows(shell.mainWindow());
    EXPECT_TRUE(open.contains("frmConvertSQL")) << open.join(",").toStdString();
    EXPECT_TRUE(open.contains("TableProcedures")) << open.join(",").toStdString();
    EXPECT_NE(shell.mainWindow().findChild<QWidget*>("cboDSN"), nullptr);
    EXPECT_NE(shell.mainWindow().findChild<QWidget*>("Tprocs"), nullptr);
    EXPECT_EQ(shell.mainWindow().findChild<QWidget*>("lblPlaceholder"), nullptr);
}

// The skins are copied in and no local ini exists yet. Choosing a skin must create the ini with
// the skin settings and apply the skin without the main window's state changing.
TEST_F(ApplicationShellTest, ASkinChosenWithoutLocalIniIsKeptInANewOneAndShowsInPlace) {
    namespace fs = std::filesystem;
    setReport(true);
    fs::copy(fs::path(QM_GENERATED_ASSETS) / "Skins", program.folder().skins(), fs::copy_options::recursive);
    const fs::path localIni = program.folder().localIni();
    ASSERT_FALSE(fs::exists(localIni));
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    qm::test::WindowStateChanges states(shell.mainWindow());

    shell.mainWindow().action("mnuColors")->trigger();
    auto* skins = shell.mainWindow().findChild<QComboBox*>("cboSkinSchemes");
    ASSERT_NE(skins, nullptr);
    // textActivated is emitted by hand, as the combo box emits it only when the user chooses.
    emit skins->textActivated("Copper");
    EXPECT_EQ(ReadINI("Skins", "UseSkins", localIni), "True");
    EXPECT_EQ(ReadINI("Skins", "SkinScheme", localIni), "Copper");

    // The main window's tick closes the settings window, which writes its keys, and opens it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ReadINI("frmColors", "AutoApply", localIni).empty(); }, 3000));
    EXPECT_TRUE(openWindows(shell.mainWindow()).contains("frmColors"));
    // Zero window-state changes means the main window was never minimised to show the skin.
    EXPECT_EQ(states.count, 0) << "the skin shows without minimising the main window";
}

TEST_F(ApplicationShellTest, TheSchedulerWindowClosedDuringAJobGoesWhenTheJobHasFinished) {
    setReport(true);
    // A schedule whose next-schedule time is long past, with the sample report, so the run picks
    // it up.
    program.open().execute(
        "INSERT INTO schedules (name, nextschedule, idmsreport, processed) VALUES ('Nightly', '2000-01-01 00:00:00', ?, 0)",
        {std::string(QM_SAMPLE_REPORT)});
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    shell.mainWindow().action("mnu_Scheduler")->trigger();
    auto* found = shell.mainWindow().mdiArea()->findChild<QWidget*>("frm_Scheduler");
    ASSERT_NE(found, nullptr);
    QPointer<SchedulerWindow> window(static_cast<SchedulerWindow*>(found));
    ScheduledRuns& runs = *shell.scheduledRuns();
    window->mnu_RunSchedules_Click();
    runs.runnerState().tickCounter = 16;

    // The user closes the window at the job's first yield.
    bool closedWhileRunning = false;
    ui.planAnswer(Answer::Yes);
    // The zero-delay timer fires at the first event processing the job allows. It records that the
    // run is still checking and closes the window, and the planned Yes answers the close question.
    QTimer::singleShot(0, window, [&] {
        closedWhileRunning = runs.checking();
        window->imgClose_Click();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // past the yield's throttle
    // tick runs the job to its end on this thread. The job still marks the schedule as processed,
    // although its window was closed during the run.
    runs.tick();
    EXPECT_TRUE(closedWhileRunning);
    EXPECT_TRUE(ScheduleTable(program.open()).load(1)->processed);
    // Deletion is deferred until the job has finished, so events are pumped up to 20 times until
    // the QPointer reports the window gone.
    for (int i = 0; i < 20 && window; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(runs.started());
    EXPECT_TRUE(shell.mainWindow().isEnabled());
    // The job leaves its own database under a folder named after the schedule.
    EXPECT_TRUE(std::filesystem::exists(program.folder().batchJobs() / "Nightly" / "Nightly.db"));
}

// The IDMS-to-SQL window is open before the extraction. The extraction must add the new schema to
// its list and show it as the current database.
TEST_F(ApplicationShellTest, AnExtractionListsItsSchemaInTheOpenIdmsToSqlWindow) {
    useSampleReport();
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    shell.mainWindow().action("mnu_sql")->trigger();
    auto* window = shell.mainWindow().findChild<sql::ConvertSqlWindow*>("frmConvertSQL");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->FlxGrid0().rowCount(), 1);  // nothing extracted yet: only the header row's line
    extractSample(shell);
    ASSERT_GE(window->FlxGrid0().rowCount(), 1);
    ASSERT_NE(window->FlxGrid0().item(0, 0), nullptr);
    EXPECT_EQ(window->FlxGrid0().item(0, 0)->text(), "EMPSCHM");
    EXPECT_EQ(window->lblIDMSDB().text(), "EMPSCHM");
}

// Viewing the report opens the report viewer and leaves the main window enabled.
TEST_F(ApplicationShellTest, ViewReportCommandOpensTheViewer) {
    setReport(true);
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    shell.mainWindow().action("mnu_View_IDMS_Report_File")->trigger();
    EXPECT_TRUE(openWindows(shell.mainWindow()).contains("ViewIDMSReport"));
    EXPECT_TRUE(shell.mainWindow().isEnabled());
}

}  // namespace
