// Every window of the program, made through its own constructor and loaded
// as the program loads it: no button caption or label is wider than its
// control at the fonts the program ships. (The entries of drop-down lists
// are mostly the machine's data: drives, data sources, schemas.)

#include "BrowseWindowFixture.h"
#include "TitleBandEnd.h"

#include "browse/isolate/IsolateWindow.h"
#include "browse/list/ListWindow.h"
#include "browse/tree/TreeWindow.h"
#include "browse/tree/TreeWindowMax.h"
#include "core/AppState.h"
#include "core/DirectoryChooser.h"
#include "core/RunLock.h"
#include "look/controls/ImageControl.h"
#include "look/controls/CaptionFit.h"
#include "look/settings/ColorsWindow.h"
#include "look/settings/ColourDialog.h"
#include "schedule/BatchDrawing.h"
#include "schedule/ScheduledRuns.h"
#include "schedule/LocalClock.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/SchedulerValues.h"
#include "schedule/SchedulerWindow.h"
#include "shell/AboutWindow.h"
#include "shell/DirectoryChooserWindow.h"
#include "shell/ProgressWindow.h"
#include "shell/ReportViewer.h"
#include "sql/DsnSession.h"
#include "sql/TableCatalogue.h"
#include "sql/windows/ConvertSqlWindow.h"
#include "sql/windows/TableProceduresWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPointer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qm;

namespace {

namespace fs = std::filesystem;

// Builds each window of the program with its own constructor and loading call, then checks three
// things: every caption fits its control, no control starts inside the title band of any skin, and
// every window has a caption of its own. The fixture holds the services the windows are given,
// declared so that each one is constructed after whatever it takes. openEveryWindow creates the
// twelve windows and records them in opened, so that they are deleted before those services.
// overflowingCaptions walks one window's controls and returns one line per caption that needs more
// room than it has.
struct NoLabels : LocationLabels {
    void setReportLocation(const std::string&) override {}
    void setVisioLocation(const std::string&) override {}
};

// Every caption that needs more room than its control gives, one line each.
std::vector<std::string> overflowingCaptions(QWidget& window) {
    std::vector<std::string> found;
    // Records a line only when needed exceeds available. needed is rounded to the nearest pixel
    // and available is truncated, so needed 80.6 against available 80 reads "needs 81 of 80
    // pixels".
    auto note = [&](const QWidget& control, const QString& text, double needed, double available) {
        if (needed > available)
            found.push_back(window.objectName().toStdString() + "." + control.objectName().toStdString() + " \"" +
                            text.toStdString() + "\" needs " + std::to_string(int(needed + 0.5)) + " of " +
                            std::to_string(int(available)) + " pixels");
    };
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Child top-level windows are left to their own check. isVisibleTo judges visibility
        // relative to the window, so controls still count while the window itself is not shown.
        if (control->isWindow() || !control->isVisibleTo(&window)) continue;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // The room a label gives ends where a control drawn over it begins.
            if (const auto room = look::captionRoom(*label)) note(*label, label->text(), room->needed, room->available);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // Buttons without text are skipped. The room a button's caption needs is its sizeHint
            // width, which includes the style's padding, compared with the width it was actually
            // given.
            if (!button->text().isEmpty())
                note(*button, button->text(), button->sizeHint().width(), button->width());
        }
    }
    // An empty result means every caption on this window fits.
    return found;
}

// No job runs while the captions are read: the drawing step draws nothing.
struct NoDrawing : BatchDrawing {
    std::string DrawBatchSchemas(const db::Connection&, const std::filesystem::path&, const std::string&,
                                 const YieldHook&) override {
        return {};
    }
};

// program, db, settings, log, ui, state, popups, busy(), lookContext, area, skin and skins are
// used unqualified here and come from BrowseWindowFixture.
class WindowCaptionsTest : public ::testing::Test, protected test::BrowseWindowFixture {
protected:
    SchedulerValues schedulerValues;
    SystemLocalClock clock;
    // Members are constructed in declaration order, so clock exists before engine is given it, and
    // clock, lock and drawing exist before runs.
    NextTimeEngine engine{clock};
    RunLock lock;
    NoDrawing drawing;
    ScheduledRuns runs{{program.folder(), db, log, ui, clock, lock, drawing, {}}};
    sql::DsnSession session;
    NoLabels labels;
    DirectoryChooser chooser{settings, ui, labels};
    look::ColourDialog dialog;
    // QPointer turns null when its window is deleted elsewhere, so deleting data() on a window
    // already gone deletes nullptr and does nothing.
    std::vector<QPointer<QWidget>> opened;

    // The windows go before the services above them do.
    ~WindowCaptionsTest() override {
        for (const QPointer<QWidget>& window : opened) delete window.data();
    }

    // Each window as the program makes and loads it.
    std::vector<QWidget*> openEveryWindow() {
        std::vector<QWidget*> windows;
        // The eight full windows are loaded with Form_Load into the fixture's area, which is the
        // order the program uses: construct, then load.
        auto* tree = new browse::TreeWindow(lookContext, {state, program.folder(), db, settings, log, ui, busy(), popups,
                                                          nullptr, nullptr, [] {}, {}});
        tree->Form_Load(*area);
        windows.push_back(tree);
        auto* treeMax = new browse::TreeWindowMax(
            lookContext, {state, program.folder(), db, settings, log, ui, busy(), popups, {}});
        treeMax->Form_Load(*area);
        windows.push_back(treeMax);
        auto* isolate = new browse::IsolateWindow(lookContext, {db, settings, log, ui, busy(), popups});
        isolate->Form_Load(*area);
        windows.push_back(isolate);
        auto* list = new browse::ListWindow(lookContext, {program.folder(), db, log, ui, busy(), popups});
        list->Form_Load(*area);
        windows.push_back(list);
        // The convert window gets a lookup that returns no names, so nothing from the machine's
        // data sources appears in it.
        auto* convert = new sql::ConvertSqlWindow(
            lookContext, {program.folder(), db, log, ui, busy(), popups, session,
                          [](const std::string&) { return std::vector<std::string>{}; }, sql::kUserTablesStatement});
        convert->Form_Load(*area);
        windows.push_back(convert);
        auto* procedures = new sql::TableProceduresWindow(lookContext, {db, log, ui});
        procedures->Form_Load(*area);
        windows.push_back(procedures);
        // The scheduler's callbacks do nothing, and one of them returns nullopt. The runs it is
        // handed use NoDrawing, so no job draws while the captions are read.
        auto* scheduler = new SchedulerWindow(
            lookContext, {program.folder(), db, log, ui, busy(), schedulerValues, runs, engine, clock,
                          [](const std::string&) {}, [](const fs::path&) {}, [] { return std::nullopt; }, [] {}, {}});
        scheduler->Form_Load(*area);
        windows.push_back(scheduler);
        auto* colors = new look::ColorsWindow(
            lookContext, {db, settings, log, ui, program.folder().localIni(), program.folder().bitmaps(), dialog, {}});
        colors->Form_Load(*area);
        windows.push_back(colors);
        // These three windows share the plain load path of SkinnedWindow.
        for (look::SkinnedWindow* window :
             std::initializer_list<look::SkinnedWindow*>{new AboutWindow(lookContext),
                                                         new DirectoryChooserWindow(lookContext, chooser,
                                                                                    program.folder().localIni()),
                                                         new ReportViewer(lookContext)}) {
            window->load(*area);
            windows.push_back(window);
        }
        // The progress window is opened with open rather than load. The tests below skip it
        // wherever a skinned window is needed.
        auto* progress = new ProgressWindow;
        progress->open(*area);
        windows.push_back(progress);
        // assign replaces the whole list. A caller that opens the windows again therefore deletes
        // the previous set first, as the title-band test does after each scheme.
        opened.assign(windows.begin(), windows.end());
        return windows;
    }
};

TEST_F(WindowCaptionsTest, NoCaptionIsWiderThanItsControl) {
    const std::vector<QWidget*> windows = openEveryWindow();
    // Twelve windows: eight with Form_Load, three skinned ones through load, and the progress
    // window.
    EXPECT_EQ(windows.size(), 12u);
    std::vector<std::string> overflowing;
    // The screenshot folder is created first, because saving an image does not create missing
    // directories.
    QDir().mkpath(QM_SCREENSHOT_DIR);
    for (QWidget* window : windows) {
        // A picture of each window, to look at.
        window->grab().save(QString(QM_SCREENSHOT_DIR) + "/window-" + window->objectName() + ".png");
        // Lines are gathered across all windows, so a single run reports every overflow instead of
        // stopping at the first.
        for (std::string& line : overflowingCaptions(*window)) overflowing.push_back(std::move(line));
    }
    // Comparing against an empty vector makes a failure print every overflowing line.
    EXPECT_EQ(overflowing, std::vector<std::string>{});
}

// Each skin draws its own title band, taller in some skins: in every window
// and skin, each control starts below it.
TEST_F(WindowCaptionsTest, NoControlStartsInsideTheTitleBand) {
    fs::copy(fs::path(QM_GENERATED_ASSETS) / "Skins", program.root() / "Skins", fs::copy_options::recursive);
    for (const char* scheme : {"Blue Steel", "Copper"}) {
        skin.UseSkins = true;
        skin.SkinScheme = scheme;
        // The scheme is set and its colours loaded before the windows are opened, so each new
        // window draws with that scheme.
        skins.LoadColors();
        for (QWidget* window : openEveryWindow()) {
            auto* skinned = qobject_cast<look::SkinnedWindow*>(window);
            if (!skinned) continue;  // the progress window has no title band
            const std::string where = std::string(scheme) + ": " + window->objectName().toStdString();
            ASSERT_FALSE(skinned->backgroundPicture().isNull()) << where;
            const int bandEnd = test::titleBandEnd(skinned->backgroundPicture().toImage());
            // Activating the layout places its controls now. Without it, y() could still read the
            // position from before the layout ran.
            if (window->layout()) window->layout()->activate();
            // Only direct children are checked, because nested controls have positions relative to
            // their own parent, not to the window.
            for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // The caption, close and minimize controls belong inside the band. imgMinimize is
                // a pointer and may be null, while the other two are references.
                const bool titleArea = control == &skinned->lblCaption() || control == &skinned->imgClose() ||
                                       control == skinned->imgMinimize();
                if (titleArea || !control->isVisibleTo(window)) continue;
                EXPECT_GE(control->y(), bandEnd) << where << "." << control->objectName().toStdString() << " "
                                                 << qPrintable(control->metaObject()->className());
            }
            window->grab().save(QString(QM_SCREENSHOT_DIR) + "/band-" + QString(scheme).replace(' ', '-') + "-" +
                                window->objectName() + ".png");
        }
        // Deleting this scheme's windows before the next scheme opens a fresh set leaves the old
        // QPointers null for the destructor.
        for (const QPointer<QWidget>& window : opened) delete window.data();
    }
}

// The Window menu lists the open windows by their captions: each window has
// its own, in the words of its title.
TEST_F(WindowCaptionsTest, EveryWindowIsListedByItsOwnCaption) {
    // Maps each caption to the objectName of the window that has it.
    std::map<std::string, std::string> captions;
    for (QWidget* window : openEveryWindow()) {
        if (!qobject_cast<look::SkinnedWindow*>(window)) continue;  // the progress window has no caption
        // emplace returns false in .second when the caption is already taken. The message names
        // both windows, and the lookup inside it runs only on failure.
        ASSERT_TRUE(captions.emplace(window->windowTitle().toStdString(), window->objectName().toStdString()).second)
            << window->objectName().toStdString() << " and " << captions[window->windowTitle().toStdString()]
            << " share the caption \"" << window->windowTitle().toStdString() << "\"";
    }
    // operator[] inserts an empty name for a caption no window has, so a missing caption fails the
    // comparison rather than throwing.
    EXPECT_EQ(captions["Convert to SQL"], "frmConvertSQL");
    EXPECT_EQ(captions["IDMS SQL ACCESS"], "TableProcedures");
    EXPECT_EQ(captions["Records Treeview Max"], "frm_Treeviewmax");
    EXPECT_EQ(captions["Records Listview"], "frm_Listview");
}

}  // namespace
