// The main window on Qt's offscreen platform.

#include "core/AppState.h"
#include "core/IniFile.h"
#include "core/LogBook.h"
#include "core/MainMenuLayout.h"
#include "core/MainWindowCommands.h"
#include "core/SettingsStore.h"
#include "core/ShellWindows.h"
#include "shell/MainWindow.h"

#include "ScriptedUi.h"
#include "ProgramFixture.h"
#include "TestFolder.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace qm;

namespace {

struct NoWindows : ShellWindows {
    std::vector<std::string> calls;
    // Each call hands back a fresh BusyScope and has no other effect here.
    std::unique_ptr<BusyScope> busy() override { return std::make_unique<BusyScope>(); }
    void showTreeview() override { calls.push_back("tree"); }
    void loadtreeform() override {}
    void setTreeStatusBarVisible(bool) override {}
    void setTreeCountedBarVisible(bool) override {}
    void processClassicExtractReport() override {}
    void DrawVisioDiagram() override {}
    void showListview() override {}
    void showConvertSql() override {}
    void showTableProcedures() override {}
    void showScheduler() override {}
    void showAbout() override { calls.push_back("about"); }
    void showSettings() override {}
    void changerptfile() override {}
    void showReportViewer(const std::string&) override {}
    void setProgressStatusBarVisible(bool) override {}
    void restoreAndRaiseMainWindow() override {}
    void printerSetup() override {}
    bool openAddress(const std::string&) override { return true; }
};

// A child window that may refuse to close.
class Stubborn : public QWidget {
public:
    // Starts out refusing, so the first two exits in the exit test meet a child that will not
    // close.
    bool refuse = true;
    // Ignoring the close event keeps this child open, and the exit test then expects the main
    // window to stay open too.
    void closeEvent(QCloseEvent* e) override { refuse ? e->ignore() : e->accept(); }
};

// Bases are built before members, so the settings, log and ui that commands binds to already
// exist. Members are then built in the order written, so state and windows are ready before
// commands and window take them.
class MainWindowTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    AppState state;
    NoWindows windows;
    MainWindowCommands commands{state, settings, log, ui, windows};
    bool connectionClosed = false;
    // Of the five callbacks handed to the window, only the fifth is given, and it records that it
    // ran. The exit test reads connectionClosed to see whether a completed exit reached it.
    MainWindow window{state, log, {{}, {}, {}, {}, [this] { connectionClosed = true; }}};

    // The local ini path must be set before a test runs, because the exit test reads the stored
    // window place back from that file.
    void SetUp() override {
        state.LocalIniPath = program.folder().localIni();
        window.setCommands(&commands);
    }
};

TEST_F(MainWindowTest, MenuHoldsEveryCommandWithItsCaptionAndShortcut) {
    int commandsFound = 0;
    for (const Menu& m : mainMenuLayout()) {
        for (const MenuItem& item : m.items) {
            if (item.isSeparator()) continue;
            QAction* a = window.action(QString::fromStdString(item.name));
            ASSERT_NE(a, nullptr) << item.name;
            EXPECT_EQ(a->text().toStdString(), item.caption);
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromStdString(item.shortcut)));
            ++commandsFound;
        }
    }
    // The menu layout has 14 items that are not separators. Each must map to an action found by
    // its name, with the same caption and shortcut.
    EXPECT_EQ(commandsFound, 14);
    QStringList titles;
    for (QAction* a : window.menuBar()->actions()) titles << a->text();
    // The titles must match exactly and in this order, including the two spaces in "View /  Draw".
    EXPECT_EQ(titles, QStringList({"&System", "IDMS &Report", "&View /  Draw", "&Utilities", "&Window", "&Help"}));
    EXPECT_EQ(window.action("mnu_Scheduler")->shortcut(), QKeySequence("Ctrl+P"));
}

// One load shows the window, writes the version text, and asks for the tree window exactly once as
// the startup window.
TEST_F(MainWindowTest, LoadShowsVersionAndOpensTheStartupWindow) {
    window.load();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.findChild<QLabel*>("versionPanel")->text(), "Quillmap - Version 2.5.0");
    EXPECT_EQ(windows.calls, std::vector<std::string>{"tree"});
    window.action("mnu_about")->trigger();
    EXPECT_EQ(windows.calls.back(), "about");
}

// Three exits in a row. Answering No keeps the window open. Answering Yes while the child refuses
// to close also keeps it open, runs no close callback and stores no place. Answering Yes once the
// child agrees hides the window and runs the callback. It then stores WindowState "0" and the
// width times 15, so a 1000-pixel window stores 15000.
TEST_F(MainWindowTest, ExitAsksAndAChildThatRefusesKeepsEverythingOpen) {
    window.show();
    auto* child = new Stubborn;
    window.mdiArea()->addSubWindow(child)->show();

    ui.planAnswer(Answer::No);
    window.action("mnuExit")->trigger();
    EXPECT_TRUE(window.isVisible());

    ui.planAnswer(Answer::Yes);
    window.action("mnuExit")->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(connectionClosed);
    EXPECT_EQ(ReadINI("mdiMainMenu", "WindowState", state.LocalIniPath), "");

    child->refuse = false;
    ui.planAnswer(Answer::Yes);
    window.action("mnuExit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(connectionClosed);
    EXPECT_EQ(ReadINI("mdiMainMenu", "WindowState", state.LocalIniPath), "0");
    EXPECT_EQ(ReadINI("mdiMainMenu", "Width", state.LocalIniPath), std::to_string(window.width() * 15));
    // Three questions were planned and all three must have been asked, one per exit.
    EXPECT_TRUE(ui.allAnswersUsed());
}

}  // namespace
