// The painted skins on real widgets: every file there and readable at its
// size, the adapter between the skin operations and the widgets, and
// pictures of the demo windows in each skin.

#include "ColourContrast.h"
#include "DemoWindows.h"
#include "core/IniFile.h"
#include "core/TextUtil.h"
#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/skin/SkinFiles.h"
#include "look/skin/Twips.h"
#include "look/settings/VisioBackgrounds.h"
#include "look/chrome/WindowBackground.h"
#include "look/skin/WindowSize.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <fstream>
#include <tuple>
#include <gtest/gtest.h>

using namespace qm::look;
using namespace qm::look::test;
namespace fs = std::filesystem;

namespace {

// The build-defined folder of painted assets that these tests read and copy.
const fs::path kGenerated = QM_GENERATED_ASSETS;

// Skin names are the non-blank lines of Skins.INI, trimmed. A missing file gives no names, so the
// per-skin loops run zero times and only the size checks catch it.
std::vector<std::string> skinNames() {
    std::string list;
    if (!qm::readWholeFile(kGenerated / "Skins" / "Skins.INI", list)) return {};
    std::vector<std::string> names;
    for (const auto& line : qm::splitLines(list))
        if (!qm::trimBlanks(line).empty()) names.push_back(qm::trimBlanks(line));
    return names;
}

// Reads by content rather than by extension and also requires JPEG. Failures are reported through
// gtest, but the size, empty when the read fails, is still returned so the caller's check fails as
// well.
QSize pictureSize(const fs::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << file << ": " << reader.errorString().toStdString();
    EXPECT_EQ(QImageReader::imageFormat(QString::fromStdString(file.string())), "jpeg") << file;
    return image.size();
}

QString screenshot(const QString& name) {
    QDir().mkpath(QM_SCREENSHOT_DIR);
    return QString(QM_SCREENSHOT_DIR) + "/" + name + ".png";
}

// A bench whose Skins folder holds the painted skins.
struct SkinBench : LookBench {
    // Works on a copy in the bench's temp folder, so a test may overwrite a picture without
    // touching the generated assets.
    SkinBench() { fs::copy(kGenerated / "Skins", temp / "Skins", fs::copy_options::recursive); }
    // The order matters: colours are read first, then the pictures are loaded onto the main
    // window, then the colours are applied to its controls.
    void useSkin(const std::string& name) {
        state.UseSkins = true;
        state.SkinScheme = name;
        skins.LoadColors();
        skins.LoadSkins(*mainTarget, true);
        skins.SetColors(*mainTarget);
    }
};

}  // namespace

// There must be exactly two skins. Each skin's pictures must decode at the pixel size their use
// implies: 800 × 600 for the main background, each skinned size converted from twips, and each
// cache element at its own size.
TEST(GeneratedSkinsTest, EverySkinIsCompleteAndEveryPictureReadsAtItsSize) {
    const auto names = skinNames();
    ASSERT_EQ(names.size(), 2u);
    for (const auto& name : names) {
        EXPECT_EQ(missingSkinParts(kGenerated / "Skins", name), std::vector<std::string>{}) << name;
        const fs::path folder = kGenerated / "Skins" / name;
        EXPECT_EQ(pictureSize(folder / kMainBackgroundFile), QSize(800, 600));
        for (const auto sizeName : kSkinnedSizeNames) {
            const auto twips = *sizeOfSizeName(sizeName);
            EXPECT_EQ(pictureSize(folder / backgroundFileOf(sizeName)),
                      QSize(twipsToPixels(twips.width), twipsToPixels(twips.height)));
        }
        // The elements 0 to kCacheSize - 1 cover every cache picture.
        for (int i = 0; i < kCacheSize; ++i) {
            const auto element = static_cast<CacheElement>(i);
            const auto size = cachePictureSize(element);
            EXPECT_EQ(pictureSize(folder / cachePictureFile(element)), QSize(size.width, size.height))
                << name << " " << cachePictureFile(element);
        }
    }
    EXPECT_EQ(pictureSize(kGenerated / "Bitmaps" / kColorPickerFile), QSize(201, 201));
    EXPECT_EQ(pictureSize(kGenerated / "Bitmaps" / kColorSquareFile), QSize(141, 107));
    EXPECT_EQ(pictureSize(kGenerated / "Bitmaps" / kVisioBackgroundStripFile), QSize(501, 107));
}

TEST(GeneratedSkinsTest, SkinsDifferInColourAndTheSkinsOffColoursAreReadable) {
    SkinBench bench;
    std::vector<SkinState> schemes;
    // LoadColors writes into bench.state, so a copy is taken after each load to keep each skin's
    // colours.
    for (const auto& name : skinNames()) {
        bench.state.SkinScheme = name;
        bench.skins.LoadColors();
        schemes.push_back(bench.state);
    }
    ASSERT_EQ(schemes.size(), 2u);
    EXPECT_NE(schemes[0].LabelForeColor, schemes[1].LabelForeColor);
    EXPECT_NE(schemes[0].ButtonForeColor, schemes[1].ButtonForeColor);

    // Clearing the name and zeroing LabelForeColor makes the value come back only through the file
    // Skins/.Ini, which should match the built-in scheme.
    bench.state.SkinScheme.clear();
    bench.state.LabelForeColor = 0;
    bench.skins.LoadColors();
    const SkinState builtIn = withBuiltInColours({});
    EXPECT_EQ(bench.state.LabelForeColor, builtIn.LabelForeColor) << "read from Skins/.Ini";
    EXPECT_NE(bench.state.TextBoxForeColor, bench.state.TextBoxBackColor);
}

// Only named widgets count as controls, including those inside unnamed containers. Qt's internal
// qt_ children are left out, and each target lists only its own window's widgets.
TEST(WidgetSkinTargetTest, ControlsAreTheProgramsNamedWidgetsOfThisWindowOnly) {
    LookBench bench;
    SkinnedWindow* window = makeLargeDemo(bench);
    ASSERT_TRUE(window->load(*bench.area));
    auto* combo = new QComboBox(window);
    combo->setObjectName("cboSkins");
    combo->setEditable(true);
    auto* panel = new QWidget(window);  // unnamed: walked through, not a control
    auto* inPanel = new QLabel("in panel", panel);
    inPanel->setObjectName("lblInPanel");

    std::vector<std::string> names;
    for (const auto& control : window->skinTarget().controls()) names.push_back(control->name());
    auto has = [&](const std::string& name) { return std::count(names.begin(), names.end(), name); };
    EXPECT_EQ(has("lblCaption"), 1);
    EXPECT_EQ(has("lstRecords"), 1);
    EXPECT_EQ(has("cboSkins"), 1);
    EXPECT_EQ(has("lblInPanel"), 1);
    for (const auto& name : names) EXPECT_FALSE(QString::fromStdString(name).startsWith("qt_")) << name;

    // The main window's controls never include the windows inside it.
    for (const auto& control : bench.mainTarget->controls()) EXPECT_NE(control->name(), "lblCaption");
}

// cacheKey changes only when a different pixmap is put in the cache, so the comparison shows the
// skin's file really replaced the picture.
TEST(WidgetSkinTargetTest, PicturesAreReadFromFilesIntoTheCacheAndBackgrounds) {
    SkinBench bench;
    SkinnedWindow* window = makeSmallDemo(bench);
    const QPixmap before = bench.pictures.picture(CacheElement::CloseUp);

    bench.useSkin("Copper");
    EXPECT_NE(bench.pictures.picture(CacheElement::CloseUp).cacheKey(), before.cacheKey());
    EXPECT_EQ(windowBackground(*bench.mainWindow).size(), QSize(800, 600));

    // The image control shows the cache's own pixmap, with the same cacheKey. Its x comes from the
    // skin's CloseLeft in twips, converted to pixels.
    ASSERT_TRUE(window->load(*bench.area));
    EXPECT_EQ(window->backgroundPicture().size(), QSize(500, 300));
    auto& close = *window->findChild<ImageControl*>("imgClose");
    EXPECT_EQ(close.picture().cacheKey(), bench.pictures.picture(CacheElement::CloseUp).cacheKey())
        << "the cached picture itself";
    const QString closeLeft = QString::fromStdString(qm::ReadINI("500x300", "CloseLeft", bench.skins.skinSettingsFile()));
    EXPECT_EQ(close.x(), twipsToPixels(closeLeft.toInt()));
    const QColor title = textColourOf(window->lblCaption());
    EXPECT_EQ(title, toQColor(rgbOfColourValue(bench.state.TitleColor)));

    // A file that is no picture fails the step and keeps the cache as it was.
    const QPixmap kept = bench.pictures.picture(CacheElement::ButtonUp);
    // Text in place of the JPEG makes LoadSkins throw SkinError, and ButtonUp keeps the pixmap it
    // had.
    std::ofstream(bench.temp / "Skins" / "Copper" / "ButtonUP.Jpg") << "not a picture";
    EXPECT_THROW(bench.skins.LoadSkins(*bench.mainTarget, true), SkinError);
    EXPECT_EQ(bench.pictures.picture(CacheElement::ButtonUp).cacheKey(), kept.cacheKey());
}

// Whether the area of the picture holds a pixel of the colour, give or take
// the rounding of a picture's compression.
bool showsColour(const QImage& picture, const QRect& area, const QColor& colour) {
    // The bounds are inclusive because QRect's right() and bottom() name the last pixel. A pixel
    // matches when the summed differences of its channels are at most 6.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) <= 6)
                return true;
        }
    return false;
}

// Each skin gets a fresh bench, and one window holds a control of each kind. The label tags choose
// which skin colour each label should take.
TEST(SkinnedLookTest, EveryKindOfControlShowsTheSkinsColoursInItsPixels) {
    for (const auto& name : skinNames()) {
        SCOPED_TRACE(name);
        SkinBench bench;
        bench.useSkin(name);
        auto* window = new SkinnedWindow(bench.look, "frm_Demo", kSize850x510, "Demo");
        auto place = [&](QWidget* control, const char* objectName, const char* tag, int top) {
            control->setObjectName(objectName);
            // An empty tag leaves the control untagged, so it is coloured by its kind.
            if (*tag) setTag(*control, tag);
            control->setGeometry(24, top, 220, 24);
            return control;
        };
        auto* box = new QLineEdit("Text", window);
        place(box, "txtBox", "", 60);
        auto* list = new QListWidget(window);
        list->addItem("Item");
        place(list, "lstList", "", 90)->resize(220, 60);
        auto* dropDown = new QComboBox(window);
        dropDown->addItem("Choice");
        place(dropDown, "cboList", "", 160);
        auto* editable = new QComboBox(window);
        editable->setEditable(true);
        editable->addItem("Typed");
        place(editable, "cboTyped", "", 190);
        for (const auto& [objectName, tag, top] :
             {std::tuple{"lblLabel", "Label", 220}, {"lblTitle", "TitleColor", 250}, {"lblButton", "ButtonLabel", 280}}) {
            auto* label = new QLabel("Wide Label Text", window);
            label->setFont(verdanaFont(12, true));
            place(label, objectName, tag, top);
        }
        ASSERT_TRUE(window->load(*bench.area));
        const QImage shot = window->grab().toImage();
        auto colour = [](std::int32_t value) { return toQColor(rgbOfColourValue(value)); };
        auto inside = [&](const char* objectName) {
            const QWidget* control = window->findChild<QWidget*>(objectName);
            return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
        };
        // Backgrounds: a point away from the text and the edges.
        auto background = [&](const char* objectName) {
            const QRect r = inside(objectName);
            return shot.pixelColor(r.right() - 40, r.top() + r.height() / 2 + 2);
        };
        const SkinState& s = bench.state;
        // Combo boxes take the list's background, editable or not; text boxes take their own.
        EXPECT_EQ(background("txtBox"), colour(s.TextBoxBackColor));
        EXPECT_EQ(background("lstList"), colour(s.ListBoxBackColor));
        EXPECT_EQ(background("cboList"), colour(s.ListBoxBackColor));
        EXPECT_EQ(background("cboTyped"), colour(s.ListBoxBackColor));
        // Texts: the stems of the letters are drawn in the colour itself.
        EXPECT_TRUE(showsColour(shot, inside("txtBox"), colour(s.TextBoxForeColor)));
        EXPECT_TRUE(showsColour(shot, inside("lstList"), colour(s.TextBoxForeColor)));
        EXPECT_TRUE(showsColour(shot, inside("cboList"), colour(s.TextBoxForeColor)));
        EXPECT_TRUE(showsColour(shot, inside("cboTyped"), colour(s.TextBoxForeColor)));
        EXPECT_TRUE(showsColour(shot, inside("lblLabel"), colour(s.LabelForeColor)));
        EXPECT_TRUE(showsColour(shot, inside("lblTitle"), colour(s.TitleColor)));
        EXPECT_TRUE(showsColour(shot, inside("lblButton"), colour(s.ButtonForeColor)));
    }
}

// Every sample is a fixed point on the skin's own pictures, where that kind of text is drawn, and
// must reach kReadableContrast.
TEST(GeneratedSkinsTest, EverySkinsTextsReadOnTheGroundTheyAreShownOn) {
    for (const auto& name : skinNames()) {
        SCOPED_TRACE(name);
        SkinBench bench;
        bench.useSkin(name);
        const SkinState& s = bench.state;
        auto colour = [](std::int32_t value) { return toQColor(rgbOfColourValue(value)); };
        const fs::path folder = kGenerated / "Skins" / name;
        const QImage window(QString::fromStdString((folder / backgroundFileOf("850x510")).string()));
        const QImage button(QString::fromStdString((folder / cachePictureFile(CacheElement::ButtonUp)).string()));
        const QImage pressed(QString::fromStdString((folder / cachePictureFile(CacheElement::ButtonDown)).string()));
        const QImage main(QString::fromStdString((folder / kMainBackgroundFile).string()));
        // CaptionTop is read in twips from [850x510] and converted to pixels; the title band is
        // sampled 10 pixels below it.
        const int captionTop = twipsToPixels(std::stoi(qm::ReadINI("850x510", "CaptionTop", bench.skins.skinSettingsFile())));
        struct Pair {
            const char* what;
            QColor text, ground;
        };
        const Pair pairs[] = {
            {"labels on the window body", colour(s.LabelForeColor), window.pixelColor(400, 300)},
            {"labels at the foot of the body", colour(s.LabelForeColor), window.pixelColor(400, 490)},
            {"labels on the main window's picture", colour(s.LabelForeColor), main.pixelColor(400, 300)},
            {"titles on the title band", colour(s.TitleColor), window.pixelColor(8, captionTop + 10)},
            {"button captions", colour(s.ButtonForeColor), button.pixelColor(button.width() / 2, button.height() / 2)},
            {"pressed button captions", toQColor(pressedCaptionColour(s.ButtonDownForeColor, s.ButtonForeColor)),
             pressed.pixelColor(pressed.width() / 2, pressed.height() / 2)},
            {"text boxes", colour(s.TextBoxForeColor), colour(s.TextBoxBackColor)},
            {"lists", colour(s.TextBoxForeColor), colour(s.ListBoxBackColor)},
        };
        for (const Pair& p : pairs)
            EXPECT_GE(contrast(p.text, p.ground), kReadableContrast)
                << p.what << ": " << p.text.name().toStdString() << " on " << p.ground.name().toStdString();
    }
}

TEST(ScreenshotTest, DemoWindowsInEachSkin) {
    for (const auto& name : skinNames()) {
        SkinBench bench;
        bench.useSkin(name);
        SkinnedWindow* large = makeLargeDemo(bench);
        ASSERT_TRUE(large->load(*bench.area));
        SkinnedWindow* small = makeSmallDemo(bench);
        ASSERT_TRUE(small->load(*bench.area));
        // The small window is moved 9000 × 3000 twips so it does not cover the large one.
        small->moveTwips(9000, 3000);

        // The tag turns spaces into hyphens and lowercases, so "Blue Steel" becomes "blue-steel".
        const QString tag = QString::fromStdString(name).replace(' ', '-').toLower();
        EXPECT_TRUE(large->grab().save(screenshot("skin-" + tag + "-850x510")));
        EXPECT_TRUE(small->grab().save(screenshot("skin-" + tag + "-500x300")));
        // The twelve cache pictures side by side, enlarged, and one button held down.
        QImage sheet(12 * 100, 30, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int i = 0; i < kCacheSize; ++i)
            painter.drawPixmap(i * 100 + 2, 2, bench.pictures.picture(static_cast<CacheElement>(i)));
        painter.end();
        EXPECT_TRUE(sheet.scaled(sheet.size() * 3).save(screenshot("skin-" + tag + "-pictures")));
        QWidget* search = large->findChild<QWidget*>("BrisleButton1");
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), search->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(search, &down);
        EXPECT_TRUE(large->grab(QRect(300, 60, 460, 80)).scaled(920, 160).save(screenshot("skin-" + tag + "-pressed")));

        bench.mainWindow->resize(1400, 760);
        EXPECT_TRUE(bench.mainWindow->grab().save(screenshot("skin-" + tag + "-main-window")));
    }
    // The settings window's pictures, enlarged.
    for (const auto file : {kColorPickerFile, kColorSquareFile, kVisioBackgroundStripFile}) {
        const QImage picture(QString::fromStdString((kGenerated / "Bitmaps" / file).string()));
        EXPECT_TRUE(picture.scaled(picture.size() * 2).save(
            screenshot("bitmap-" + QString::fromUtf8(file.data(), file.size()).section('.', 0, 0))));
    }
}
