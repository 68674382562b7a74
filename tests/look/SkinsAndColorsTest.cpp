/*
 * Runs SkinsAndColors against recording fakes instead of widgets. RecordedWindow implements
 * SkinTarget and hands out RecordedControl objects that write each call into the ControlRecord
 * entries the window holds. Each test builds a window, calls LoadColors, LoadSkins, LoadSkinsOrLog
 * or SetColors, then reads back what each control and the window received. The fixture gives each
 * test a temporary folder, a log book for the error log, and a ScriptedUi whose boxes() lists the
 * message boxes shown. writeSkin fills a skin folder with every file the loader asks for.
 */
#include "look/skin/SkinsAndColors.h"
#include "look/skin/SkinTarget.h"

#include "ScriptedUi.h"
#include "TestFolder.h"
#include "core/IniFile.h"
#include "core/LogBook.h"
#include "look/skin/SkinFiles.h"

#include <gtest/gtest.h>

using namespace qm::look;
using qm::test::ScriptedUi;
using qm::test::TempFolder;

namespace {

// A control as a plain record of what the skin operations did to it.
struct ControlRecord {
    // The optional fields stay empty until the skin code sets them, so a test can tell "left
    // alone" apart from any value.
    ControlRecord(std::string n, std::string t, ControlKind k) : name(std::move(n)), tag(std::move(t)), kind(k) {}
    std::string name, tag;
    ControlKind kind;
    std::optional<CacheElement> picture;
    std::optional<Rgb> text, back;
    std::vector<std::string> order;  // which colour was set first
    std::optional<std::pair<int, int>> place;
};

// Holds a reference to its record, which stays valid only while the window's records vector
// neither grows nor moves.
class RecordedControl : public SkinControl {
public:
    explicit RecordedControl(ControlRecord& record) : r_(record) {}
    std::string name() const override { return r_.name; }
    std::string tag() const override { return r_.tag; }
    ControlKind kind() const override { return r_.kind; }
    void showPicture(CacheElement element) override { r_.picture = element; }
    // Image controls refuse colours by returning false; SetColors counts this as a failure, as
    // SetColorsReportsOneFailureAfterColouringTheRest shows.
    bool setTextColour(const Rgb& colour) override {
        if (r_.kind == ControlKind::Image) return false;
        r_.text = colour;
        r_.order.push_back("text");
        return true;
    }
    bool setBackColour(const Rgb& colour) override {
        if (r_.kind == ControlKind::Image) return false;
        r_.back = colour;
        r_.order.push_back("back");
        return true;
    }
    void moveTo(int left, int top) override { r_.place = {left, top}; }

private:
    ControlRecord& r_;
};

class RecordedWindow : public SkinTarget {
public:
    // What the window was given: its background file, and cache elements
    // loaded in order with their files.
    std::optional<std::filesystem::path> background;
    std::vector<std::pair<CacheElement, std::string>> cacheLoads;

    RecordedWindow(std::string name, std::optional<std::string> sizeName, std::vector<ControlRecord> controls)
        : name_(std::move(name)), sizeName_(std::move(sizeName)), records(std::move(controls)) {}
    std::string name() const override { return name_; }
    std::optional<std::string> sizeName() const override { return sizeName_; }
    // Each call wraps the same records afresh, so repeated LoadSkins calls collect their effects
    // in one place.
    std::vector<std::unique_ptr<SkinControl>> controls() override {
        std::vector<std::unique_ptr<SkinControl>> result;
        for (auto& record : records) result.push_back(std::make_unique<RecordedControl>(record));
        return result;
    }
    // Reading a picture fails for a file that holds "not a picture".
    void setBackgroundPicture(const std::filesystem::path& file) override {
        // The check comes before the assignment, so a failed read leaves background as it was.
        check(file);
        background = file;
    }
    void loadCachePicture(CacheElement element, const std::filesystem::path& file) override {
        check(file);
        // Only the file name is kept, so it compares directly with cachePictureFile.
        cacheLoads.emplace_back(element, file.filename().string());
    }
    // An unknown name throws, so a mistyped name in a test fails instead of reading an empty
    // record.
    ControlRecord& operator[](const std::string& name) {
        for (auto& record : records)
            if (record.name == name) return record;
        throw std::out_of_range(name);
    }

private:
    static void check(const std::filesystem::path& file) {
        // Only a file whose whole content is "not a picture" fails; any other content is accepted
        // as a picture.
        if (qm::test::readFile(file) == "not a picture") throw SkinError("unreadable " + file.string());
    }
    std::string name_;
    std::optional<std::string> sizeName_;

public:
    std::vector<ControlRecord> records;
};

// Members are initialised in declaration order, so temp, log, ui and state all exist before skins
// is built from them.
class SkinsAndColorsTest : public ::testing::Test {
protected:
    TempFolder temp;
    qm::LogBook log{temp.path()};
    ScriptedUi ui;
    SkinState state;
    SkinsAndColors skins{state, temp / "Skins", log, ui};

    // A skin folder with every picture (as stand-in bytes) and a settings file.
    void writeSkin(const std::string& name, const std::string& settings) {
        const std::string folder = "Skins/" + name + "/";
        temp.write(folder + name + ".Ini", settings);
        temp.write(folder + std::string(kMainBackgroundFile), "picture");
        for (const auto sizeName : kSkinnedSizeNames) temp.write(folder + backgroundFileOf(sizeName), "picture");
        for (int i = 0; i < kCacheSize; ++i) temp.write(folder + cachePictureFile(static_cast<CacheElement>(i)), "picture");
    }
    // Only sets the state; loading is left to each test.
    void useSkin(const std::string& name) {
        state.UseSkins = true;
        state.SkinScheme = name;
    }
};

}  // namespace

// With no file, the built-in values apply: white titles and text box backgrounds, text box text 0,
// pressed captions 9, and skins stay off.
TEST_F(SkinsAndColorsTest, LoadColorsWithoutASettingsFileGivesTheBuiltInScheme) {
    skins.LoadColors();
    EXPECT_EQ(state.TitleColor, colourValueOf({255, 255, 255}));
    EXPECT_EQ(state.TextBoxBackColor, colourValueOf({255, 255, 255}));
    EXPECT_EQ(state.TextBoxForeColor, 0);
    EXPECT_EQ(state.ButtonDownForeColor, 9);
    EXPECT_FALSE(state.UseSkins);
}

// The file is Skins/<name>/<name>.Ini. When the exact case is missing, the folder and file are
// matched without regard to case. An empty name gives Skins/.Ini.
TEST_F(SkinsAndColorsTest, SkinFilesLieInTheSkinsFolderUnderTheSkinName) {
    state.SkinScheme = "Blue Steel";
    EXPECT_EQ(skins.skinSettingsFile(), temp / "Skins" / "Blue Steel" / "Blue Steel.Ini");

    // Exact names first, then without regard to case.
    temp.write("Skins/copper/COPPER.ini", "");
    state.SkinScheme = "Copper";
    EXPECT_EQ(skins.skinSettingsFile(), temp / "Skins" / "copper" / "COPPER.ini");

    state.SkinScheme = "";
    EXPECT_EQ(skins.skinSettingsFile(), temp / "Skins" / ".Ini") << "the settings kept while skins are off";

    // A name that is not a plain folder under Skins names no file at all.
    for (const char* bad : {"..", ".", "../INI", "a/b", "a\\b", "/etc"}) {
        state.SkinScheme = bad;
        EXPECT_TRUE(skins.skinSettingsFile().empty()) << bad;
        EXPECT_TRUE(skins.skinFolder().empty()) << bad;
    }
}

TEST_F(SkinsAndColorsTest, LoadColorsReadsTheSkinSettingsFile) {
    // 255 gives Rgb{255, 0, 0} and 16711680 gives blue, so the low byte is red. &HFF reads the
    // same as 255. 12.5 and 13.5 round half to even.
    writeSkin("Copper", "[Colors]\n"
                        "LabelForeColor=255\n"
                        "TitleColor=16711680\n"
                        "ButtonForeColor=&HFF\n"
                        "TextBoxBackColor=12.5\n"
                        "TextBoxForeColor=13.5\n"
                        "ListBoxBackColor=99999999999\n"
                        "ButtonDownForeColor=\n");
    useSkin("Copper");
    // The previous values show which keys overwrite and which do not: the 11-digit value cannot
    // fit 32 bits and keeps 4242, while the empty value still sets 0 over 7.
    state.ListBoxBackColor = 4242;
    state.ButtonDownForeColor = 7;
    skins.LoadColors();
    EXPECT_EQ(rgbOfColourValue(state.LabelForeColor), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgbOfColourValue(state.TitleColor), (Rgb{0, 0, 255}));
    EXPECT_EQ(rgbOfColourValue(state.ButtonForeColor), (Rgb{255, 0, 0}));
    EXPECT_EQ(state.TextBoxBackColor, 12);
    EXPECT_EQ(state.TextBoxForeColor, 14);
    EXPECT_EQ(state.ListBoxBackColor, 4242) << "beyond 32 bits the colour stays";
    EXPECT_EQ(state.ButtonDownForeColor, 0) << "an empty value is 0";
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(SkinsAndColorsTest, LoadColorsWithSkinsOffReadsTheSettingsInTheSkinsFolder) {
    // 65280 gives pure green. With skins off, the file under the bare Skins folder is read.
    temp.write("Skins/.Ini", "[Colors]\nLabelForeColor=65280\nTitleColor=1\n");
    state.UseSkins = false;
    skins.LoadColors();
    EXPECT_EQ(rgbOfColourValue(state.LabelForeColor), (Rgb{0, 255, 0}));
    EXPECT_EQ(state.TitleColor, 1);
    EXPECT_EQ(state.TextBoxBackColor, 0) << "a key missing from the file is 0";

    // A name that is not a plain folder reads nothing through it.
    temp.write("INI/INI.Ini", "[Colors]\nLabelForeColor=5\n");
    state.SkinScheme = "../INI";
    skins.LoadColors();
    EXPECT_EQ(state.LabelForeColor, withBuiltInColours({}).LabelForeColor);
}

TEST_F(SkinsAndColorsTest, MainWindowTakesItsBackgroundAndTheTwelveCachePicturesInOrder) {
    writeSkin("Blue", "");
    RecordedWindow main("mdiMainMenu", std::nullopt, {{"x", "Button", ControlKind::Image}});

    // With skins off, LoadSkins touches nothing.
    skins.LoadSkins(main, true);
    EXPECT_FALSE(main.background) << "skins off";

    useSkin("Blue");
    // The main window takes 800x600.Jpg and all twelve cache pictures, in element order, but its
    // own image controls are given no picture.
    skins.LoadSkins(main, true);
    EXPECT_EQ(main.background, temp / "Skins" / "Blue" / "800x600.Jpg");
    ASSERT_EQ(main.cacheLoads.size(), 12u);
    for (int i = 0; i < kCacheSize; ++i) {
        EXPECT_EQ(main.cacheLoads[i].first, static_cast<CacheElement>(i));
        EXPECT_EQ(main.cacheLoads[i].second, cachePictureFile(static_cast<CacheElement>(i)));
    }
    EXPECT_FALSE(main["x"].picture) << "the main window's own images keep theirs";

    // No folder of that name, or a name that is not a plain folder: nothing changes.
    for (const char* missing : {"Green", "..", "Blue/..", ""}) {
        RecordedWindow again("mdiMainMenu", std::nullopt, {});
        state.SkinScheme = missing;
        EXPECT_NO_THROW(skins.LoadSkins(again, true)) << missing;
        EXPECT_FALSE(again.background) << missing;
        EXPECT_TRUE(again.cacheLoads.empty()) << missing;
    }
}

TEST_F(SkinsAndColorsTest, AMissingPictureEndsLoadSkinsAndKeepsWhatWasLoaded) {
    writeSkin("Blue", "");
    // Removing CheckON.Jpg stops the cache loads there. The background and the two elements before
    // it are already replaced, and nothing is rolled back.
    std::filesystem::remove(temp / "Skins" / "Blue" / "CheckON.Jpg");
    useSkin("Blue");
    RecordedWindow main("mdiMainMenu", std::nullopt, {});
    EXPECT_THROW(skins.LoadSkins(main, true), SkinError);
    EXPECT_TRUE(main.background);
    ASSERT_EQ(main.cacheLoads.size(), 2u) << "elements 0 and 1 replaced, 2 to 11 as they were";

    // A caller that goes on gets one error-log line naming the window and
    // the step, however often it fails, and no message box.
    RecordedWindow again("mdiMainMenu", std::nullopt, {});
    // LoadSkinsOrLog turns the throw into false. Equal find and rfind mean the prefix occurs at
    // most once, even after two failures.
    EXPECT_FALSE(skins.LoadSkinsOrLog(again, true));
    EXPECT_FALSE(skins.LoadSkinsOrLog(again, true));
    const std::string errorLog = qm::test::readFile(log.errorLogPath());
    EXPECT_EQ(errorLog.find("mdiMainMenu ---- LoadSkins ---- "), errorLog.rfind("mdiMainMenu ---- LoadSkins ---- "));
    EXPECT_NE(errorLog.find("CheckON.Jpg"), std::string::npos);
    EXPECT_TRUE(ui.boxes().empty());

    // A picture that cannot be read fails the same way.
    temp.write("Skins/Blue/CheckON.Jpg", "not a picture");
    RecordedWindow third("mdiMainMenu", std::nullopt, {});
    EXPECT_THROW(skins.LoadSkins(third, true), SkinError);

    // Another window without its background picture, or under a bad skin name.
    RecordedWindow about("frmAbout", "500x300", {{"imgClose", "Close", ControlKind::Image}});
    std::filesystem::remove(temp / "Skins" / "Blue" / "500x300.Jpg");
    EXPECT_THROW(skins.LoadSkins(about, true), SkinError);
    EXPECT_FALSE(about["imgClose"].picture) << "the first failing step ends it";
    // With the files restored, bad or empty names still throw for this window, unlike the main
    // window, which skips them.
    writeSkin("Blue", "");
    for (const char* bad : {"..", "Blue/../Blue", ""}) {
        state.SkinScheme = bad;
        EXPECT_THROW(skins.LoadSkins(about, true), SkinError) << bad;
        EXPECT_FALSE(about.background) << bad;
    }
}

TEST_F(SkinsAndColorsTest, ChromePositionsComeFromTheSectionOfTheSizeName) {
    // Positions are in twips from the section of the window's size name. A group moves only when
    // its Left is non-zero, and a missing Top reads as 0.
    writeSkin("Blue", "[850x510]\n"
                      "CaptionLeft=0\nCaptionTop=120\n"
                      "CloseLeft=3000\n"
                      "MinimizeLeft=12000\nMinimizeTop=195\n"
                      "[500x300]\n"
                      "CaptionLeft=150\nCaptionTop=90\n"
                      "MinimizeLeft=6750\nMinimizeTop=195\n");
    useSkin("Blue");
    const std::vector<ControlRecord> chrome{{"lblCaption", "TitleColor", ControlKind::Label},
                                            {"imgClose", "Close", ControlKind::Image},
                                            {"imgMinimize", "Minimize", ControlKind::Image}};
    RecordedWindow large("frm_Treeview", "850x510", chrome);
    skins.LoadSkins(large, true);
    // CaptionLeft=0 leaves the caption where it is, even though CaptionTop is set.
    EXPECT_FALSE(large["lblCaption"].place) << "a left of 0 skips the group";
    EXPECT_EQ(large["imgClose"].place, (std::pair{3000, 0})) << "a missing top is 0";
    EXPECT_EQ(large["imgMinimize"].place, (std::pair{12000, 195}));

    RecordedWindow unplaced("frm_Listview", "850x510", chrome);
    // Passing false skips all positioning while the rest of the step runs.
    skins.LoadSkins(unplaced, false);
    for (const auto& record : unplaced.records) EXPECT_FALSE(record.place) << record.name;

    // The chooser has no minimise picture; the group moves nothing there.
    RecordedWindow chooser("setDirectory", "500x300", {{"lblCaption", "TitleColor", ControlKind::Label}});
    skins.LoadSkins(chooser, true);
    EXPECT_EQ(chooser["lblCaption"].place, (std::pair{150, 90}));

    // Nine hex digits exceed 32 bits, so reading the position fails and the step throws.
    qm::WriteINI("850x510", "CloseLeft", "&HFFFFFFFFF", skins.skinSettingsFile());
    EXPECT_THROW(skins.LoadSkins(large, true), SkinError) << "a position beyond 32 bits fails the step";
}

// Each missing picture or key is one readable entry. An unknown folder, or one outside Skins,
// gives a single entry.
TEST_F(SkinsAndColorsTest, CompletenessCheckListsWhatAFolderLacks) {
    writeSkin("Blue", "");
    std::filesystem::remove(temp / "Skins" / "Blue" / "RadioOFF.Jpg");
    qm::WriteINI("Colors", "TitleColor", "255", temp / "Skins" / "Blue" / "Blue.Ini");
    const auto missing = missingSkinParts(temp / "Skins", "Blue");
    auto lists = [&](const std::string& part) {
        return std::find(missing.begin(), missing.end(), part) != missing.end();
    };
    EXPECT_TRUE(lists("the picture RadioOFF.Jpg"));
    EXPECT_TRUE(lists("[Colors] LabelForeColor"));
    EXPECT_FALSE(lists("[Colors] TitleColor"));
    EXPECT_TRUE(lists("[500x300] MinimizeTop"));
    EXPECT_FALSE(lists("[850x510] RestoreLeft")) << "no window has a restore picture";
    EXPECT_EQ(missingSkinParts(temp / "Skins", "Green").size(), 1u);
    EXPECT_EQ(missingSkinParts(temp / "Skins", "../Skins").size(), 1u);
}

TEST_F(SkinsAndColorsTest, ImagesTakeTheCachePictureOfTheirExactTag) {
    RecordedWindow window("frmAbout", "500x300",
                          {{"a", "Button", ControlKind::Image},   {"b", "button", ControlKind::Image},
                           {"c", "Button ", ControlKind::Image},  {"d", "Minimize", ControlKind::Image},
                           {"e", "Restore", ControlKind::Image},  {"f", "Maximize", ControlKind::Image},
                           {"g", "Close", ControlKind::Image},    {"h", "Check", ControlKind::Image},
                           {"i", "Radio", ControlKind::Image},    {"j", "Button", ControlKind::Label},
                           {"k", "", ControlKind::Image}});
    // SkinScheme is set without UseSkins, so the first load must change nothing.
    writeSkin("Blue", "");
    state.SkinScheme = "Blue";
    skins.LoadSkins(window, true);
    for (const auto& record : window.records) EXPECT_FALSE(record.picture) << "skins off: " << record.name;
    EXPECT_FALSE(window.background);

    state.UseSkins = true;
    skins.LoadSkins(window, true);
    EXPECT_EQ(window.background, temp / "Skins" / "Blue" / "500x300.Jpg");
    // Tags match exactly, case and trailing blanks included. Restore and Maximize both get
    // RestoreUp, and labels or empty tags get no picture.
    const std::pair<const char*, std::optional<CacheElement>> expected[] = {
        {"a", CacheElement::ButtonUp}, {"b", std::nullopt},          {"c", std::nullopt},
        {"d", CacheElement::MinimizeUp}, {"e", CacheElement::RestoreUp}, {"f", CacheElement::RestoreUp},
        {"g", CacheElement::CloseUp},  {"h", CacheElement::CheckOn},  {"i", CacheElement::RadioOn},
        {"j", std::nullopt},           {"k", std::nullopt},
    };
    for (const auto& [name, picture] : expected) EXPECT_EQ(window[name].picture, picture) << name;
}

TEST_F(SkinsAndColorsTest, LoadSkinsNeedsASizeNameAndLeavesTheMainWindowToItsOwnStep) {
    // Skins are on with an empty name; the main window's images still get no picture from this
    // step.
    state.UseSkins = true;
    RecordedWindow main("mdiMainMenu", std::nullopt, {{"x", "Button", ControlKind::Image}});
    skins.LoadSkins(main, true);
    EXPECT_FALSE(main["x"].picture);

    RecordedWindow noSize("frmbackground", std::nullopt, {});
    RecordedWindow emptySize("frm_Listview", "", {});
    // Any other window needs a non-empty size name while skins are on; with skins off the same
    // window is accepted.
    EXPECT_THROW(skins.LoadSkins(noSize, true), SkinError);
    EXPECT_THROW(skins.LoadSkins(emptySize, true), SkinError);

    state.UseSkins = false;
    EXPECT_NO_THROW(skins.LoadSkins(noSize, true));
}

TEST_F(SkinsAndColorsTest, SetColorsGoesByTagBeforeKind) {
    // Built-in colours fill every field first, and the red values 1 to 6 then tell which field
    // reached each control.
    state = withBuiltInColours(state);
    state.LabelForeColor = colourValueOf({1, 0, 0});
    state.TitleColor = colourValueOf({2, 0, 0});
    state.ButtonForeColor = colourValueOf({3, 0, 0});
    state.TextBoxForeColor = colourValueOf({4, 0, 0});
    state.TextBoxBackColor = colourValueOf({5, 0, 0});
    state.ListBoxBackColor = colourValueOf({6, 0, 0});
    // The tag decides before the kind does: a text box tagged Label gets the label colour and no
    // background. Text boxes set text then background, lists the reverse, and combo boxes take the
    // text box text colour. NoColorChange anywhere in the tag, in any case, leaves the control
    // untouched.
    RecordedWindow window("frmColors", "850x510",
                          {{"lbl", "Label", ControlKind::Label},
                           {"title", "TitleColor", ControlKind::Label},
                           {"cap", "ButtonLabel", ControlKind::Label},
                           {"plain", "", ControlKind::Label},
                           {"txt", "", ControlKind::TextBox},
                           {"txtLabel", "Label", ControlKind::TextBox},
                           {"lst", "", ControlKind::ListBox},
                           {"cbo", "", ControlKind::ComboBox},
                           {"left1", "NoColorChange", ControlKind::TextBox},
                           {"left2", "keep nocolorchange here", ControlKind::Label}});
    skins.SetColors(window);

    EXPECT_EQ(window["lbl"].text, (Rgb{1, 0, 0}));
    EXPECT_EQ(window["title"].text, (Rgb{2, 0, 0}));
    EXPECT_EQ(window["cap"].text, (Rgb{3, 0, 0}));
    EXPECT_FALSE(window["plain"].text);
    EXPECT_EQ(window["txt"].order, (std::vector<std::string>{"text", "back"}));
    EXPECT_EQ(window["txt"].back, (Rgb{5, 0, 0}));
    EXPECT_EQ(window["txtLabel"].text, (Rgb{1, 0, 0}));
    EXPECT_FALSE(window["txtLabel"].back);
    EXPECT_EQ(window["lst"].order, (std::vector<std::string>{"back", "text"}));
    EXPECT_EQ(window["lst"].back, (Rgb{6, 0, 0}));
    EXPECT_EQ(window["cbo"].text, (Rgb{4, 0, 0}));
    EXPECT_TRUE(window["left1"].order.empty());
    EXPECT_TRUE(window["left2"].order.empty());
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(SkinsAndColorsTest, SetColorsReportsOneFailureAfterColouringTheRest) {
    // Both images refuse colours, yet Label1 is still coloured. Exactly one "Error..." box
    // follows, and the log names the last failing control.
    RecordedWindow window("TableProcedures", "850x510",
                          {{"Image1", "Label", ControlKind::Image},
                           {"Image2", "ButtonLabel", ControlKind::Image},
                           {"Label1", "Label", ControlKind::Label}});
    skins.SetColors(window);
    EXPECT_TRUE(window["Label1"].text);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, "Error...");
    const std::string errors = qm::test::readFile(log.errorLogPath());
    EXPECT_NE(errors.find("SkinsAndColors"), std::string::npos);
    EXPECT_NE(errors.find("Image2"), std::string::npos) << "the last failure is the one reported";
}
