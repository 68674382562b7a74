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
#include "TitleBandEnd.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStorageInfo>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using ::testing::ElementsAre;

namespace {

// The look every skinned window is handed, with skins off.
struct Look {
    // Members are built in this order. The log writes into the temporary folder and the skins read
    // from its Skins subfolder. The context bundles the skins, pictures and registry for the
    // windows under test.
    test::TempFolder temp;
    LogBook log{temp.path()};
    test::ScriptedUi ui;
    SkinState skin;
    look::PictureCache pictures;
    look::WindowRegistry registry;
    look::SkinsAndColors skins{skin, temp / "Skins", log, ui};
    look::LookContext context{skins, pictures, registry};
};

// The inner scope ending must not bring input back. The window stays disabled and a cursor
// override is still set until the outer scope ends. After that, no override cursor is left, so
// nesting does not leave extra overrides behind.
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

// With one action marked to answer while busy, the hourglass does not disable the whole window.
// The main window and menu bar stay enabled, and so do the menu that holds Exit and Exit itself.
// The central area, the other actions and the other menus are switched off. When the scope ends,
// each one returns to the state it had before.
TEST(HourglassTest, ExitAloneAnswersWhileBusyAndEverythingElseComesBackAsItWas) {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    QMenu* system = main.menuBar()->addMenu("System");
    QAction* open = system->addAction("Open");
    QAction* greyed = system->addAction("Greyed");
    greyed->setEnabled(false);
    QAction* exit = system->addAction("Exit");
    // This property is the only thing that sets Exit apart from the other actions here.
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
        // The action itself is disabled, not just its menu, so its shortcut cannot fire while
        // busy.
        EXPECT_FALSE(list->isEnabled()) << "nor by its shortcut";
    }
    EXPECT_TRUE(area->isEnabled());
    EXPECT_TRUE(open->isEnabled());
    EXPECT_TRUE(view->menuAction()->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    // Greyed was already disabled before the scope, and it stays disabled afterwards. Items are
    // put back to their earlier state, not simply re-enabled.
    EXPECT_FALSE(greyed->isEnabled()) << "what was off before stays off";
}

// The single byte 0xC9 read as Latin-1 must come back as the same character in its two-byte UTF-8
// form. CRLF line ends become LF, and the <b> tags stay as literal text instead of being rendered.
// A missing file makes loadFile return false.
TEST(ReportViewerTest, ShowsTheFileAsPlainLatin1Text) {
    test::TempFolder temp;
    const auto file = temp.write("r.txt", "RECORD NAME........ <b>EMP</b> \xC9\r\nline 2\r\n");
    Look look;
    ReportViewer viewer(look.context);
    ASSERT_TRUE(viewer.loadFile(file));
    EXPECT_EQ(viewer.text(), QString::fromUtf8("RECORD NAME........ <b>EMP</b> \xC3\x89\nline 2\n"));
    EXPECT_FALSE(viewer.loadFile(temp / "missing.txt"));
}

// Keeps the last text the chooser sent to each location label.
struct Labels : LocationLabels {
    std::string report, visio;
    void setReportLocation(const std::string& t) override { report = t; }
    void setVisioLocation(const std::string& t) override { visio = t; }
};

// In drawing-folder mode (report-file mode off), setFolder and the three folder moves leave four
// messages. The stored drawing location ends as root/reports/ with a trailing slash, because ".."
// climbed back out of old.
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
    // The window is deleted when it closes. The QPointer taken after load reads null once that
    // deletion has run.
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

    // In report-file mode the file list shows only empschm.txt and sample.text. notes.doc is left
    // out, and the subfolder old is not listed as a file.
    chooser.setReportFileMode(true);
    QStringList files;
    auto* list = chooser.findChild<QListWidget*>("File1");
    for (int i = 0; i < list->count(); ++i) files << list->item(i)->text();
    EXPECT_EQ(files, (QStringList{"empschm.txt", "sample.text"}));
    chooser.setFolder(root);  // nothing is stored in report-file mode
    EXPECT_EQ(ui.boxes().size(), 4u);
    chooser.openFolderEntry("reports");
    // Opening a file stores its full path as the report location and sends the same path to the
    // report label. The window then closes itself, which is what the deferred-delete flush below
    // lets the test see.
    chooser.openFile("empschm.txt");
    EXPECT_EQ(settings.getreportlocation(), root.toStdString() + "/reports/empschm.txt");
    EXPECT_EQ(labels.report, root.toStdString() + "/reports/empschm.txt");
    // The whole window goes, its frame in the area too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // On the way out the chooser writes its position to the local ini under setDirectory.
    EXPECT_FALSE(ReadINI("setDirectory", "Left", program.folder().localIni()).empty());
}

// The chooser of the tests: the store and the labels it reports to, and the
// window in an area of its own.
struct ChooserBench {
    // Members are built in this order: the database opened from the program folder, a store over
    // it, and the chooser logic bound to the store, ui and labels. window is a QPointer, so it
    // turns null once a delete-on-close chooser is destroyed.
    test::TestProgramFolder program;
    db::Connection db = program.open();
    LogBook log{program.folder().iniFolder()};
    SettingsStore settings{db, log};
    test::ScriptedUi ui;
    Labels labels;
    DirectoryChooser logic{settings, ui, labels};
    Look look;
    QMdiArea area;
    QPointer<DirectoryChooserWindow> window;

    // Each call builds a new chooser that deletes itself on close and loads it into the bench's
    // own area. The reference returned is only good until that window closes.
    DirectoryChooserWindow& open() {
        window = new DirectoryChooserWindow(look.context, logic, program.folder().localIni());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->load(area);
        return *window;
    }
    QString root() const { return QString::fromStdString(program.root().string()); }
};

TEST(ChooserWindowTest, ShowsItsFolderAndOpensATypedOneHiddenFoldersIncluded) {
    ChooserBench bench;
    QDir(bench.root()).mkpath(".local/share/Quillmap");
    DirectoryChooserWindow& chooser = bench.open();
    auto& path = *chooser.findChild<QLineEdit*>("txtFolder");
    auto& drive = *chooser.findChild<QComboBox*>("Drive1");

    // Where the chooser starts is shown and stores nothing, in either mode.
    chooser.setReportFileMode(false);
    // startAt shows the folder in the path box and its storage root in the drive list. It shows no
    // message and leaves the drawing location empty.
    chooser.startAt(bench.root());
    EXPECT_EQ(path.text(), bench.root());
    EXPECT_EQ(drive.currentText(), QStorageInfo(bench.root()).rootPath());
    EXPECT_TRUE(bench.ui.boxes().empty());
    EXPECT_EQ(bench.settings.getvisiolocation(), "");

    chooser.setReportFileMode(true);
    // The cases are followed in order, each from where the previous one ended. An absolute path
    // opens as given. "share/Quillmap" is resolved against .local. " ../.. " is trimmed and climbs
    // two levels from .local/share/Quillmap back to .local. "~" opens the home folder.
    const struct {
        QString typed, opened;
    } cases[] = {
        {bench.root() + "/.local", bench.root() + "/.local"},
        {"share/Quillmap", bench.root() + "/.local/share/Quillmap"},
        {" ../.. ", bench.root() + "/.local"},
        {"~", QDir::homePath()},
    };
    for (const auto& c : cases) {
        chooser.openTypedFolder(c.typed);
        EXPECT_EQ(chooser.folder(), c.opened) << c.typed.toStdString();
        EXPECT_EQ(path.text(), c.opened);
    }
    EXPECT_TRUE(bench.ui.boxes().empty());

    chooser.startAt(bench.root());
    // Both bad entries leave the folder where startAt put it and write it back into the path box.
    // Only "nowhere" produces a message; the empty entry produces none.
    for (const QString& bad : {QString("nowhere"), QString("")}) {
        chooser.openTypedFolder(bad);
        EXPECT_EQ(chooser.folder(), bench.root());
        EXPECT_EQ(path.text(), bench.root()) << "the box shows the folder again";
    }
    ASSERT_EQ(bench.ui.boxes().size(), 1u) << "an empty box is put back without a word";
    EXPECT_EQ(bench.ui.boxes()[0].text, "The folder nowhere does not exist or cannot be opened.");

    // In drawing-folder mode a typed folder is stored like a double-clicked one.
    chooser.setReportFileMode(false);
    chooser.openTypedFolder(".local");
    EXPECT_EQ(bench.settings.getvisiolocation(), bench.root().toStdString() + "/.local/");
}

// Copies the generated skin folder into the Look's Skins folder. For each skin it turns skins on,
// loads its colours and replaces any earlier chooser with a new one. It then finds where the title
// band ends in the skin's background picture and checks that Label1 starts at or below that row.
// Each skin is saved as a screenshot, for example chooser-blue-steel.png for "Blue Steel".
TEST(ChooserWindowTest, ItsControlsStayBelowEachSkinsTitleBand) {
    ChooserBench bench;
    std::filesystem::copy(std::filesystem::path(QM_GENERATED_ASSETS) / "Skins", bench.look.temp / "Skins",
                          std::filesystem::copy_options::recursive);
    QDir().mkpath(QM_SCREENSHOT_DIR);
    bench.area.resize(800, 600);
    bench.area.show();  // the skin's places reach the controls as they would on screen
    for (const char* skin : {"Blue Steel", "Copper"}) {
        bench.look.skin.UseSkins = true;
        bench.look.skin.SkinScheme = skin;
        bench.look.skins.LoadColors();
        // On the first skin no chooser has been opened yet, so window is null. On later skins the
        // old chooser is unloaded and its deferred delete is flushed before the next one opens.
        if (bench.window) {
            bench.window->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        DirectoryChooserWindow& chooser = bench.open();
        const QImage background = chooser.backgroundPicture().toImage();
        ASSERT_FALSE(background.isNull()) << skin;
        const int bandEnd = test::titleBandEnd(background);
        // Activating the layout places the controls now, so Label1's y reflects this skin before
        // it is compared.
        chooser.layout()->activate();
        QWidget& hint = *chooser.findChild<QLabel*>("Label1");
        EXPECT_GE(hint.y(), bandEnd) << skin << ": the instruction starts below the title band";
        EXPECT_TRUE(chooser.grab().save(QString(QM_SCREENSHOT_DIR) + "/chooser-" +
                                        QString(skin).replace(' ', '-').toLower() + ".png"));
    }
}

}  // namespace
