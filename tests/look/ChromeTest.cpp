// The frame of the skinned windows and their picture and caption buttons,
// driven with mouse events offscreen.

#include "DemoWindows.h"
#include "TestFolder.h"
#include "core/IniFile.h"
#include "look/chrome/CaptionButton.h"
#include "look/controls/CaptionFit.h"
#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/skin/Twips.h"
#include "look/skin/WindowSize.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace qm::look;
using namespace qm::look::test;

namespace {

// Sends one mouse event to the widget, as the window system would deliver
// it to the control under the cursor (unaccepted events go on to the parent).
void mouse(QWidget& target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The global position is mapped through the target itself, so handlers that read screen
    // coordinates see a point consistent with the local one.
    QMouseEvent event(type, QPointF(pos), QPointF(target.mapToGlobal(pos)), button, held, modifiers);
    QApplication::sendEvent(&target, &event);
}

void press(QWidget& target, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           QPoint pos = {5, 5}) {
    // The pressed button is also the only held button, so the event describes that button alone
    // going down.
    mouse(target, QEvent::MouseButtonPress, pos, button, button, modifiers);
}
void release(QWidget& target, Qt::MouseButton button = Qt::LeftButton, QPoint pos = {5, 5}) {
    // After a release no buttons are held.
    mouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}
void click(QWidget& target) {
    // Both halves use the left button at the default point (5, 5).
    press(target);
    release(target);
}

// Runs the queued clicks and the windows' deferred deletion.
void settle() {
    QApplication::processEvents();
    // processEvents does not run deleteLater requests posted outside a running event loop, so they
    // are sent explicitly; after this a QPointer to a closed frame reads null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename T = QWidget>
T& control(QWidget& window, const char* name, int index = -1) {
    // findChildren searches the whole subtree by object name; a negative index takes the first
    // match, otherwise the "Index" property must match, which tells apart the members of a control
    // array.
    for (T* child : window.findChildren<T*>(name))
        if (index < 0 || child->property("Index").toInt() == index) return *child;
    // A missing control throws with its name, so the test fails naming what it could not find.
    throw std::out_of_range(name);
}

bool shows(const ImageControl& image, const PictureCache& pictures, CacheElement element) {
    // Comparing cacheKey checks that the control holds the cache's own pixmap or a shared copy of
    // it, not merely one with equal pixels.
    return image.picture().cacheKey() == pictures.picture(element).cacheKey();
}

class ChromeTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test gets a fresh bench.
    LookBench bench;
    // Declared after bench so that it binds to an already constructed cache.
    const PictureCache& pictures = bench.pictures;
};

// A window whose own closing refuses to close.
class StubbornWindow : public SkinnedWindow {
public:
    using SkinnedWindow::SkinnedWindow;

protected:
    // Ignoring the event keeps the window open, so the close picture can be seen respecting the
    // refusal.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// A window that never names its size.
class UnnamedSizeWindow : public SkinnedWindow {
public:
    using SkinnedWindow::SkinnedWindow;
    // With nothing loaded the window has no size name, so the skin step of its load fails once
    // UseSkins is on.
    void LoadINISettings() override {}
};

}  // namespace

TEST_F(ChromeTest, LoadGivesSizeAndPlaceFromTheSizeName) {
    SkinnedWindow* large = makeLargeDemo(bench);
    SkinnedWindow* small = makeSmallDemo(bench);
    // Tag2 is empty until the load sets it from the size name.
    EXPECT_EQ(large->Tag2(), "");
    ASSERT_TRUE(large->load(*bench.area));
    ASSERT_TRUE(small->load(*bench.area));

    EXPECT_EQ(large->Tag2(), "850x510");
    EXPECT_EQ(large->property("Tag2").toString(), "850x510");
    // Place and size are kept in twips at 15 per pixel: 850 x 510 pixels is 12750 x 7650, and 500
    // twips comes to 33 pixels, the frame's position below.
    EXPECT_EQ((std::array{large->Left(), large->Top(), large->Width(), large->Height()}),
              (std::array{500, 500, 12750, 7650}));
    EXPECT_EQ(large->frame()->geometry(), QRect(33, 33, 850, 510));
    // The window fills its frame from (0, 0).
    EXPECT_EQ(large->geometry(), QRect(0, 0, 850, 510)) << "a frameless child has no border";
    EXPECT_TRUE(large->frame()->windowFlags().testFlag(Qt::FramelessWindowHint));

    EXPECT_EQ(small->Tag2(), "500x300");
    EXPECT_EQ(small->Height(), 4505);
    EXPECT_EQ(small->frame()->geometry(), QRect(33, 33, 500, 300));

    // The open windows in load order, the main window first.
    std::vector<std::string> names;
    // The main window is listed as well as the two demos.
    for (SkinTarget* window : bench.windows.windows()) names.push_back(window->name());
    EXPECT_EQ(names, (std::vector<std::string>{"mdiMainMenu", "frm_Treeview", "frmAbout"}));
}

TEST_F(ChromeTest, AFailedStepIsSkippedOrEndsTheLoad) {
    bench.state.UseSkins = true;  // skinning a window without a size name fails
    auto* skipping = new UnnamedSizeWindow(bench.look, "frm_Listview", kSize500x300, "List");
    // A skipped step still lets the load place the window at 500, 500 twips and show it.
    EXPECT_TRUE(skipping->load(*bench.area, SkinnedWindow::LoadGuard::SkipFailedStep));
    EXPECT_EQ((std::array{skipping->Left(), skipping->Top()}), (std::array{500, 500}));
    EXPECT_TRUE(skipping->frame()->isVisible());

    auto* ending = new UnnamedSizeWindow(bench.look, "frm_Treeviewmax", kSize500x300, "Tree");
    // Ending at the failure leaves Left at 0 and the frame hidden, and load reports false.
    EXPECT_FALSE(ending->load(*bench.area, SkinnedWindow::LoadGuard::EndAtFailure));
    EXPECT_EQ(ending->Left(), 0);
    EXPECT_FALSE(ending->frame()->isVisible());

    // Each skipped step is in the error log once per window, however often
    // the window loads; a load that ends at the failure logs nothing.
    EXPECT_TRUE(skipping->load(*bench.area, SkinnedWindow::LoadGuard::SkipFailedStep));
    auto* another = new UnnamedSizeWindow(bench.look, "frm_Settings", kSize500x300, "Settings");
    EXPECT_TRUE(another->load(*bench.area, SkinnedWindow::LoadGuard::SkipFailedStep));
    std::vector<std::string> logged;
    std::istringstream errorLog(qm::test::readFile(bench.log.errorLogPath()));
    for (std::string line; std::getline(errorLog, line);) {
        // Each line's text after ": " is cut just before its second " ---- ", so "...:
        // frm_Listview ---- LoadSkins ---- more" yields "frm_Listview ---- LoadSkins".
        const auto window = line.find(": ") + 2;
        logged.push_back(line.substr(window, line.find(" ---- ", line.find(" ---- ", window) + 6) - window));
    }
    // Exactly four entries must appear, so a repeat from the second load, or any entry for the
    // window whose load ended, fails the check.
    EXPECT_THAT(logged, ::testing::UnorderedElementsAre("frm_Listview ---- LoadSkins", "frm_Listview ---- Resize",
                                                    "frm_Settings ---- LoadSkins", "frm_Settings ---- Resize"));
}

TEST_F(ChromeTest, OnlyTheLeftButtonAloneOnTheBodyDrags) {
    SkinnedWindow* window = makeLargeDemo(bench);
    ASSERT_TRUE(window->load(*bench.area));
    QWidget& body = *window;
    const QPoint bare(780, 300);
    // Nothing lies under this point, so the events go to the window itself rather than a child.
    ASSERT_EQ(body.childAt(bare), nullptr);

    struct Case {
        const char* what;
        Qt::MouseButton pressed;
        Qt::MouseButtons held;
    } still[] = {
        {"right", Qt::RightButton, Qt::RightButton},
        {"middle", Qt::MiddleButton, Qt::MiddleButton},
        {"left and right", Qt::LeftButton, Qt::LeftButton | Qt::RightButton},
    };
    // Each case presses, moves 40, 20 and releases; the frame must stay at its loaded place of 33,
    // 33.
    for (const Case& c : still) {
        mouse(body, QEvent::MouseButtonPress, bare, c.pressed, c.pressed);
        mouse(body, QEvent::MouseMove, bare + QPoint(40, 20), Qt::NoButton, c.held);
        mouse(body, QEvent::MouseButtonRelease, bare + QPoint(40, 20), c.pressed, Qt::NoButton);
        EXPECT_EQ(window->frame()->pos(), QPoint(33, 33)) << c.what;
    }

    // A press on a label, on a control's picture or on a disabled control, then moves over the body.
    QWidget* controls[] = {&window->lblCaption(), &control(body, "Label1"), &control(body, "imgSearch"),
                           &control(body, "BrisleButton4")};
    // The points are body coordinates mapped into each child, so each press lands on the child's
    // centre.
    for (QWidget* pressedOn : controls) {
        const QPoint at = pressedOn->geometry().center();
        mouse(*pressedOn, QEvent::MouseButtonPress, pressedOn->mapFrom(&body, at), Qt::LeftButton, Qt::LeftButton);
        mouse(*pressedOn, QEvent::MouseMove, pressedOn->mapFrom(&body, at) + QPoint(40, 20), Qt::NoButton,
              Qt::LeftButton);
        mouse(*pressedOn, QEvent::MouseButtonRelease, pressedOn->mapFrom(&body, at), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(window->frame()->pos(), QPoint(33, 33)) << pressedOn->objectName().toStdString();
    }

    // The left button alone, with a modifier or not, carries the window from the first move.
    // Positions are fixed on the screen while the window moves under them.
    const QPoint start = body.mapToGlobal(bare);
    // The window moves during the drag, so each screen offset is mapped back to body coordinates
    // afresh.
    auto at = [&](QPoint offset) { return body.mapFromGlobal(start + offset); };
    mouse(body, QEvent::MouseButtonPress, at({0, 0}), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(body, QEvent::MouseMove, at({40, 20}), Qt::NoButton, Qt::LeftButton);
    // The first move already shifts the frame by the full 40, 20: 33 + 40 = 73 and 33 + 20 = 53.
    EXPECT_EQ(window->frame()->pos(), QPoint(73, 53));
    mouse(body, QEvent::MouseMove, at({50, 50}), Qt::NoButton, Qt::LeftButton);
    mouse(body, QEvent::MouseButtonRelease, at({50, 50}), Qt::LeftButton, Qt::NoButton);
    // An offset of 50, 50 from the start puts the frame at 83, 83.
    EXPECT_EQ(window->frame()->pos(), QPoint(83, 83));
    // A move with no button held after the release must not drag.
    mouse(body, QEvent::MouseMove, at({90, 90}), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window->frame()->pos(), QPoint(83, 83)) << "released";
    // The new place is saved in twips: 83 pixels x 15 = 1245.
    EXPECT_EQ((std::array{window->Left(), window->Top()}), (std::array{83 * 15, 83 * 15}));

    // A control named as a drag handle moves the window like the body.
    window->dragFrom(window->lblCaption());
    QLabel& title = window->lblCaption();
    // The title's start is taken in screen coordinates so the 10-pixel move can be mapped back
    // after the window shifts.
    const QPoint titleStart = title.mapToGlobal(QPoint(5, 5));
    mouse(title, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    mouse(title, QEvent::MouseMove, title.mapFromGlobal(titleStart + QPoint(10, 0)), Qt::NoButton, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    // The 10-pixel move along x takes the frame from 83 to 93.
    EXPECT_EQ(window->frame()->pos(), QPoint(93, 83));
}

TEST_F(ChromeTest, PictureButtonsShowTheirLooksOnPressAndRelease) {
    SkinnedWindow* window = makeLargeDemo(bench);
    ASSERT_TRUE(window->load(*bench.area));
    auto& label = control<QLabel>(*window, "BrisleButton1");
    auto& picture = control<ImageControl>(*window, "imgSearch");
    // The released colour comes from a packed colour value and the pressed one from a palette
    // index, matching the two settings.
    const QColor released = toQColor(rgbOfColourValue(bench.state.ButtonForeColor));
    const QColor pressedColour = toQColor(paletteColour(bench.state.ButtonDownForeColor));
    ASSERT_TRUE(shows(picture, pictures, CacheElement::ButtonUp));
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(picture.focusPolicy(), Qt::NoFocus);

    int clicks = 0;
    // The PictureButton is found as a child of its caption label.
    QObject::connect(label.findChild<PictureButton*>(), &PictureButton::clicked, [&] { ++clicks; });

    // Right and middle presses leave the up picture, as the look rules give no look for them.
    press(label, Qt::RightButton);
    EXPECT_TRUE(shows(picture, pictures, CacheElement::ButtonUp)) << "right press";
    release(label, Qt::RightButton);
    press(label, Qt::MiddleButton);
    EXPECT_TRUE(shows(picture, pictures, CacheElement::ButtonUp)) << "middle press";
    release(label, Qt::MiddleButton);

    // A modifier does not stop the left button from pressing.
    press(label, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(shows(picture, pictures, CacheElement::ButtonDown));
    EXPECT_EQ(textColourOf(label), pressedColour);
    release(label);
    EXPECT_TRUE(shows(picture, pictures, CacheElement::ButtonUp));
    EXPECT_EQ(textColourOf(label), released);
    // Only the full left press and release counted as a click.
    EXPECT_EQ(clicks, 1);

    // Released outside the caption: no click.
    press(label);
    // x = -20 lies left of the label, so this release is outside the caption.
    release(label, Qt::LeftButton, {-20, 5});
    EXPECT_EQ(clicks, 1);

    // The picture's margin belongs to the picture, which does not answer.
    press(picture);
    EXPECT_TRUE(shows(picture, pictures, CacheElement::ButtonUp));
    release(picture);
    EXPECT_EQ(clicks, 1);

    // A skin or colour change shows at the next press; an index outside the
    // palette keeps the released colour.
    QPixmap newPressed(95, 23);
    newPressed.fill(Qt::darkGreen);
    bench.pictures.setPicture(CacheElement::ButtonDown, newPressed);
    // 16 lies just past the palette's last index.
    bench.state.ButtonDownForeColor = 16;
    press(label);
    // The press takes the new pixmap from the cache rather than one kept from the load.
    EXPECT_EQ(picture.picture().cacheKey(), newPressed.cacheKey());
    EXPECT_EQ(textColourOf(label), released);
    release(label);
}

TEST_F(ChromeTest, DisabledAndArrayButtons) {
    SkinnedWindow* window = makeLargeDemo(bench);
    ASSERT_TRUE(window->load(*bench.area));
    auto& disabled = control<QLabel>(*window, "BrisleButton4");
    ASSERT_FALSE(disabled.isEnabled());
    int clicks = 0;
    QObject::connect(disabled.findChild<PictureButton*>(), &PictureButton::clicked, [&] { ++clicks; });
    // A click on a disabled button changes neither its look nor the click count.
    click(disabled);
    EXPECT_TRUE(shows(control<ImageControl>(*window, "Image2"), pictures, CacheElement::ButtonUp));
    EXPECT_EQ(clicks, 0);

    // Only the member with index 3 of the cmdMove array is pressed.
    press(control(*window, "cmdMove", 3));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shows(control<ImageControl>(*window, "ImPaging", i), pictures, CacheElement::ButtonDown), i == 3) << i;
    release(control(*window, "cmdMove", 3));
    EXPECT_TRUE(shows(control<ImageControl>(*window, "ImPaging", 3), pictures, CacheElement::ButtonUp));
}

TEST_F(ChromeTest, LabelAndPictureButtonsAnswerOnTheMargin) {
    auto* window = new SkinnedWindow(bench.look, "frmColors", kSize850x510, "Color Settings");
    PictureButton& apply = window->addPictureButton("lblApply", "imgApply", "Apply", {3000, 3000, 1425, 345},
                                                    PictureButton::MouseMode::LabelAndPicture);
    PictureButton& set = window->addPictureButton("Changerpt", "imgChangerpt", "SET", {3000, 3600, 1425, 345},
                                                  PictureButton::MouseMode::None);
    ASSERT_TRUE(window->load(*bench.area));
    int applied = 0, setClicks = 0;
    QObject::connect(&apply, &PictureButton::clicked, [&] { ++applied; });
    QObject::connect(&set, &PictureButton::clicked, [&] { ++setClicks; });

    press(apply.picture());
    EXPECT_TRUE(shows(apply.picture(), pictures, CacheElement::ButtonDown));
    release(apply.picture());
    EXPECT_EQ(applied, 1);

    press(set.caption());
    EXPECT_TRUE(shows(set.picture(), pictures, CacheElement::ButtonUp)) << "a pair without looks";
    release(set.caption());
    EXPECT_EQ(setClicks, 1);
}

TEST_F(ChromeTest, CloseClosesUnlessTheWindowRefuses) {
    SkinnedWindow* window = makeSmallDemo(bench);
    ASSERT_TRUE(window->load(*bench.area));
    // The QPointer turns null once the frame is deleted, which is how the close is seen.
    QPointer<QMdiSubWindow> frame = window->frame();
    ImageControl& close = window->imgClose();
    // The close picture is sized from its pixmap, here 18 x 13 pixels.
    EXPECT_EQ(close.size(), QSize(18, 13)) << "shown at the picture's own size";

    press(close, Qt::RightButton);
    EXPECT_TRUE(shows(close, pictures, CacheElement::CloseUp));
    release(close, Qt::RightButton);
    press(close);
    EXPECT_TRUE(shows(close, pictures, CacheElement::CloseDown));
    release(close);
    EXPECT_TRUE(shows(close, pictures, CacheElement::CloseUp));
    // The close takes effect only once the queued events and deferred deletion have run.
    settle();
    EXPECT_TRUE(frame.isNull()) << "the click closes the window";
    // Only the main window remains open.
    EXPECT_EQ(bench.windows.windows().size(), 1u);

    auto* stubborn = new StubbornWindow(bench.look, "frm_Scheduler", kSize850x510, "Scheduler");
    ASSERT_TRUE(stubborn->load(*bench.area));
    click(stubborn->imgClose());
    settle();
    ASSERT_FALSE(stubborn->frame() == nullptr);
    EXPECT_TRUE(stubborn->frame()->isVisible());
    // The main window and the refusing window are both still open.
    EXPECT_EQ(bench.windows.windows().size(), 2u);

    // The chooser's close picture keeps its look and still closes.
    auto* chooser = new SkinnedWindow(bench.look, "setDirectory", kSize500x300, "Choose",
                                      SkinnedWindow::Chrome::CloseOnlyKeepsLook);
    ASSERT_TRUE(chooser->load(*bench.area));
    // This chrome has no minimise picture at all.
    EXPECT_EQ(chooser->imgMinimize(), nullptr);
    QPointer<QMdiSubWindow> chooserFrame = chooser->frame();
    press(chooser->imgClose());
    // The press leaves the up picture in place here, unlike the ordinary close.
    EXPECT_TRUE(shows(chooser->imgClose(), pictures, CacheElement::CloseUp));
    release(chooser->imgClose());
    settle();
    EXPECT_TRUE(chooserFrame.isNull());
}

TEST_F(ChromeTest, MinimiseAndRestoreKeepTheGeometry) {
    SkinnedWindow* window = makeLargeDemo(bench);
    ASSERT_TRUE(window->load(*bench.area));
    window->moveTwips(1500, 900);
    const QRect before = window->frame()->geometry();
    // 1500 and 900 twips divided by 15 give 100, 60 pixels.
    ASSERT_EQ(before, QRect(100, 60, 850, 510));

    ImageControl& minimize = *window->imgMinimize();
    press(minimize);
    EXPECT_TRUE(shows(minimize, pictures, CacheElement::MinimizeDown));
    release(minimize);
    settle();
    EXPECT_TRUE(window->isMinimizedInArea());
    EXPECT_TRUE(window->frame()->isVisible());
    // The frame takes a title bar while minimised and drops it again on restore.
    EXPECT_FALSE(window->frame()->windowFlags().testFlag(Qt::FramelessWindowHint)) << "titled while minimised";
    EXPECT_TRUE(shows(minimize, pictures, CacheElement::MinimizeUp));

    window->frame()->showNormal();
    settle();
    EXPECT_FALSE(window->isMinimizedInArea());
    EXPECT_TRUE(window->frame()->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Restoring brings back the exact frame geometry from before the minimise.
    EXPECT_EQ(window->frame()->geometry(), before);
    EXPECT_EQ((std::array{window->Left(), window->Top(), window->Width(), window->Height()}),
              (std::array{1500, 900, 12750, 7650}));
    EXPECT_TRUE(window->frame()->isVisible());
}

TEST_F(ChromeTest, CenterFormPutsTheWindowInTheMiddle) {
    SkinnedWindow* window = makeSmallDemo(bench);
    ASSERT_TRUE(window->load(*bench.area));
    CenterForm(*bench.area, *window);
    const QSize area = bench.area->viewport()->size();
    // The frame's centre is compared with the centre of the area's viewport, not of the whole
    // area.
    EXPECT_EQ(window->frame()->geometry().center(), QRect(QPoint(0, 0), area).center());
}

TEST_F(ChromeTest, LoadSkinsAndColoursTheControlsByTagAndKind) {
    // The skin pictures and settings are copied into the bench's temporary folder so the named
    // scheme can be loaded from there.
    std::filesystem::copy(std::filesystem::path(QM_GENERATED_ASSETS) / "Skins", bench.temp / "Skins",
                          std::filesystem::copy_options::recursive);
    bench.state.UseSkins = true;
    bench.state.SkinScheme = "Blue Steel";
    bench.state.LabelForeColor = colourValueOf({1, 2, 3});
    bench.state.TextBoxBackColor = colourValueOf({4, 5, 6});
    bench.state.ListBoxBackColor = colourValueOf({7, 8, 9});
    SkinnedWindow* window = makeLargeDemo(bench);
    auto& search = control<ImageControl>(*window, "imgSearch");
    // Clearing the picture first shows that the load sets it again from the cache.
    search.setPicture(QPixmap());
    ASSERT_TRUE(window->load(*bench.area));

    EXPECT_TRUE(shows(search, pictures, CacheElement::ButtonUp));
    EXPECT_TRUE(shows(window->imgClose(), pictures, CacheElement::CloseUp));
    // Each colour is distinct, so a control coloured from the wrong setting fails its check.
    EXPECT_EQ(textColourOf(control(*window, "Label1")), QColor(1, 2, 3));
    EXPECT_EQ(textColourOf(window->lblCaption()), toQColor(rgbOfColourValue(bench.state.TitleColor)));
    EXPECT_EQ(control(*window, "txtSchema").palette().color(QPalette::Base), QColor(4, 5, 6));
    EXPECT_EQ(control(*window, "lstRecords").palette().color(QPalette::Base), QColor(7, 8, 9));
    EXPECT_TRUE(bench.ui.boxes().empty()) << "every control had the colours it was given";
}

TEST_F(ChromeTest, TheChooserSavesItsPlaceInTwips) {
    auto* chooser = new SkinnedWindow(bench.look, "setDirectory", kSize500x300, "Choose",
                                      SkinnedWindow::Chrome::CloseOnlyKeepsLook);
    ASSERT_TRUE(chooser->load(*bench.area));
    chooser->moveTwips(1200, 800);
    const auto ini = bench.temp / "Local.Ini";
    chooser->SaveINISettings(ini);
    // The saved place is the twips given to moveTwips, written as text.
    EXPECT_EQ(qm::ReadINI("setDirectory", "Left", ini), "1200");
    EXPECT_EQ(qm::ReadINI("setDirectory", "Top", ini), "800");
}

// How far apart two colours are, channel by channel (the pictures are JPEGs).
int colourDistance(const QColor& a, const QColor& b) {
    // The largest difference in any one channel; 16 is the tolerance used for the JPEG pictures
    // below.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(ChromeTest, AWindowWithoutMinimiseShowsNoEmptyRoomForOne) {
    std::filesystem::copy(std::filesystem::path(QM_GENERATED_ASSETS) / "Skins", bench.temp / "Skins",
                          std::filesystem::copy_options::recursive);
    // Both skins go through the same checks, each on a fresh window.
    for (const char* skin : {"Blue Steel", "Copper"}) {
        bench.state.UseSkins = true;
        bench.state.SkinScheme = skin;
        auto* window = new SkinnedWindow(bench.look, "setDirectory", kSize500x300, "Choose",
                                         SkinnedWindow::Chrome::CloseOnly);
        // Deleting on close lets the unload at the end of the loop remove the window before the
        // next skin.
        window->setAttribute(Qt::WA_DeleteOnClose);
        ASSERT_TRUE(window->load(*bench.area));
        const QImage shot = window->grab().toImage();
        const QImage background = window->backgroundPicture().toImage();
        ASSERT_FALSE(background.isNull()) << skin;

        // Where the skin puts a minimise picture on windows of this size.
        const auto ini = bench.skins.skinSettingsFile();
        // The skin's settings file gives the minimise place for this size in twips; 9 and 6 pixels
        // further in is a point inside that picture.
        const QPoint minimise(twipsToPixels(std::stoi(qm::ReadINI("500x300", "MinimizeLeft", ini))) + 9,
                              twipsToPixels(std::stoi(qm::ReadINI("500x300", "MinimizeTop", ini))) + 6);
        const QRect close = window->imgClose().geometry();
        // The band colour is taken 60 pixels to the left in the background, and the recess colour
        // from behind the close picture.
        const QColor band = background.pixelColor(minimise.x() - 60, minimise.y());
        const QColor recess = background.pixelColor(close.center());
        // The grabbed window must show the band where a minimise picture would sit.
        EXPECT_LE(colourDistance(shot.pixelColor(minimise), band), 16) << skin << ": the band covers the room";
        // Band and recess must differ clearly, or the check above could not tell an empty recess
        // from the band.
        EXPECT_GT(colourDistance(band, recess), 40) << skin;
        // The close picture keeps its recess on both sides.
        const int middle = close.center().y();
        // Two pixels to either side of the close picture must still show the recess colour.
        for (const QPoint beside : {QPoint(close.left() - 2, middle), QPoint(close.right() + 2, middle)})
            EXPECT_LE(colourDistance(shot.pixelColor(beside), recess), 16) << skin;
        window->unload();
        // The deferred deletion is flushed so that one skin's window is gone before the next is
        // made.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ChromeTest, APressBringsTheWindowToTheFront) {
    SkinnedWindow* large = makeLargeDemo(bench);
    SkinnedWindow* small = makeSmallDemo(bench);
    ASSERT_TRUE(large->load(*bench.area));
    ASSERT_TRUE(small->load(*bench.area));
    const std::pair<QWidget*, QPoint> presses[] = {
        {large, {780, 300}}, {&control(*large, "Label1"), {3, 3}}, {&control(*large, "BrisleButton1"), {3, 3}}};
    bench.mainWindow->activateWindow();
    // The main window must be active first, as the clicks go through the window system.
    ASSERT_TRUE(QTest::qWaitForWindowActive(bench.mainWindow.get()));
    for (const auto& [pressed, at] : presses) {
        // The other window is made active again before each click, so each click has to bring the
        // large one forward.
        bench.area->setActiveSubWindow(small->frame());
        // Through the window system, as a real click arrives.
        QTest::mouseClick(pressed, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(bench.area->activeSubWindow(), large->frame()) << pressed->objectName().toStdString();
    }
}

TEST_F(ChromeTest, CaptionsAreFittedToTheirControlsAsTheWindowLoads) {
    auto* window = new SkinnedWindow(bench.look, "frm_Demo", kSize850x510, "Demo");
    // The design font of the picture-button captions, which fitting compares against.
    const QFont design = verdanaFont(6.75, true);
    // The design's widths: a fitting caption, one a little too wide, one far too wide for its label.
    auto& fits = window->addPictureButton("lblFits", "imgFits", "PRINT", {300, 900, 1425, 345});
    auto& tight = window->addPictureButton("lblTight", "imgTight", "REFRESH", {300, 1400, 795, 315});
    auto& wide = window->addPictureButton("lblWide", "imgWide", "COLLAPSE", {300, 1900, 720, 315});
    // The width is read before the load so that any widening during the load shows below.
    const int wideLabelWidth = wide.caption().width();
    // A label whose end lies under a box drawn over it.
    auto* covered = new QLabel("Next Scheduled Time", window);
    covered->setObjectName("lblCovered");
    covered->setGeometry(24, 200, 200, 20);
    auto* box = new QLabel("over it", window);
    box->setObjectName("lblOver");
    // The box starts at x = 140, within the label's span of 24 to 224.
    box->setGeometry(140, 198, 120, 24);
    ASSERT_TRUE(window->load(*bench.area));

    EXPECT_EQ(fits.caption().font().pointSizeF(), design.pointSizeF()) << "a caption that fits is left alone";
    for (QLabel* label : {&tight.caption(), &wide.caption(), covered}) {
        SCOPED_TRACE(label->objectName().toStdString());
        // captionRoom gives the text's needed width against the available one, and is empty when
        // there is nothing to measure.
        const auto room = captionRoom(*label);
        ASSERT_TRUE(room);
        EXPECT_TRUE(room->fits()) << room->needed << " > " << room->available;
        // Each caption shrinks below its starting size, which is the design font for button
        // captions and the default label font for the plain one.
        EXPECT_LT(label->font().pointSizeF(), label == covered ? QLabel().font().pointSizeF() : design.pointSizeF());
        // No caption shrinks by more than 1.5 points.
        EXPECT_GE(label->font().pointSizeF(),
                  (label == covered ? QLabel().font().pointSizeF() : design.pointSizeF()) - 1.5);
    }
    // The covered label's room stops at the box: 140 - 24 = 116 pixels at most.
    EXPECT_LE(captionRoom(*covered)->available, 140 - 24);
    EXPECT_GT(wide.caption().width(), wideLabelWidth) << "the caption took its picture's margin";
    // The widened caption stays inside its picture.
    EXPECT_TRUE(wide.picture().geometry().contains(wide.caption().geometry()));

    // A shorter text fitted again gets the designed size back.
    tight.caption().setText("UP");
    // Fitting again restores the design size when the text fits at that size.
    fitCaption(tight.caption());
    EXPECT_EQ(tight.caption().font().pointSizeF(), design.pointSizeF());
}
