// The settings window offscreen: what it shows when it loads, colour picks
// and their targets, Auto Apply, the buttons that follow unsaved changes,
// closing, and reopening by the re-skin poll.

#include "ColourContrast.h"
#include "DemoWindows.h"
#include "ProgramFixture.h"
#include "WindowStateChanges.h"
#include "core/IniFile.h"
#include "look/settings/ColorsWindow.h"
#include "look/settings/ColourDialog.h"
#include "look/controls/CaptionFit.h"
#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/controls/PictureBox.h"
#include "look/settings/SettingsWindowWait.h"
#include "look/skin/WidgetReskinHost.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

using namespace qm;
using namespace qm::look;
namespace fs = std::filesystem;

namespace {

// The generated skins and bitmaps that each test copies into its own folders.
const fs::path kGenerated = QM_GENERATED_ASSETS;

// A colour dialog that answers from a plan and notes the colour it started from.
class PlannedDialog : public ColourDialog {
public:
    // An empty answer makes showColor report a cancel; otherwise the dialog takes that colour.
    std::optional<QColor> answer;
    QColor startedFrom;
    // Records the colour the dialog holds when asked, which is the start colour the window set,
    // before applying the planned answer.
    bool showColor(QWidget*) override {
        startedFrom = color();
        if (!answer) return false;
        setColor(*answer);
        return true;
    }
};

// Sends a mouse event straight to the widget, bypassing the window system, so the test runs
// offscreen; the global position is mapped from the local one so handlers reading either agree.
void mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A left press and release at (2, 2), which lies inside even small controls.
void click(QWidget& widget) {
    mouse(widget, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
}

class ColorsWindowTest : public ::testing::Test {
protected:
    qm::test::ProgramFixture f;
    qm::look::test::LookBench bench;
    PlannedDialog dialog;
    std::vector<bool> chooserModes;
    // A QPointer, so tests can tell when the window has been deleted, as after OK or a reopening.
    QPointer<ColorsWindow> window;

    // Each test works on copies of the generated Skins and Bitmaps, so changing permissions or
    // contents in one test leaves the others alone.
    void SetUp() override {
        fs::copy(kGenerated / "Skins", bench.temp / "Skins", fs::copy_options::recursive);
        fs::copy(kGenerated / "Bitmaps", f.program.folder().bitmaps(), fs::copy_options::recursive);
    }
    ColorsWindow& open() {
        // The chooser callback only records the mode each opening asks for, so tests can count
        // openings without a real file dialog.
        window = new ColorsWindow(bench.look, {f.db, f.settings, f.log, f.ui, f.program.folder().localIni(),
                                               f.program.folder().bitmaps(), dialog,
                                               [this](bool mode) { chooserModes.push_back(mode); }});
        // Form_Load places the window in the bench's area and runs its loading.
        window->Form_Load(*bench.area);
        return *window;
    }
    template <typename T = QWidget>
    T& control(const QString& name) {
        T* found = window->findChild<T*>(name);
        if (!found) throw std::out_of_range(name.toStdString());
        return *found;
    }
    // Compares pixmap cache keys, so ticked means the control shows the bench's very CheckOn
    // picture, not a look-alike image.
    bool ticked(const QString& name) {
        return control<ImageControl>(name).picture().cacheKey() ==
               bench.pictures.picture(CacheElement::CheckOn).cacheKey();
    }
    bool markOn(const QString& name) {
        return control<ImageControl>(name).picture().cacheKey() ==
               bench.pictures.picture(CacheElement::RadioOn).cacheKey();
    }
    QColor paletteColour(QPoint at) { return *control<PictureBox>("picColorPalette").pixelAt(at); }
    void addRow(const std::string& name, const std::string& value) {
        f.db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES (?, ?)", {name, value});
    }
    // Reads the window's own keys from the [frmColors] section of the local INI file.
    std::string ini(const char* key) { return ReadINI("frmColors", key, f.program.folder().localIni()); }
};

// Stores every setting the window shows, opens it, and checks each control, the target mark and
// the preview colours.
TEST_F(ColorsWindowTest, LoadingShowsTheStoredSettings) {
    bench.state.UseSkins = true;
    // The scheme is given in lower case; the skin list still selects Copper, and because it is the
    // current skin the selection raises no skin change.
    bench.state.SkinScheme = "copper";
    addRow("ReportLocation", " /data/emp.txt ");
    addRow("visiolocation", "/data/drawings/");
    addRow("DiagramColor", "True");
    addRow("visiobackground", "14");
    addRow("startupform", "Scheduler");
    WriteINI("frmColors", "AutoApply", "True", f.program.folder().localIni());
    ColorsWindow& w = open();

    EXPECT_EQ(w.windowTitle(), "Color Settings");
    EXPECT_EQ(w.lblCaption().text(), "SETTINGS");
    // Tag2 carries the size name whose background the window takes, matching its 850x510 frame.
    EXPECT_EQ(w.Tag2(), "850x510");
    EXPECT_EQ(w.frame()->size(), QSize(850, 510));
    EXPECT_EQ(control<QLabel>("ReportLocation").text(), "/data/emp.txt");
    EXPECT_EQ(control<QLabel>("VisioLocation").text(), "/data/drawings/");
    EXPECT_TRUE(ticked("imgVisioSet"));
    EXPECT_TRUE(ticked("imgAutoApply"));
    EXPECT_FALSE(ticked("imgShowHideSolidColors"));
    // The solid colour square stays hidden until asked for.
    EXPECT_FALSE(control("picColorsSquare").isVisibleTo(&w));
    EXPECT_EQ(w.BackgroundIndex(), 14);
    EXPECT_TRUE(markOn("imgBackSelected_14"));
    EXPECT_FALSE(markOn("imgBackSelected_0"));
    EXPECT_EQ(control<QLabel>("lblbackground").text(), "Background geometric");
    EXPECT_EQ(control<QComboBox>("cboStartUpForm").currentText(), "Scheduler");
    // Four start-up windows are offered.
    EXPECT_EQ(control<QComboBox>("cboStartUpForm").count(), 4);
    auto& skins = control<QComboBox>("cboSkinSchemes");
    EXPECT_TRUE(skins.isEnabled());
    EXPECT_EQ(skins.count(), 2);
    EXPECT_EQ(skins.currentText().toLower(), "copper");
    // The label is the target on load, with mark 0 on.
    EXPECT_EQ(w.ColorTarget(), ColourTarget::Label);
    EXPECT_TRUE(markOn("imgSelected_0"));
    EXPECT_FALSE(w.SettingsChanged());
    EXPECT_FALSE(w.LoadingForm());
    EXPECT_FALSE(bench.state.SkinChanged) << "selecting the current skin while loading switches nothing";
    // The preview starts from the scheme's colours.
    EXPECT_EQ(textColourOf(control("lblLabelColor")), toQColor(rgbOfColourValue(bench.state.LabelForeColor)));
    EXPECT_EQ(backColourOf(control("lstListBoxBackGroundColor")),
              toQColor(rgbOfColourValue(bench.state.ListBoxBackColor)));
    // Every background mark can be reached on the strip.
    auto& strip = control("picBackground");
    // Each of the 18 background marks lies wholly within the strip, so none is clipped out of
    // reach.
    for (int i = 0; i < 18; ++i)
        EXPECT_TRUE(strip.rect().contains(control(QString("imgBackSelected_%1").arg(i)).geometry())) << i;

}

// Picks through the dialog for two targets, then checks real pixels of a grab rather than the
// controls' palettes.
TEST_F(ColorsWindowTest, PicksShowInThePixelsOfThePreview) {
    ColorsWindow& w = open();
    // Selects the target through its mark, plans the dialog's answer and runs More Colors.
    auto pick = [&](ColourTarget target, QColor colour) {
        w.chooseTarget(markOf(target));
        dialog.answer = colour;
        w.MoreColors();
    };
    auto area = [&](const char* name) {
        QWidget& c = control(name);
        return QRect(c.mapTo(&w, QPoint(0, 0)), c.size());
    };
    const QColor text(200, 0, 0), back(0, 120, 0);
    pick(ColourTarget::TextboxForegroundColor, text);
    pick(ColourTarget::ListboxBackgroundColor, back);
    const QImage shot = w.grab().toImage();
    // Text covers only some of a box's pixels, so the distinct pixel values are collected and the
    // test asks whether the exact colour appears anywhere.
    auto pixels = [&](const QRect& r) {
        std::set<QRgb> seen;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) seen.insert(shot.pixel(x, y));
        return seen;
    };
    // The foreground pick also colours the text of the background sample box, as the dialog's
    // target table lists both boxes.
    for (const char* box : {"txtTextBoxForeGroundColor", "txtTextBoxBackGroundColor"})
        EXPECT_TRUE(pixels(area(box)).count(text.rgb())) << box << ": the text shows the picked colour";
    for (const char* list : {"lstListBoxBackGroundColor", "cboSkinSchemes"}) {
        const QRect r = area(list);
        // A point 30 pixels in from the right and 3 down from the top must show the list
        // background exactly.
        EXPECT_EQ(shot.pixelColor(r.right() - 30, r.top() + 3), back) << list;
    }
}

// For each skin, reloads colours and skins, opens the window afresh, saves a screenshot, and
// checks that the sample list's caption fits and that the title sample is readable.
TEST_F(ColorsWindowTest, ScreenshotsInEachSkin) {
    addRow("ReportLocation", "/data/reports/empschm.txt");
    addRow("visiolocation", "/data/drawings/");
    addRow("visiobackground", "3");
    QDir().mkpath(QM_SCREENSHOT_DIR);
    for (const char* skin : {"Blue Steel", "Copper"}) {
        bench.state.UseSkins = true;
        bench.state.SkinScheme = skin;
        bench.skins.LoadColors();
        bench.skins.LoadSkins(*bench.mainTarget, true);
        // The previous window is unloaded and pending deferred deletions are delivered, so the old
        // window is gone before the next one opens.
        if (window) {
            window->unload();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ColorsWindow& w = open();
        const QString file = QString(QM_SCREENSHOT_DIR) + "/settings-window-" +
                             QString(skin).replace(' ', '-').toLower() + ".png";
        const QImage shot = w.grab().toImage();
        EXPECT_TRUE(shot.save(file)) << file.toStdString();

        // The sample list shows its whole entry.
        const auto list = captionRoom(control("lstListBoxBackGroundColor"));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->fits()) << list->needed << " > " << list->available;

        // The title colour's sample reads on what it is shown on.
        QWidget& title = control("lblTitleColor");
        // The pixel one in from the title control's corner stands for what its text is drawn on.
        const QPoint corner = title.mapTo(&w, QPoint(1, 1));
        EXPECT_GE(qm::look::test::contrast(textColourOf(title), shot.pixelColor(corner)),
                  qm::look::test::kReadableContrast)
            << skin;
    }
}

// System colour values in the scheme show as real colours but are written back as the same values
// when the user did not change them.
TEST_F(ColorsWindowTest, SystemColoursShowAsTheirColourAndAreWrittenBackUnchanged) {
    const std::string windowBackground = "-2147483643", buttonFace = "-2147483633";
    bench.state.UseSkins = true;
    bench.state.SkinScheme = "Copper";
    const fs::path file = bench.skins.skinSettingsFile();
    WriteINI("Colors", "TextBoxBackColor", windowBackground, file);
    WriteINI("Colors", "ListBoxBackColor", buttonFace, file);
    bench.skins.LoadColors();
    ColorsWindow& w = open();
    // The window background value shows as white and the button face value as 212, 208, 200.
    EXPECT_EQ(backColourOf(control("txtTextBoxBackGroundColor")), QColor(255, 255, 255));
    EXPECT_EQ(backColourOf(control("lstListBoxBackGroundColor")), QColor(212, 208, 200));

    // Only the label is changed; the save then writes both system values back unchanged, since
    // coloursToStore keeps a value while its control still shows it.
    w.chooseTarget(markOf(ColourTarget::Label));
    dialog.answer = QColor(10, 20, 30);
    w.MoreColors();
    ASSERT_TRUE(w.SaveChanges());
    EXPECT_EQ(ReadINI("Colors", "LabelForeColor", file), std::to_string(colourValueOf({10, 20, 30})));
    EXPECT_EQ(ReadINI("Colors", "TextBoxBackColor", file), windowBackground);
    EXPECT_EQ(ReadINI("Colors", "ListBoxBackColor", file), buttonFace);
}

// Without Skins.INI, with a background index past the marks and an unknown start-up name, the
// window shows no choice in each of those controls.
TEST_F(ColorsWindowTest, OddStoredValuesLeaveTheirControlsWithoutAChoice) {
    fs::remove(bench.temp / "Skins" / "Skins.INI");
    addRow("visiobackground", "40");
    addRow("startupform", "Nowhere");
    ColorsWindow& w = open();
    // Index 40 lies past the 18 marks, so none is on and the background name is empty.
    for (int i = 0; i < 18; ++i) EXPECT_FALSE(markOn(QString("imgBackSelected_%1").arg(i))) << i;
    EXPECT_EQ(control<QLabel>("lblbackground").text(), "");
    EXPECT_EQ(control<QComboBox>("cboStartUpForm").currentIndex(), -1);
    EXPECT_FALSE(control("cboSkinSchemes").isEnabled()) << "no skin list";
    EXPECT_EQ(control<QLabel>("ReportLocation").text(), "REPORT FILE HAS NOT BEEN SET");
    EXPECT_FALSE(ticked("imgAutoApply"));

    // Saving keeps 40 as the number but names it "Background none", and the start-up name that
    // matched no entry is stored empty.
    ASSERT_TRUE(w.SaveChanges());
    EXPECT_EQ(f.settings.getvisiobackground(), "Background none");
    EXPECT_EQ(f.db.query("SELECT settingvalue FROM ApplicationSetting WHERE settingname = 'visiobackground'")
                  .front()
                  .text("settingvalue"),
              "40");
    EXPECT_EQ(f.db.query("SELECT settingvalue FROM ApplicationSetting WHERE settingname = 'startupform'")
                  .front()
                  .text("settingvalue"),
              "");
}

TEST_F(ColorsWindowTest, PicksGoToTheTargetAndMarkTheWindowChanged) {
    ColorsWindow& w = open();
    auto& palette = control<PictureBox>("picColorPalette");
    const QPoint red(20, 20), other(150, 160);
    ASSERT_NE(paletteColour(red), paletteColour(other));

    // Clicking a sample control makes it the target and moves the mark, but changes nothing yet.
    click(control("lblTitleColor"));
    EXPECT_EQ(w.ColorTarget(), ColourTarget::TitleColor);
    EXPECT_TRUE(markOn("imgSelected_6"));
    EXPECT_FALSE(markOn("imgSelected_0"));
    EXPECT_FALSE(w.SettingsChanged()) << "choosing a target changes nothing";

    // A right press picks; a right drag does not.
    mouse(palette, QEvent::MouseButtonPress, red, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(textColourOf(control("lblTitleColor")), paletteColour(red));
    EXPECT_EQ(textColourOf(w.lblCaption()), paletteColour(red)) << "the palette recolours the window's title";
    EXPECT_TRUE(w.SettingsChanged());
    // A move with only the right button held picks nothing; with the left held, the move picks the
    // colour under the pointer.
    mouse(palette, QEvent::MouseMove, other, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(textColourOf(control("lblTitleColor")), paletteColour(red));
    mouse(palette, QEvent::MouseMove, other, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(textColourOf(control("lblTitleColor")), paletteColour(other));

    // The square covers part of the palette and picks on a left press alone.
    click(control("lblHideSolidColors"));
    auto& square = control<PictureBox>("picColorsSquare");
    EXPECT_TRUE(square.isVisibleTo(&w));
    EXPECT_EQ(control<QLabel>("lblHideSolidColors").text(), "Hide Solid Colors");
    // With the text box background as target, a right press on the square is ignored, while a left
    // press picks and colours the backgrounds of both sample boxes.
    click(control("txtTextBoxBackGroundColor"));
    mouse(square, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_NE(backColourOf(control("txtTextBoxBackGroundColor")), *square.pixelAt({5, 5}));
    mouse(square, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(backColourOf(control("txtTextBoxBackGroundColor")), *square.pixelAt({5, 5}));
    EXPECT_EQ(backColourOf(control("txtTextBoxForeGroundColor")), *square.pixelAt({5, 5}));

    // The skin list as target: nothing changes, yet the window counts as changed.
    w.SaveChanges();
    w.chooseTarget(markOf(ColourTarget::SkinSchemes));
    const QColor list = backColourOf(control("lstListBoxBackGroundColor"));
    mouse(palette, QEvent::MouseButtonPress, red, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(backColourOf(control("lstListBoxBackGroundColor")), list);
    EXPECT_TRUE(w.SettingsChanged());
}

// With Auto Apply ticked, palette picks are stored when the button is released and More Colors
// answers are stored at once.
TEST_F(ColorsWindowTest, AutoApplyStoresOnReleaseAndMoreColorsAtOnce) {
    ColorsWindow& w = open();
    auto& palette = control<PictureBox>("picColorPalette");
    // Ticking stores at once, raising the colour request; the flag is reset so that later stores
    // can be seen.
    click(control("lblAutoApply"));
    EXPECT_TRUE(ticked("imgAutoApply"));
    EXPECT_TRUE(bench.state.ColorsChanged) << "ticking Auto Apply stores at once";
    bench.state.ColorsChanged = false;

    // During a left drag the pick counts as unsaved and nothing is stored; the release stores it,
    // clears the changed flag and raises the request.
    mouse(palette, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    mouse(palette, QEvent::MouseMove, {150, 160}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(w.SettingsChanged());
    EXPECT_FALSE(bench.state.ColorsChanged);
    mouse(palette, QEvent::MouseButtonRelease, {150, 160}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(w.SettingsChanged());
    EXPECT_TRUE(bench.state.ColorsChanged);
    // The label is the default target, so the colour under the release point lands in
    // LabelForeColor.
    const auto file = bench.skins.skinSettingsFile();
    EXPECT_EQ(ReadINI("Colors", "LabelForeColor", file),
              std::to_string(colourValueOf({paletteColour({150, 160}).red(), paletteColour({150, 160}).green(),
                                            paletteColour({150, 160}).blue()})));

    // More Colors starts from the target's colour and stores its answer at once.
    click(control("txtTextBoxForeGroundColor"));
    const QColor start = textColourOf(control("txtTextBoxForeGroundColor"));
    dialog.answer = QColor(10, 20, 30);
    click(control("lblWindowsColors"));
    EXPECT_EQ(dialog.startedFrom, start);
    EXPECT_EQ(textColourOf(control("txtTextBoxForeGroundColor")), QColor(10, 20, 30));
    EXPECT_NE(textColourOf(control("lstListBoxBackGroundColor")), QColor(10, 20, 30)) << "not the sample list";
    EXPECT_FALSE(w.SettingsChanged());
    EXPECT_EQ(ReadINI("Colors", "TextBoxForeColor", file), std::to_string(colourValueOf({10, 20, 30})));

    // Unticked: a cancelled dialog changes nothing, an answer marks the window changed.
    click(control("imgAutoApply"));
    EXPECT_FALSE(ticked("imgAutoApply"));
    dialog.answer.reset();
    click(control("imgWindowsColors"));
    EXPECT_FALSE(w.SettingsChanged());
    dialog.answer = QColor(1, 2, 3);
    click(control("imgWindowsColors"));
    EXPECT_TRUE(w.SettingsChanged());
}

// OK and Apply are enabled only while something is unsaved; their state follows through the event
// loop, so the test waits for each state.
TEST_F(ColorsWindowTest, ApplyAndOkFollowUnsavedChanges) {
    ColorsWindow& w = open();
    auto& ok = control("lblSave");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ok.isEnabled(); }, 2000));
    EXPECT_FALSE(control("imgApply").isEnabled());
    // Clicking the disabled OK leaves the window alive.
    click(ok);
    EXPECT_TRUE(window) << "a disabled OK does nothing";

    // A background chosen by the user is a change, stored by Apply.
    click(control("imgBackSelected_3"));
    EXPECT_EQ(control<QLabel>("lblbackground").text(), "Background web");
    EXPECT_TRUE(w.SettingsChanged());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.isEnabled() && control("lblApply").isEnabled(); }, 2000));
    click(control("imgApply"));
    EXPECT_FALSE(w.SettingsChanged());
    EXPECT_EQ(f.settings.getvisiobackground(), "Background web");
    EXPECT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ok.isEnabled(); }, 2000));

    // So is a start-up window alone: stored as it is chosen, again by OK, and
    // shown by the window the next time it opens.
    auto& startUp = control<QComboBox>("cboStartUpForm");
    startUp.setCurrentIndex(1);
    emit startUp.textActivated(startUp.currentText());
    // The start-up window is stored at once yet counts as a change, which enables OK.
    EXPECT_TRUE(w.SettingsChanged());
    EXPECT_EQ(f.settings.getstartupform(), "Listview");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.isEnabled(); }, 2000));
    // OK saves and closes; the close finds nothing unsaved, so no box appears.
    click(ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, 2000)) << "OK closes the window";
    EXPECT_TRUE(f.ui.boxes().empty()) << "the close found nothing unsaved";
    EXPECT_EQ(f.settings.getstartupform(), "Listview");
    // Reopening shows the stored start-up window and starts unchanged.
    open();
    EXPECT_EQ(control<QComboBox>("cboStartUpForm").currentText(), "Listview");
    EXPECT_FALSE(window->SettingsChanged());
}

// A background choice alone counts as unsaved, so closing asks; No closes without storing it.
TEST_F(ColorsWindowTest, AChoiceAloneMakesTheCloseAsk) {
    open();
    click(control("imgBackSelected_5"));
    f.ui.planAnswer(Answer::No);
    EXPECT_TRUE(window->unload());
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.ui.boxes()[0].text, "Save changes before exiting?");
    EXPECT_NE(f.settings.getvisiobackground(), "Background leaf") << "No stores nothing";
}

// A read-only skin file makes Apply fail: an error box says the file cannot be written, the window
// stays changed, no redraw is requested, and both buttons stay enabled even after a wait.
TEST_F(ColorsWindowTest, AReadOnlySkinFileIsReportedAndApplyStaysOn) {
    bench.state.UseSkins = true;
    bench.state.SkinScheme = "Copper";
    ColorsWindow& w = open();
    const fs::path file = bench.skins.skinSettingsFile();
    ASSERT_TRUE(fs::exists(file));
    const std::string before = ReadINI("Colors", "LabelForeColor", file);
    // Made read-only after the window has loaded, so loading is unaffected.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    mouse(control("picColorPalette"), QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control("lblApply").isEnabled(); }, 2000));
    click(control("lblApply"));
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.ui.boxes()[0].title, "Error...");
    EXPECT_NE(f.ui.boxes()[0].text.find("cannot be written"), std::string::npos) << f.ui.boxes()[0].text;
    EXPECT_TRUE(w.SettingsChanged());
    EXPECT_FALSE(bench.state.ColorsChanged);
    // Waits so that any delayed update of the buttons has had time to run.
    QTest::qWait(700);
    EXPECT_TRUE(control("lblApply").isEnabled());
    EXPECT_TRUE(control("lblSave").isEnabled());
    EXPECT_EQ(ReadINI("Colors", "LabelForeColor", file), before);
}

// A close without changes asks nothing and writes Left, Top and AutoApply; a close with a pick
// asks, Cancel writes nothing and Yes saves.
TEST_F(ColorsWindowTest, ClosingAsksAboutUnsavedChangesAndWritesItsKeys) {
    ColorsWindow& w = open();
    w.moveTwips(1500, 900);
    ASSERT_TRUE(w.unload());
    EXPECT_TRUE(f.ui.boxes().empty());
    EXPECT_EQ(ini("Left"), "1500");
    EXPECT_EQ(ini("Top"), "900");
    EXPECT_EQ(ini("AutoApply"), "False");
    // Delivers the first window's deferred deletion so that only one window exists for the next
    // open.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The local INI file is removed so that any write by the cancelled close would show as the
    // file existing again.
    fs::remove(f.program.folder().localIni());
    ColorsWindow& again = open();
    mouse(control("picColorPalette"), QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    f.ui.planAnswer(Answer::Cancel);
    EXPECT_FALSE(again.unload());
    EXPECT_FALSE(fs::exists(f.program.folder().localIni())) << "a cancelled close writes nothing";
    // Yes saves and closes, raising the colour request.
    f.ui.planAnswer(Answer::Yes);
    EXPECT_TRUE(again.unload());
    EXPECT_EQ(f.ui.boxes().back().text, "Save changes before exiting?");
    EXPECT_TRUE(bench.state.ColorsChanged);
}

// Settings outside the colours are stored on the click, and the chooser is opened by three routes.
TEST_F(ColorsWindowTest, TheOtherSettingsAreStoredAtOnce) {
    ColorsWindow& w = open();
    click(control("imgVisioSet"));
    EXPECT_EQ(f.settings.getdiagramcolor(), "True");
    EXPECT_TRUE(ticked("imgVisioSet"));
    click(control("imgVisioSet"));
    EXPECT_EQ(f.settings.getdiagramcolor(), "False");

    // The Changerpt label, the ChangeVisio label and changerptfile each open the chooser; clicking
    // imgChangerpt does not.
    click(control("Changerpt"));
    click(control("imgChangerpt"));  // its picture does not answer
    click(control("ChangeVisio"));
    w.changerptfile();
    EXPECT_EQ(chooserModes, (std::vector<bool>{true, false, true}));
    w.setReportLocation("/r.txt");
    EXPECT_EQ(control<QLabel>("ReportLocation").text(), "/r.txt");

    // The two lists choose their targets when they get the focus.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(&control("lstListBoxBackGroundColor"), &focus);
    EXPECT_EQ(w.ColorTarget(), ColourTarget::ListboxBackgroundColor);
    EXPECT_TRUE(markOn("imgSelected_4"));
    auto& skins = control<QComboBox>("cboSkinSchemes");
    QApplication::sendEvent(&skins, &focus);
    EXPECT_EQ(w.ColorTarget(), ColourTarget::SkinSchemes);

    // A key press in the skin list selects nothing; only an activated entry switches skins.
    QTest::keyClick(&skins, Qt::Key_C);
    EXPECT_FALSE(bench.state.SkinChanged) << "typing selects nothing";
    skins.setFocus();
    // With nothing unsaved, activating another skin switches at once: both flags set, skins on,
    // the scheme stored in the local INI file and the window still unchanged.
    emit skins.textActivated(skins.itemText(1));
    EXPECT_TRUE(bench.state.SkinChanged);
    EXPECT_TRUE(bench.state.UseSkins);
    EXPECT_EQ(bench.state.SkinScheme, skins.itemText(1).toStdString());
    EXPECT_EQ(ReadINI("Skins", "SkinScheme", f.program.folder().localIni()), bench.state.SkinScheme);
    EXPECT_FALSE(w.SettingsChanged());
}

// Adds a re-skin tick and a host built on the bench's widgets; the host's first callback opens the
// window when needed, raises its frame and returns it, and the second returns the current window
// or null.
class ColorsWindowReskinTest : public ColorsWindowTest {
protected:
    ReskinTick tick;
    WidgetReskinHost host{*bench.mainWindow, bench.windows,
                          [this]() -> ColorsWindow* {
                              if (!window) open();
                              window->frame()->raise();
                              return window.data();
                          },
                          [this] { return window.data(); }};

    // Emits textActivated as the user's choice of that entry would.
    void chooseSkin(const QString& name) {
        auto& skins = control<QComboBox>("cboSkinSchemes");
        emit skins.textActivated(name);
    }
    void runTick() { tick.run(bench.skins, host); }
};

// A skin change with the square shown, Auto Apply ticked and the window moved: the tick closes the
// window and loads a new one that keeps those checks and takes the new skin's picture, without
// changing the maximised main window's state.
TEST_F(ColorsWindowReskinTest, ASkinChangeRepaintsInPlaceAndReopensTheWindowWithItsChecks) {
    bench.mainWindow->showMaximized();
    const QPointer<ColorsWindow> first = &open();
    click(control("imgShowHideSolidColors"));
    click(control("lblAutoApply"));
    first->moveTwips(3000, 2000);
    // Counts state changes of the main window from here on.
    qm::test::WindowStateChanges states(*bench.mainWindow);

    chooseSkin(control<QComboBox>("cboSkinSchemes").itemText(0));
    runTick();
    ASSERT_TRUE(window);
    // The old window has been deleted, so first is null.
    EXPECT_FALSE(first) << "closed, and loaded anew";
    EXPECT_EQ(window->Left(), 500);
    EXPECT_TRUE(ticked("imgShowHideSolidColors"));
    EXPECT_TRUE(ticked("imgAutoApply"));
    EXPECT_TRUE(control("picColorsSquare").isVisibleTo(window));
    EXPECT_FALSE(bench.state.SkinChanged);
    EXPECT_EQ(window->backgroundPicture().size(), QSize(850, 510)) << "the new skin's picture";
    EXPECT_EQ(states.count, 0) << "the main window is never minimised and restored";
    EXPECT_TRUE(bench.mainWindow->isMaximized());
}

// With unsaved picks in Copper, choosing Blue Steel asks first.
TEST_F(ColorsWindowReskinTest, ASkinChangeWithUnsavedPicksAsksFirstAndYesWritesTheOldSkin) {
    bench.state.UseSkins = true;
    bench.state.SkinScheme = "Copper";
    bench.skins.LoadColors();
    open();
    const fs::path copperFile = bench.skins.skinSettingsFile();
    const fs::path blueFile = bench.temp / "Skins" / "Blue Steel" / "Blue Steel.Ini";
    const std::string blueBefore = ReadINI("Colors", "LabelForeColor", blueFile);
    mouse(control("picColorPalette"), QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    const std::string picked = std::to_string(colourValueOf(
        {paletteColour({20, 20}).red(), paletteColour({20, 20}).green(), paletteColour({20, 20}).blue()}));

    // Cancel: the old skin stays chosen, with the picks.
    f.ui.planAnswer(Answer::Cancel);
    // Cancel sets the skin list back to Copper and keeps the skin and the picks.
    chooseSkin("Blue Steel");
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.ui.boxes()[0].text, "Save changes before exiting?");
    EXPECT_FALSE(bench.state.SkinChanged);
    EXPECT_EQ(bench.state.SkinScheme, "Copper");
    EXPECT_EQ(control<QComboBox>("cboSkinSchemes").currentText(), "Copper");
    EXPECT_TRUE(window->SettingsChanged());

    // Yes: the picks go to the old skin's file, then the skin changes and
    // the reopening asks nothing more.
    f.ui.planAnswer(Answer::Yes);
    // Yes saves the picks into Copper's file, not Blue Steel's, and then switches.
    chooseSkin("Blue Steel");
    EXPECT_EQ(ReadINI("Colors", "LabelForeColor", copperFile), picked);
    EXPECT_EQ(ReadINI("Colors", "LabelForeColor", blueFile), blueBefore);
    EXPECT_EQ(bench.state.SkinScheme, "Blue Steel");
    // The reopened window asks nothing, so the box count stays at two, and it shows Blue Steel's
    // own label colour.
    runTick();
    EXPECT_EQ(f.ui.boxes().size(), 2u);
    EXPECT_EQ(ReadINI("Colors", "LabelForeColor", blueFile), blueBefore) << "the new skin keeps its own colours";
    EXPECT_EQ(textColourOf(control("lblLabelColor")), toQColor(rgbOfColourValue(bench.state.LabelForeColor)));
}

// The timers fire inside waitUntilSettingsClosed: a reopening by the tick must not end the wait,
// and the user's close of the reopened window must.
TEST_F(ColorsWindowReskinTest, TheModalWaitOutlivesAReopeningAndEndsWhenTheUserCloses) {
    open();
    QPointer<ColorsWindow> reopened;
    // During the wait: a skin change reopens the window, later the user closes it.
    QTimer reskin, userCloses;
    reskin.setSingleShot(true);
    userCloses.setSingleShot(true);
    // Fires as soon as the wait's event loop runs: switches skin, runs the tick that replaces the
    // window, remembers the new one and schedules its close 50 ms later.
    QObject::connect(&reskin, &QTimer::timeout, [&] {
        chooseSkin(control<QComboBox>("cboSkinSchemes").itemText(1));
        runTick();
        reopened = window;
        userCloses.start(50);
    });
    QObject::connect(&userCloses, &QTimer::timeout, [&] {
        if (reopened) reopened->unload();
    });
    reskin.start(0);
    // Given a way to find the current window rather than the window itself, the wait follows the
    // reopened one.
    waitUntilSettingsClosed([this] { return window.data(); });
    EXPECT_FALSE(reskin.isActive());
    // Both timers have fired, so the wait outlasted the reopening.
    EXPECT_FALSE(userCloses.isActive()) << "the reopening did not end the wait";
    EXPECT_FALSE(reopened);
    EXPECT_FALSE(window);
}

}  // namespace
