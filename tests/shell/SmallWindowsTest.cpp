// The busy indicator, the report viewer and the chooser window, offscreen.

#include "core/DirectoryChooser.h"
#include "core/IniFile.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "shell/DirectoryChooserWindow.h"
#include "core/ui/Hourglass.h"
#include "shell/ReportViewer.h"
#include "look/skin/LookContext.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/WindowRegistry.h"

#include "ScriptedUi.h"
#include "TestFolder.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using ::testing::ElementsAre;

namespace {

// The look every skinned window is handed, with skins off.
struct Look {
    test::TempFolder temp;
    LogBook log{temp.path()};
    test::ScriptedUi ui;
    SkinState skin;
    look::PictureCache pictures;
    look::WindowRegistry registry;
    look::SkinsAndColors skins{skin, temp / "Skins", log, ui};
    look::LookContext context{skins, pictures, registry};
};

TEST(HourglassTest, NestedScopesKeepInputOffUntilTheOuterEnds) {
    QWidget main;
    Hourglass hourglass(&main);
    {
        auto outer = hourglass.scope();
        EXPECT_FALSE(main.isEnabled());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { auto inner = hourglass.scope(); }
        EXPECT_FALSE(main.isEnabled());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(HourglassTest, ExitAloneAnswersWhileBusyAndEverythingElseComesBackAsItWas) {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    QMenu* system = main.menuBar()->addMenu("System");
    QAction* open = system->addAction("Open");
    QAction* greyed = system->addAction("Greyed");
    greyed->setEnabled(false);
    QAction* exit = system->addAction("Exit");
    exit->setProperty(kAnswersWhileBusy, true);
    QMenu* view = main.menuBar()->addMenu("View");
    QAction* list = view->addAction("List");
    Hourglass hourglass(&main);
    {
        auto busy = hourglass.scope();
        { auto inner = hourglass.scope(); }
        EXPECT_TRUE(main.isEnabled());
        EXPECT_TRUE(main.menuBar()->isEnabled());
        EXPECT_TRUE(system->menuAction()->isEnabled());
        EXPECT_TRUE(exit->isEnabled());
        EXPECT_FALSE(area->isEnabled());
        EXPECT_FALSE(open->isEnabled());
        EXPECT_FALSE(view->menuAction()->isEnabled());
        EXPECT_FALSE(list->isEnabled()) << "nor by its shortcut";
    }
    EXPECT_TRUE(area->isEnabled());
    EXPECT_TRUE(open->isEnabled());
    EXPECT_TRUE(view->menuAction()->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_FALSE(greyed->isEnabled()) << "what was off before stays off";
}

TEST(ReportViewerTest, ShowsTheFileAsPlainLatin1Text) {
    test::TempFolder temp;
    const auto file = temp.write("r.txt", "RECORD NAME........ <b>EMP</b> \xC9\r\nline 2\r\n");
    Look look;
    ReportViewer viewer(look.context);
    ASSERT_TRUE(viewer.loadFile(file));
    EXPECT_EQ(viewer.text(), QString::fromUtf8("RECORD NAME........ <b>EMP</b> \xC3\x89\nline 2\n"));
    EXPECT_FALSE(viewer.loadFile(temp / "missing.txt"));
}

struct Labels : LocationLabels {
    std::string report, visio;
    void setReportLocation(const std::string& t) override { report = t; }
    void setVisioLocation(const std::string& t) override { visio = t; }
};

TEST(ChooserWindowTest, StoresAFolderOrAReportFileAndRemembersItsPlace) {
    test::TestProgramFolder program;
    db::Connection db = program.open();
    LogBook log(program.folder().iniFolder());
    SettingsStore settings(db, log);
    test::ScriptedUi ui;
    Labels labels;
    DirectoryChooser logic(settings, ui, labels);
    const QString root = QString::fromStdString(program.root().string());
    QDir(root).mkpath("reports/old");
    std::ofstream((program.root() / "reports" / "empschm.txt").string()) << "x";
    std::ofstream((program.root() / "reports" / "notes.doc").string()) << "x";
    std::ofstream((program.root() / "reports" / "sample.text").string()) << "x";

    Look look;
    QMdiArea area;
    auto* window = new DirectoryChooserWindow(look.context, logic, program.folder().localIni());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->load(area);
    QPointer<DirectoryChooserWindow> guard(window);
    DirectoryChooserWindow& chooser = *window;
    chooser.setReportFileMode(false);
    chooser.setFolder(root);
    chooser.openFolderEntry("reports");
    chooser.openFolderEntry("old");
    chooser.openFolderEntry("..");
    EXPECT_EQ(settings.getvisiolocation(), root.toStdString() + "/reports/");
    EXPECT_EQ(ui.boxes().size(), 4u);

    chooser.setReportFileMode(true);
    QStringList files;
    auto* list = chooser.findChild<QListWidget*>("File1");
    for (int i = 0; i < list->count(); ++i) files << list->item(i)->text();
    EXPECT_EQ(files, (QStringList{"empschm.txt", "sample.text"}));
    chooser.setFolder(root);  // nothing is stored in report-file mode
    EXPECT_EQ(ui.boxes().size(), 4u);
    chooser.openFolderEntry("reports");
    chooser.openFile("empschm.txt");
    EXPECT_EQ(settings.getreportlocation(), root.toStdString() + "/reports/empschm.txt");
    EXPECT_EQ(labels.report, root.toStdString() + "/reports/empschm.txt");
    // The whole window goes, its frame in the area too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_FALSE(ReadINI("setDirectory", "Left", program.folder().localIni()).empty());
}

}  // namespace
