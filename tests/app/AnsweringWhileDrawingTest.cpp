// The program answers while it draws: the layout of a large drawing runs
// aside, so timers tick and Exit is answered meanwhile; Exit stops the run
// cleanly, without reading back the drawing the windows showed before. And
// every run leaves its bars hidden and empty.

#include "ApplicationShell.h"

#include "DenseSchema.h"
#include "GeneratedSchema.h"
#include "browse/tree/TreeWindow.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/TextMeasurer.h"
#include "draw/render/DrawingView.h"
#include "core/DrawingPath.h"
#include "look/controls/vbalProgressBar.h"

#include "SampleDrawing.h"
#include "SampleDrawingFile.h"
#include "ScriptedUi.h"
#include "TestFolder.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>

using namespace qm;
namespace fs = std::filesystem;

namespace {

// Calls `note` when the watched window is about to close.
class WhenClosing : public QObject {
public:
    WhenClosing(QObject& window, std::function<void()> note) : note_(std::move(note)) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) note_();
        return false;
    }

private:
    std::function<void()> note_;
};

class AnsweringWhileDrawingTest : public ::testing::Test {
protected:
    test::TestProgramFolder program;
    test::ScriptedUi ui;

    AnsweringWhileDrawingTest() {
        db::Connection db = program.open();
        db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('visiolocation', ?)",
                   {program.root().string() + "/"});
        // The tree is not loaded at the start: the runs draw from the tables.
        db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('startupform', 'Listview')");
    }

    browse::TreeWindow* treeWindow(ApplicationShell& shell) {
        return shell.mainWindow().mdiArea()->findChild<browse::TreeWindow*>("frm_Treeview");
    }

    std::vector<fs::path> runFolders() const {
        std::vector<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it(program.folder().temp(), ec), end; !ec && it != end; it.increment(ec))
            found.push_back(it->path());
        return found;
    }
};

TEST_F(AnsweringWhileDrawingTest, TimersTickWhileA2000RecordDrawingIsLaidOutAndExitStopsTheRunCleanly) {
    // Shaped like a dense dictionary, so the layout lasts long enough on a fast
    // machine for the Exit to come in the middle of it, not during the save.
    bench::writeDenseSchema(program.open(), "GENSCHM", 2000);
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    // The tree window shows a drawing from before, and draws in a style whose
    // layout lasts long enough for the run's first preview to replace it.
    const fs::path earlier = test::writeSampleDrawing(program.root() / "earlier" / "EMPDEMO.vsdx");
    shell.showTreeview();
    QPointer<browse::TreeWindow> tree = treeWindow(shell);
    ASSERT_TRUE(tree);
    tree->setDrawingSource(earlier.string());
    ASSERT_TRUE(tree->DrawingControl2().hasDrawing());
    tree->LayoutTypes().setCurrentIndex(1);
    // What the tree window shows as the program closes.
    std::string treeAtClose = "not closed";
    WhenClosing closing(shell.mainWindow(), [&] {
        treeAtClose = !tree ? "no window" : tree->DrawingControl2().hasDrawing() ? "a drawing" : "no drawing";
    });

    // A clock of the test's own, ticking every 50 ms, and when the layout began.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> layoutTicks;
    qint64 exitAt = -1;
    QTimer ticks;
    ticks.setInterval(50);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const QString status = tree ? tree->vbalProgressBar1().Text() : QString();
        if (exitAt >= 0 || !(status.startsWith("Laying out") || status.startsWith("Routing"))) return;
        if (layoutTicks.size() < 10) layoutTicks.push_back(clock.elapsed());
        // After half a second of layout, once the tree shows the run's
        // preview, the user leaves the program.
        const bool onPreview = tree && tree->DrawingControl2().src() != QString::fromStdString(earlier.string());
        if (layoutTicks.size() == 10 && onPreview) {
            exitAt = clock.elapsed();
            shell.mainWindow().action("mnuExit")->trigger();
        }
    });
    ticks.start();

    // Confirm, draw GENSCHM, not watching; then Yes to the Exit question.
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Yes}) ui.planAnswer(a);
    shell.mainWindow().action("mnu_Draw_Fancy_Single")->trigger();
    for (int i = 0; i < 500 && shell.mainWindow().isVisible(); ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }

    ASSERT_EQ(layoutTicks.size(), 10u) << "the clock did not tick while the page was laid out";
    qint64 longestGap = 0;
    for (std::size_t i = 1; i < layoutTicks.size(); ++i)
        longestGap = std::max(longestGap, layoutTicks[i] - layoutTicks[i - 1]);
    // Generous for a loaded machine: a layout on the window thread holds every tick back.
    EXPECT_LT(longestGap, 2000) << "ticks held back during the layout";
    EXPECT_TRUE(ui.allAnswersUsed());
    EXPECT_EQ(ui.boxes().back().text, "Are you sure you want to exit the system?");
    for (const std::string& text : ui.texts()) EXPECT_EQ(text.rfind("Done Drawing", 0), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(drawingFilePath(program.root(), "GENSCHM", "GENSCHM"))) << "no file under the final name";
    EXPECT_TRUE(runFolders().empty()) << "the run's temporary folder is gone";
    EXPECT_FALSE(shell.mainWindow().isVisible()) << "the program closed once the run had stopped";
    // The windows were closing: the drawing from before was not read back
    // into them (a large one takes many seconds).
    EXPECT_EQ(treeAtClose, "no drawing");
    EXPECT_FALSE(shell.schemaDatabaseOpen());
}

// A drawing of many record cards, laid out in rows, saved as a file.
fs::path writeLargeDrawing(const fs::path& path, int cards) {
    draw::FixedTextMeasurer measurer;
    draw::Application app(measurer);
    draw::Document& doc = app.documents().add(draw::kFlowchartTemplate);
    draw::Page& page = doc.page(1);
    for (int i = 0; i < cards; ++i)
        draw::test::dropRecord(page, "RECORD-" + std::to_string(i), "AREA-" + std::to_string(i % 7), 1 + (i % 40) * 3.0,
                               1 + (i / 40) * 2.5);
    fs::create_directories(path.parent_path());
    doc.saveAs(path);
    return path;
}

TEST_F(AnsweringWhileDrawingTest, OpenFileReadsALargeDrawingAsideAndExitWaitsForTheRead) {
    const fs::path large = writeLargeDrawing(program.root() / "large" / "LARGE.vsdx", 400);
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    QMdiArea& area = *shell.mainWindow().mdiArea();

    // The read, unhindered: the windows are busy while it lasts and given back after it.
    std::vector<bool> areaEnabled, exitEnabled;
    QTimer ticks;
    ticks.setInterval(20);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        areaEnabled.push_back(area.isEnabled());
        exitEnabled.push_back(shell.mainWindow().action("mnuExit")->isEnabled());
    });
    ticks.start();
    const std::optional<draw::LaidOutDrawing> read = shell.readDrawingForViewer(large.string());
    ticks.stop();
    ASSERT_TRUE(read && *read);
    EXPECT_FALSE((*read)->pages.empty());
    // Ticks while the windows were busy (the last ones may come as input is given back).
    EXPECT_GE(std::count(areaEnabled.begin(), areaEnabled.end(), false), 2) << "the clock did not tick during the read";
    EXPECT_FALSE(areaEnabled.front()) << "input was on during the read";
    EXPECT_EQ(std::count(exitEnabled.begin(), exitEnabled.end(), false), 0) << "Exit did not answer";
    EXPECT_TRUE(area.isEnabled());

    // Exit in the middle of a read: the read is not shown, and the program
    // closes once it has ended.
    ui.planAnswer(Answer::Yes);
    QTimer::singleShot(40, [&] { shell.mainWindow().action("mnuExit")->trigger(); });
    EXPECT_FALSE(shell.readDrawingForViewer(large.string()).has_value());
    for (int i = 0; i < 200 && shell.mainWindow().isVisible(); ++i) QTest::qWait(20);
    EXPECT_TRUE(ui.allAnswersUsed());
    EXPECT_FALSE(shell.mainWindow().isVisible());
}

TEST_F(AnsweringWhileDrawingTest, EveryRunLeavesItsBarsHiddenAndEmptyAndTheNextStartsEmpty) {
    bench::writeGeneratedSchema(program.open(), "GENSCHM", 30);
    ApplicationShell shell(program.folder(), &ui);
    ASSERT_EQ(shell.start(), StartupResult::Running);
    shell.mainWindow().action("mnuTreeview")->trigger();
    browse::TreeWindow* tree = treeWindow(shell);
    ASSERT_NE(tree, nullptr);
    look::vbalProgressBar& status = tree->vbalProgressBar1();
    look::vbalProgressBar& counted = tree->vbalProgressBar3();

    // What the bars show when the first question of the next run is up.
    struct Seen {
        QString status, counted;
        int value;
    };
    std::vector<Seen> atQuestion;
    auto leftHiddenAndEmpty = [&](const char* run) {
        SCOPED_TRACE(run);
        EXPECT_FALSE(status.isVisible());
        EXPECT_FALSE(counted.isVisible());
        EXPECT_EQ(status.Text(), "");
        EXPECT_EQ(counted.Text(), "");
        EXPECT_EQ(counted.Value(), 0);
    };
    for (const char* command : {"mnu_Draw_Fancy_Single", "mnu_Draw_Fancy_Separate"}) {
        SCOPED_TRACE(command);
        // What a run of long ago left, as it was seen coming back.
        status.setText("Finished Drawing shapes from: TABLE-1050");
        counted.setMax(100);
        counted.setValue(98);
        counted.setText("98% ");
        atQuestion.clear();
        const bool single = std::string(command) == "mnu_Draw_Fancy_Single";
        ui.whileShown = [&](const MessageBox&) {
            if (atQuestion.empty()) atQuestion.push_back({status.Text(), counted.Text(), counted.Value()});
        };
        for (Answer a : single ? std::vector{Answer::Yes, Answer::Yes, Answer::No, Answer::Ok}
                               : std::vector{Answer::No, Answer::Ok})
            ui.planAnswer(a);
        shell.mainWindow().action(command)->trigger();
        EXPECT_TRUE(ui.allAnswersUsed());
        ASSERT_FALSE(atQuestion.empty());
        EXPECT_FALSE(atQuestion[0].status.contains("TABLE-1050")) << atQuestion[0].status.toStdString();
        EXPECT_EQ(atQuestion[0].counted, "");
        EXPECT_EQ(atQuestion[0].value, 0);
        leftHiddenAndEmpty(command);
    }
}

}  // namespace
