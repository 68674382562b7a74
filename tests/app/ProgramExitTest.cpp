// Leaving the whole program, and commands that fail under it: no crash, no
// window lost to a refusal, every failure reported.

#include "ApplicationShell.h"

#include "core/IniFile.h"
#include "schedule/ScheduledRuns.h"

#include "ScriptedUi.h"
#include "TestFolder.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

using namespace qm;

namespace {

class ProgramExitTest : public ::testing::Test {
protected:
    test::TestProgramFolder program;
    test::ScriptedUi ui;

    ProgramExitTest() {
        // A skin in use, so the settings window has a skin file to save into.
        std::filesystem::copy(std::filesystem::path(QM_GENERATED_ASSETS) / "Skins", program.folder().skins(),
                              std::filesystem::copy_options::recursive);
        std::ofstream(program.folder().localIni()) << "[Skins]\r\nUseSkins=True\r\nSkinScheme=Copper\r\n";
        const auto report = program.root() / "report.txt";
        std::ofstream(report) << " RECORD NAME........ EMPLOYEE\n";
        db::Connection db = program.open();
        db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('ReportLocation', ?)",
                   {report.string()});
        db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('visiolocation', ?)",
                   {program.root().string() + "/"});
    }

    // The windows shown in the main window.
    static QStringList windows(ApplicationShell& shell) {
        QStringList names;
        for (QMdiSubWindow* w : shell.mainWindow().mdiArea()->subWindowList())
            if (w->isVisible()) names << w->widget()->objectName();
        return names;
    }

    // Exit, answering Yes to the question and then the given answers; then
    // every window deletion runs.
    void exit(ApplicationShell& shell, std::initializer_list<Answer> then = {}) {
        ui.planAnswer(Answer::Yes);
        for (Answer a : then) ui.planAnswer(a);
        shell.mainWindow().action("mnuExit")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string placement(const char* key) const { return ReadINI("mdiMainMenu", key, program.folder().localIni()); }

    // The settings window with a colour picked and not yet saved.
    void unsavedSettings(ApplicationShell& shell) {
        shell.mainWindow().action("mnuColors")->trigger();
        auto* palette = shell.mainWindow().findChild<QWidget*>("picColorPalette");
        ASSERT_NE(palette, nullptr);
        QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(20, 20));
        ASSERT_TRUE(shell.mainWindow().findChild<QWidget*>("lblSave")->isEnabled()) << "a change not saved";
    }

    std::size_t backgroundRows() const {
        return program.open()
            .query("SELECT * FROM ApplicationSetting WHERE settingname = 'visiobackground'")
            .size();
    }
};

TEST_F(ProgramExitTest, ExitFromTheDefaultStartClosesEveryWindowAndKeepsThePlacement) {
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    EXPECT_TRUE(windows(shell).contains("frm_Treeview"));
    EXPECT_NE(shell.mainWindow().findChild<QWidget*>("frmToolTip"), nullptr) << "the tree window's pop-up";
    shell.mainWindow().showNormal();
    shell.mainWindow().setGeometry(40, 60, 900, 700);

    exit(shell);
    EXPECT_TRUE(ui.allAnswersUsed());
    EXPECT_FALSE(shell.mainWindow().isVisible());
    EXPECT_TRUE(windows(shell).isEmpty()) << windows(shell).join(",").toStdString();
    EXPECT_EQ(shell.mainWindow().findChild<QWidget*>("frmToolTip"), nullptr);
    EXPECT_FALSE(shell.schemaDatabaseOpen());
    EXPECT_EQ(placement("WindowState"), "0");
    EXPECT_EQ(placement("Width"), std::to_string(shell.mainWindow().width() * 15));
    EXPECT_FALSE(placement("Left").empty());
}

TEST_F(ProgramExitTest, WithoutLocalIniAtStartThePlacementIsKeptInANewOne) {
    std::filesystem::remove(program.folder().localIni());
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    exit(shell);
    EXPECT_EQ(placement("WindowState"), "0");
    EXPECT_FALSE(placement("Width").empty());
}

TEST_F(ProgramExitTest, UnsavedSettingsAreAskedAboutBeforeAnyWindowCloses) {
    struct Case {
        Answer answer;
        bool exits;
        std::size_t savedRows;
    };
    for (const Case c : {Case{Answer::Cancel, false, 0}, Case{Answer::Yes, true, 1}, Case{Answer::No, true, 0}}) {
        program.open().execute("DELETE FROM ApplicationSetting WHERE settingname = 'visiobackground'");
        ApplicationShell shell(program.folder(), &ui);
        ASSERT_EQ(shell.start(), StartupResult::Running);
        unsavedSettings(shell);
        const QStringList before = windows(shell);
        ASSERT_TRUE(before.contains("frmColors"));

        exit(shell, {c.answer});
        EXPECT_TRUE(ui.allAnswersUsed());
        EXPECT_EQ(ui.boxes().back().text, "Save changes before exiting?");
        EXPECT_EQ(shell.mainWindow().isVisible(), !c.exits) << int(c.answer);
        EXPECT_EQ(shell.schemaDatabaseOpen(), !c.exits);
        EXPECT_EQ(backgroundRows(), c.savedRows) << int(c.answer);
        if (c.exits) continue;

        // Cancel: nothing closed, and the program goes on.
        EXPECT_EQ(windows(shell), before);
        shell.mainWindow().action("mnuListview")->trigger();
        EXPECT_TRUE(windows(shell).contains("frm_Listview"));
        // The settings window still asks at its next close.
        exit(shell, {Answer::No});
        EXPECT_TRUE(ui.allAnswersUsed());
        EXPECT_FALSE(shell.mainWindow().isVisible());
    }
}

// Exit while the scheduled runs are started, during a job and between jobs:
// from the Yes to the Exit question no job starts, also while "Schedules are
// running. Exit Anyway?" waits and the runner's timer fires meanwhile, and
// the stop a job was given is not cleared by a new one. No to that question
// calls the leaving off: the row runs at the runner's next check.
TEST_F(ProgramExitTest, NoScheduledJobStartsOnceExitIsConfirmedUntilTheExitIsCalledOff) {
    const std::filesystem::path jobDatabase = program.folder().batchJobs() / "Nightly" / "Nightly.db";
    for (const bool duringAJob : {true, false}) {
        SCOPED_TRACE(duringAJob ? "Exit during a job" : "Exit between jobs");
        std::filesystem::remove_all(program.folder().batchJobs());
        program.open().execute("DELETE FROM schedules");
        program.open().execute(
            "INSERT INTO schedules (name, nextschedule, idmsreport, processed) VALUES ('Nightly', '2000-01-01 00:00:00', "
            "?, 0)",
            {std::string(QM_SAMPLE_REPORT)});
        const auto processed = [this] { return program.open().query("SELECT processed FROM schedules").front().text("processed"); };
        ApplicationShell shell(program.folder(), &ui);
        ASSERT_EQ(shell.start(), StartupResult::Running);
        shell.mainWindow().action("mnu_Scheduler")->trigger();
        ScheduledRuns& runs = *shell.scheduledRuns();
        runs.start();
        runs.runnerState().tickCounter = 16;

        bool asked = false;
        std::string processedWhileAsked;
        ui.whileShown = [&](const MessageBox& box) {
            if (box.text != "Schedules are running. Exit Anyway?") return;
            asked = true;
            for (int i = 0; i < 3; ++i) runs.tick();  // the runner's timer, firing while the question waits
            processedWhileAsked = processed();
        };
        ui.planAnswer(Answer::Yes);  // "Are you sure you want to exit the system?"
        ui.planAnswer(Answer::No);   // "Schedules are running. Exit Anyway?"
        if (duringAJob) {
            // Exit once the job has its database, at one of its yields.
            QTimer exitDuringJob;
            QObject::connect(&exitDuringJob, &QTimer::timeout, [&] {
                if (!std::filesystem::exists(jobDatabase)) return;
                exitDuringJob.stop();
                shell.mainWindow().action("mnuExit")->trigger();
            });
            exitDuringJob.start(1);
            runs.tick();
            EXPECT_FALSE(exitDuringJob.isActive()) << "Exit came during the job";
            EXPECT_EQ(processed(), "0") << "the stopped job's row stays due";
            // The window closes once the job has let go; then the closing questions come.
            for (int i = 0; i < 200 && !asked; ++i) {
                QTest::qWait(10);
            }
        } else {
            shell.mainWindow().action("mnuExit")->trigger();
        }
        ASSERT_TRUE(asked);
        EXPECT_EQ(processedWhileAsked, "0") << "no job ran under the question";
        EXPECT_TRUE(ui.allAnswersUsed());
        EXPECT_TRUE(shell.mainWindow().isVisible()) << "No keeps the program";
        ui.whileShown = nullptr;

        runs.tick();
        EXPECT_EQ(processed(), "1") << "the runner goes on at its next check";
        EXPECT_TRUE(runs.started());
    }
}

TEST_F(ProgramExitTest, AFailingCommandIsReportedAndTheProgramGoesOn) {
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    // Another program takes a schema table away under the running one.
    program.open().execute("DROP TABLE Parents");

    ui.planAnswer(Answer::Yes);  // "This Process may take some time."
    shell.mainWindow().action("mnu_Draw_Fancy_Single")->trigger();
    EXPECT_TRUE(ui.allAnswersUsed());
    ASSERT_FALSE(ui.boxes().empty());
    const MessageBox& box = ui.boxes().back();
    EXPECT_EQ(box.title, "Error...");
    EXPECT_NE(box.text.find("mnu_Draw_Fancy_Single_Click"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Parents"), std::string::npos) << box.text;
    const std::string errors = test::readFile(program.folder().iniFolder() / "ErrorLog.Txt");
    EXPECT_NE(errors.find("mdiMainmenu ---- mnu_Draw_Fancy_Single_Click"), std::string::npos) << errors;

    // The busy state and the tree window's bars are given back.
    EXPECT_TRUE(shell.mainWindow().isEnabled());
    auto* tree = shell.mainWindow().findChild<QWidget*>("frm_Treeview");
    ASSERT_NE(tree, nullptr);
    auto* bar = tree->findChild<QWidget*>("vbalProgressBar3");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    shell.mainWindow().action("mnu_about")->trigger();
    EXPECT_TRUE(windows(shell).contains("frmAbout"));
    exit(shell);
    EXPECT_FALSE(shell.mainWindow().isVisible());
}

}  // namespace
