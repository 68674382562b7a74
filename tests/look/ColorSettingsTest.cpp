// The settings window's rules without a display: colour targets, the skin
// list, what is stored where, and the re-skin poll.

#include "look/skin/ColorSettings.h"
#include "look/skin/ColourTargets.h"
#include "look/skin/ReskinTick.h"
#include "look/skin/SkinFiles.h"
#include "look/skin/SkinSchemeList.h"
#include "look/skin/SkinTarget.h"
#include "look/skin/SkinsAndColors.h"

#include "ProgramFixture.h"
#include "core/IniFile.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::look;
using ::testing::ElementsAre;

namespace {

using P = ColourPart;

// Checks which controls each colour target recolours, once for a pick from the palette or square
// and once for a pick from the colour dialog. The two lists differ for the text box foreground,
// where the dialog leaves the sample list alone, and for the title, where only the palette also
// recolours the window's own caption. The skin list target recolours nothing from either source.
TEST(ColourTargetsTest, PalettePicksAndDialogPicksRecolourTheirControls) {
    struct Case {
        ColourTarget target;
        std::vector<ColourChange> palette, dialog;
    };
    const Case cases[] = {
        {ColourTarget::Label, {{"lblLabelColor", P::Text}}, {{"lblLabelColor", P::Text}}},
        {ColourTarget::TextboxBackgroundColor,
         {{"txtTextBoxBackGroundColor", P::Back}, {"txtTextBoxForeGroundColor", P::Back}},
         {{"txtTextBoxBackGroundColor", P::Back}, {"txtTextBoxForeGroundColor", P::Back}}},
        {ColourTarget::TextboxForegroundColor,
         {{"txtTextBoxForeGroundColor", P::Text}, {"txtTextBoxBackGroundColor", P::Text},
          {"lstListBoxBackGroundColor", P::Text}},
         {{"txtTextBoxForeGroundColor", P::Text}, {"txtTextBoxBackGroundColor", P::Text}}},
        {ColourTarget::ListboxBackgroundColor,
         {{"lstListBoxBackGroundColor", P::Back}, {"cboSkinSchemes", P::Back}},
         {{"lstListBoxBackGroundColor", P::Back}, {"cboSkinSchemes", P::Back}}},
        {ColourTarget::TitleColor, {{"lblTitleColor", P::Text}, {"lblCaption", P::Text}}, {{"lblTitleColor", P::Text}}},
        {ColourTarget::SkinSchemes, {}, {}},
    };
    // targetName is streamed with each expectation so a failing case names its target rather than
    // an index.
    for (const auto& c : cases) {
        EXPECT_EQ(changesOf(c.target, PickSource::PaletteOrSquare), c.palette) << targetName(c.target);
        EXPECT_EQ(changesOf(c.target, PickSource::ColourDialog), c.dialog) << targetName(c.target);
    }
    // Marks map to targets by number: 6 is the title and 5 the skin list, while 7 and -1 give no
    // target.
    EXPECT_EQ(targetOfMark(6), ColourTarget::TitleColor);
    EXPECT_EQ(targetName(*targetOfMark(5)), "SkinSchemes");
    EXPECT_FALSE(targetOfMark(7));
    EXPECT_FALSE(targetOfMark(-1));
    // dialogStartOf names the control whose colour the dialog opens on; for the list background
    // and the skin list it gives nothing, so the dialog opens on whatever colour it showed last.
    EXPECT_FALSE(dialogStartOf(ColourTarget::ListboxBackgroundColor)) << "the dialog keeps its last colour";
    EXPECT_FALSE(dialogStartOf(ColourTarget::SkinSchemes));
    EXPECT_EQ(dialogStartOf(ColourTarget::TextboxBackgroundColor),
              (ColourChange{"txtTextBoxBackGroundColor", P::Back}));
}

// Walks readSkinSchemeList from a folder without Skins.INI, through an empty list, to a list with
// blank, missing, escaping and padded entries, and checks when the current scheme counts as
// selected.
TEST(SkinSchemeListTest, ListsTrimmedNamesWithAFolderAndFindsTheSchemeIgnoringCase) {
    test::TempFolder temp;
    const auto skins = temp / "Skins";
    SkinState state;
    std::filesystem::create_directories(skins);
    // Without Skins.INI there is no list at all, which is kept apart from an empty list.
    EXPECT_FALSE(readSkinSchemeList(skins, state)) << "no Skins.INI";

    temp.write("Skins/Skins.INI", "");
    auto empty = readSkinSchemeList(skins, state);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->names.empty());
    EXPECT_FALSE(empty->selected);

    // The folder " Red" keeps its leading space, so the trimmed name "Red" finds no folder and is
    // dropped.
    for (const char* folder : {"Blue", "Green", " Red"}) std::filesystem::create_directories(skins / folder);
    // Names count trimmed: "Blue " finds the folder Blue, " Red" does not find the folder " Red".
    temp.write("Skins/Skins.INI", "Blue \r\n\r\n   \n Red\nMissing\n../Skins\nGreen\n");
    // The scheme is stored in upper case while the list holds "Green", so the later match at index
    // 1 shows the lookup ignores case.
    state.SkinScheme = "GREEN";
    auto off = readSkinSchemeList(skins, state);
    ASSERT_TRUE(off);
    // "Missing" has no folder and "../Skins" is no plain folder name, so only Blue and Green
    // remain, in file order.
    EXPECT_THAT(off->names, ElementsAre("Blue", "Green"));
    EXPECT_FALSE(off->selected) << "skins are off";

    // With skins on, GREEN selects the second entry; an empty name or a name with no folder
    // selects nothing.
    state.UseSkins = true;
    EXPECT_EQ(readSkinSchemeList(skins, state)->selected, 1u);
    state.SkinScheme = "";
    EXPECT_FALSE(readSkinSchemeList(skins, state)->selected);
    state.SkinScheme = "Missing";
    EXPECT_FALSE(readSkinSchemeList(skins, state)->selected);
}

// Builds the settings logic on a program fixture: SkinsAndColors and ColorSettings share one
// SkinState, and ColorSettings writes the window's own keys to the local INI file.
class ColorSettingsTest : public ::testing::Test {
protected:
    test::ProgramFixture f;
    SkinState state;
    SkinsAndColors skins{state, f.program.folder().skins(), f.log, f.ui};
    std::filesystem::path localIni = f.program.folder().localIni();
    ColorSettings settings{skins, f.settings, localIni, f.log, f.ui};

    // Creates the Skins folder so that a save without a scheme has a folder to write its ".Ini"
    // file into.
    void SetUp() override { std::filesystem::create_directories(f.program.folder().skins()); }

    std::string row(const std::string& name, const char* column) {
        const auto rows = f.db.query("SELECT * FROM ApplicationSetting WHERE settingname = ? ORDER BY rowid", {name});
        return rows.empty() ? "<none>" : rows.front().textOr(column, "<null>");
    }
    void addRow(const std::string& name, db::Param value) {
        f.db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES (?, ?)", {name, value});
    }
    // The six colours go to the scheme file in the order LabelForeColor, TitleColor,
    // ButtonForeColor, TextBoxBackColor, TextBoxForeColor, ListBoxBackColor; the negative last
    // value must come back as the very same text.
    static SettingsToSave values(std::int32_t background, std::string startUp) {
        SettingsToSave v;
        v.colours = {1, 2, 3, 4, 5, -2147483644};
        v.BackgroundIndex = background;
        v.startUpForm = std::move(startUp);
        return v;
    }
};

// Saves with skins on and the scheme Blue, then checks each store: the colours in Blue/Blue.Ini,
// the background index and its name in the visiobackground row, the start-up window, and which
// re-skin request the save raises.
TEST_F(ColorSettingsTest, SaveChangesStoresColoursBackgroundAndStartUpWindow) {
    std::filesystem::create_directories(f.program.folder().skins() / "Blue");
    state.UseSkins = true;
    state.SkinScheme = "Blue";
    // The window must count as changed before SaveChanges, as it would after a pick.
    settings.markChanged();
    ASSERT_TRUE(settings.SaveChanges(values(14, "Scheduler")));

    const auto file = f.program.folder().skins() / "Blue" / "Blue.Ini";
    const std::pair<const char*, const char*> keys[] = {
        {"LabelForeColor", "1"},  {"TitleColor", "2"},       {"ButtonForeColor", "3"},
        {"TextBoxBackColor", "4"}, {"TextBoxForeColor", "5"}, {"ListBoxBackColor", "-2147483644"}};
    for (const auto& [key, value] : keys) EXPECT_EQ(ReadINI("Colors", key, file), value) << key;
    // Only six keys are written; ButtonDownForeColor stays absent and reads back empty.
    EXPECT_EQ(ReadINI("Colors", "ButtonDownForeColor", file), "");
    // Index 14 is stored as text in settingvalue and its name, "Background geometric", in
    // settingvalue2, which is also what getvisiobackground returns.
    EXPECT_EQ(row("visiobackground", "settingvalue"), "14");
    EXPECT_EQ(row("visiobackground", "settingvalue2"), "Background geometric");
    EXPECT_EQ(f.settings.getvisiobackground(), "Background geometric");
    EXPECT_EQ(f.settings.getstartupform(), "Scheduler");
    // A saved window no longer counts as changed and asks for a colour redraw, not a skin change.
    EXPECT_FALSE(settings.SettingsChanged());
    EXPECT_TRUE(state.ColorsChanged);
    EXPECT_FALSE(state.SkinChanged);

    // An index outside the table keeps its number with the name of no background;
    // nothing selected stores an empty start-up name. The row is updated, not added.
    ASSERT_TRUE(settings.SaveChanges(values(25, "")));
    // Index 25 lies outside the backgrounds, so the number 25 is kept but the name becomes
    // "Background none"; the empty start-up name is stored as empty text.
    EXPECT_EQ(row("visiobackground", "settingvalue"), "25");
    EXPECT_EQ(row("visiobackground", "settingvalue2"), "Background none");
    // The second save updates the visiobackground row in place, so exactly one row remains.
    EXPECT_EQ(f.db.query("SELECT * FROM ApplicationSetting WHERE settingname = 'visiobackground'").size(), 1u);
    EXPECT_EQ(row("startupform", "settingvalue"), "");
}

// With no scheme chosen the scheme file is Skins/.Ini; LoadColors reading TextBoxForeColor 5 back
// from it shows that the writer and the loader use the same file.
TEST_F(ColorSettingsTest, WithoutASchemeTheColoursGoWhereTheLoaderReadsThem) {
    std::filesystem::create_directories(f.program.folder().skins());
    ASSERT_TRUE(settings.SaveChanges(values(0, "Treeview")));
    EXPECT_EQ(ReadINI("Colors", "TextBoxForeColor", f.program.folder().skins() / ".Ini"), "5");
    skins.LoadColors();
    EXPECT_EQ(state.TextBoxForeColor, 5);

    // A scheme name that is no plain folder name writes nothing anywhere, and says so.
    state.SkinScheme = "../INI";
    // "../INI" would step out of Skins into a folder named INI; the save is refused, returns
    // false, creates no INI.Ini there and leaves the window changed.
    settings.markChanged();
    EXPECT_FALSE(settings.SaveChanges(values(0, "Treeview")));
    EXPECT_FALSE(std::filesystem::exists(f.program.folder().iniFolder() / "INI.Ini"));
    EXPECT_TRUE(settings.SettingsChanged());
}

// readStoredSettings takes the first row of each setting in insertion order and trims its text.
TEST_F(ColorSettingsTest, ReadsTheFirstRowOfEachSettingAsTheWindowShowsIt) {
    EXPECT_FALSE(readStoredSettings(f.db).ReportLocation);
    // Two rows whose names differ only in case: the first one, with its padding trimmed, wins.
    addRow("reportlocation", "  /data/emp.txt ");
    addRow("ReportLocation", "/data/second.txt");
    // A NULL location counts as unset, so the window keeps its own label text.
    addRow("visiolocation", nullptr);
    // "true" in lower case leaves DiagramColor unset; only the exact "True" sets it.
    addRow("DiagramColor", "true");
    // " 7.9 " is trimmed and rounded down to 7.
    addRow("visiobackground", " 7.9 ");
    const StoredSettings stored = readStoredSettings(f.db);
    EXPECT_EQ(stored.ReportLocation, "/data/emp.txt");
    EXPECT_FALSE(stored.VisioLocation) << "the label keeps its design text";
    EXPECT_FALSE(stored.DiagramColor) << "only \"True\" ticks it";
    EXPECT_EQ(stored.BackgroundIndex, 7);

    struct Case {
        const char* text;
        std::int32_t index;
    };
    // Rounding goes down, so -2.5 gives -3; text that is no number gives 0, and so does 1e40,
    // which is too large for a 32-bit index.
    for (const Case c : {Case{"-2.5", -3}, Case{"abc", 0}, Case{"1e40", 0}, Case{"17", 17}}) {
        f.db.execute("UPDATE ApplicationSetting SET settingvalue = ? WHERE settingname = 'visiobackground'",
                     {std::string(c.text)});
        EXPECT_EQ(readStoredSettings(f.db).BackgroundIndex, c.index) << c.text;
    }
    f.db.execute("UPDATE ApplicationSetting SET settingvalue = 'True' WHERE settingname = 'DiagramColor'");
    EXPECT_TRUE(readStoredSettings(f.db).DiagramColor);
}

// The current values come through a callback; counting its calls shows that only a Yes answer
// reads them.
TEST_F(ColorSettingsTest, ClosingAsksOnlyWithUnsavedChangesAndCancelKeepsTheWindow) {
    int reads = 0;
    auto current = [&] {
        ++reads;
        return values(3, "Listview");
    };
    // With no changes, closing is allowed and no box is shown.
    EXPECT_TRUE(settings.mayClose(current));
    EXPECT_TRUE(f.ui.boxes().empty());

    settings.markChanged();
    f.ui.planAnswer(Answer::Cancel);
    // Cancel keeps the window open and keeps the changes unsaved.
    EXPECT_FALSE(settings.mayClose(current));
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    EXPECT_EQ(f.ui.boxes()[0].text, "Save changes before exiting?");
    EXPECT_EQ(f.ui.boxes()[0].title, "Save Changes...");
    EXPECT_EQ(f.ui.boxes()[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(f.ui.boxes()[0].icon, Icon::Question);
    EXPECT_TRUE(settings.SettingsChanged());

    // No closes without saving: the callback is never called and no visiobackground row is
    // written.
    f.ui.planAnswer(Answer::No);
    EXPECT_TRUE(settings.mayClose(current));
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(row("visiobackground", "settingvalue"), "<none>");

    // Yes reads the values once and saves them, so the start-up window from those values is
    // stored.
    f.ui.planAnswer(Answer::Yes);
    EXPECT_TRUE(settings.mayClose(current));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(f.settings.getstartupform(), "Listview");
}

// Breaks the store two ways in turn and checks that each failure shows an "Error..." box with the
// reason, is written to the error log under SaveChanges, leaves the window changed and raises no
// colour redraw.
TEST_F(ColorSettingsTest, AFailedStoreIsShownAndKeepsTheChangesUnsaved) {
    namespace fs = std::filesystem;
    const fs::path skinFile = f.program.folder().skins() / ".Ini";
    fs::create_directories(skinFile.parent_path());
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* logged;
    };
    const Case cases[] = {
        {"a read-only skin settings file",
         [&] {
             // The file is written first so that it exists with a known value before it becomes
             // read-only.
             WriteINI("Colors", "LabelForeColor", "7", skinFile);
             fs::permissions(skinFile, fs::perms::owner_read | fs::perms::group_read);
         },
         ".Ini cannot be written"},
        {"a settings table that cannot be written",
          [&] {
             // The first case's save must not have touched the read-only file, so it still holds
             // 7.
             EXPECT_EQ(ReadINI("Colors", "LabelForeColor", skinFile), "7") << "the read-only file was left alone";
             // Write access is restored so that the skin file succeeds and the save fails only at
             // the closed database.
             fs::permissions(skinFile, fs::perms::owner_all);
             f.db.close();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        settings.markChanged();
        // Boxes from earlier cases stay in the list, so the count is taken before each save.
        const std::size_t boxes = f.ui.boxes().size();
        EXPECT_FALSE(settings.SaveChanges(values(1, "Treeview")));
        ASSERT_EQ(f.ui.boxes().size(), boxes + 1);
        EXPECT_EQ(f.ui.boxes().back().title, "Error...");
        // For the closed database the expected text is empty, and finding an empty string always
        // succeeds, so only the box itself is checked there.
        EXPECT_NE(f.ui.boxes().back().text.find(c.logged), std::string::npos) << f.ui.boxes().back().text;
        EXPECT_TRUE(settings.SettingsChanged());
        EXPECT_FALSE(state.ColorsChanged);
        std::string errorLog;
        ASSERT_TRUE(readWholeFile(f.log.errorLogPath(), errorLog));
        EXPECT_NE(errorLog.find("SaveChanges"), std::string::npos);
    }

    // With the database still closed, a Yes on closing tries the save, fails and keeps the window
    // open; storing the diagram colour fails the same way and shows another error box.
    f.ui.planAnswer(Answer::Yes);
    EXPECT_FALSE(settings.mayClose([] { return values(1, "Treeview"); })) << "a save that failed keeps the window";
    EXPECT_FALSE(settings.storeDiagramColour(true));
    EXPECT_EQ(f.ui.boxes().back().title, "Error...");
}

// chooseSkin with unsaved picks asks the save question first; the answer decides whether the skin
// changes and whether the picks go to the old skin's file.
TEST_F(ColorSettingsTest, ASkinChoiceWithUnsavedChangesAsksFirstWhileTheOldSkinIsCurrent) {
    namespace fs = std::filesystem;
    for (const char* skin : {"Blue", "Copper"}) fs::create_directories(f.program.folder().skins() / skin);
    const fs::path blueFile = f.program.folder().skins() / "Blue" / "Blue.Ini";
    const fs::path copperFile = f.program.folder().skins() / "Copper" / "Copper.Ini";
    auto current = [] { return values(2, "Listview"); };
    // Each round starts from Blue with skins on, no pending requests and a changed window.
    auto startFrom = [&] {
        state.UseSkins = true;
        state.SkinScheme = "Blue";
        state.SkinChanged = state.ColorsChanged = false;
        settings.markChanged();
    };

    startFrom();
    f.ui.planAnswer(Answer::Cancel);
    // Cancel refuses the choice: the skin stays Blue, no request is raised and Blue.Ini is never
    // written.
    EXPECT_FALSE(settings.chooseSkin("Copper", current));
    EXPECT_EQ(f.ui.boxes().back().text, "Save changes before exiting?");
    EXPECT_EQ(state.SkinScheme, "Blue");
    EXPECT_FALSE(state.SkinChanged);
    EXPECT_TRUE(settings.SettingsChanged()) << "Cancel keeps the picks";
    EXPECT_FALSE(fs::exists(blueFile));

    f.ui.planAnswer(Answer::No);
    // No switches to Copper and discards the picks, so neither skin file is written and the window
    // no longer counts as changed.
    EXPECT_TRUE(settings.chooseSkin("Copper", current));
    EXPECT_EQ(state.SkinScheme, "Copper");
    EXPECT_TRUE(state.SkinChanged);
    EXPECT_FALSE(settings.SettingsChanged()) << "No drops the picks, so the reopening asks nothing";
    EXPECT_FALSE(fs::exists(blueFile));
    EXPECT_FALSE(fs::exists(copperFile));

    startFrom();
    f.ui.planAnswer(Answer::Yes);
    // Yes saves while Blue is still current, so LabelForeColor 1 from values() lands in Blue.Ini
    // before the switch to Copper.
    EXPECT_TRUE(settings.chooseSkin("Copper", current));
    EXPECT_EQ(ReadINI("Colors", "LabelForeColor", blueFile), "1") << "Yes stores in the old skin";
    EXPECT_FALSE(fs::exists(copperFile)) << "and not in the new one";
    EXPECT_EQ(state.SkinScheme, "Copper");
    EXPECT_FALSE(settings.SettingsChanged());

    // Without unsaved changes nothing is asked.
    const std::size_t boxes = f.ui.boxes().size();
    // The Yes save left nothing unsaved, so switching back to Blue asks nothing.
    EXPECT_TRUE(settings.chooseSkin("Blue", current));
    EXPECT_EQ(f.ui.boxes().size(), boxes);
}

// coloursToStore keeps a loaded value wherever the control still shows that value's colour, and
// otherwise stores the shown colour. Traced: the second and fourth entries still show their system
// colours and keep them; the third shows black for 0 and keeps 0; the first and fifth were changed
// and store the new colours; the sixth was changed to white, the colour the window background
// value shows, so the system value is kept.
TEST(ColoursToStoreTest, AValueIsWrittenBackAsLoadedWhileItsControlStillShowsIt) {
    constexpr std::int32_t kWindowBackground = -2147483643, kWindowText = -2147483640;
    const SchemeColours loaded{255, kWindowText, 0, kWindowBackground, kWindowText, kWindowBackground};
    // The first and the last changed by the user (the last to the very colour the system colour shows).
    const std::array<Rgb, 6> shown{Rgb{0, 0, 255}, rgbOfColourValue(kWindowText), Rgb{0, 0, 0},
                                   Rgb{255, 255, 255}, Rgb{1, 2, 3}, Rgb{255, 255, 255}};
    EXPECT_EQ(coloursToStore(shown, loaded),
              (SchemeColours{colourValueOf({0, 0, 255}), kWindowText, 0, kWindowBackground,
                             colourValueOf({1, 2, 3}), kWindowBackground}));
}

// Choosing the start-up window stores it at once yet still counts as a change, so closing will
// ask.
TEST_F(ColorSettingsTest, AStartUpChoiceIsStoredAtOnceAndCountsAsAChange) {
    EXPECT_TRUE(settings.storeStartUpForm("Scheduler"));
    EXPECT_EQ(f.settings.getstartupform(), "Scheduler");
    EXPECT_TRUE(settings.SettingsChanged());
}

// switchSkin turns skins on, names the scheme, raises both the skin and the colour request, and
// records both in the [Skins] section of the local INI file.
TEST_F(ColorSettingsTest, ASkinChoiceTurnsSkinsOnAndRaisesBothRequests) {
    settings.switchSkin("Copper");
    EXPECT_TRUE(state.UseSkins);
    EXPECT_EQ(state.SkinScheme, "Copper");
    EXPECT_TRUE(state.SkinChanged);
    EXPECT_TRUE(state.ColorsChanged);
    EXPECT_EQ(ReadINI("Skins", "UseSkins", localIni), "True");
    EXPECT_EQ(ReadINI("Skins", "SkinScheme", localIni), "Copper");

    // The diagram setting is stored at once as "True" or "False".
    ASSERT_TRUE(settings.storeDiagramColour(true));
    EXPECT_EQ(f.settings.getdiagramcolor(), "True");
    ASSERT_TRUE(settings.storeDiagramColour(false));
    EXPECT_EQ(f.settings.getdiagramcolor(), "False");
}

TEST_F(ColorSettingsTest, TheWindowsOwnKeys) {
    // With no AutoApply key the box starts unticked.
    EXPECT_FALSE(settings.readAutoApply());
    // Left and Top are stored as given, the negative Top included, and the ticked Auto Apply is
    // written in a form readAutoApply accepts.
    settings.SaveINISettings(7500, -15, true);
    EXPECT_EQ(ReadINI("frmColors", "Left", localIni), "7500");
    EXPECT_EQ(ReadINI("frmColors", "Top", localIni), "-15");
    EXPECT_TRUE(settings.readAutoApply());
    // Any letter case of "true" ticks the box; "False", "yes" and "1" do not.
    for (const char* text : {"TRUE", "true"}) {
        WriteINI("frmColors", "AutoApply", text, localIni);
        EXPECT_TRUE(settings.readAutoApply()) << text;
    }
    for (const char* text : {"False", "yes", "1"}) {
        WriteINI("frmColors", "AutoApply", text, localIni);
        EXPECT_FALSE(settings.readAutoApply()) << text;
    }
}

// The re-skin poll over recorded windows: each has one label and notes what
// it was given.
class NotedWindow : public SkinTarget {
public:
    NotedWindow(std::string name, std::optional<std::string> sizeName, std::vector<std::string>& log)
        : name_(std::move(name)), sizeName_(std::move(sizeName)), log_(log) {}
    std::string name() const override { return name_; }
    std::optional<std::string> sizeName() const override { return sizeName_; }
    // Each call builds one new Label bound to this window, so the poll always sees a single
    // control.
    std::vector<std::unique_ptr<SkinControl>> controls() override {
        std::vector<std::unique_ptr<SkinControl>> result;
        result.push_back(std::make_unique<Label>(*this));
        return result;
    }
    // Only the file name is logged, which keeps the temporary folder's path out of the expected
    // entries.
    void setBackgroundPicture(const std::filesystem::path& file) override {
        log_.push_back(name_ + " picture " + file.filename().string());
    }
    // Cache pictures are only counted, since the checks need only how many were loaded.
    void loadCachePicture(CacheElement, const std::filesystem::path&) override { ++cacheLoads; }

    int cacheLoads = 0;
    // Runs while the window is coloured, as the events let through by a box would.
    std::function<void()> onColour;

private:
    struct Label : SkinControl {
        explicit Label(NotedWindow& w) : w_(w) {}
        std::string name() const override { return "Label1"; }
        std::string tag() const override { return "Label"; }
        ControlKind kind() const override { return ControlKind::Label; }
        void showPicture(CacheElement) override {}
        // Logs the colour as its stored value, then runs onColour, which lets a test act while the
        // poll is in the middle of its walk.
        bool setTextColour(const Rgb& c) override {
            w_.log_.push_back(w_.name_ + " colour " + std::to_string(colourValueOf(c)));
            if (w_.onColour) w_.onColour();
            return true;
        }
        bool setBackColour(const Rgb&) override { return true; }
        void moveTo(int, int) override {}
        NotedWindow& w_;
    };
    std::string name_;
    std::optional<std::string> sizeName_;
    std::vector<std::string>& log_;
};

// A host whose open windows and saved settings checks are set by the test; each host action goes
// into the same log as the windows' effects, so one list shows the whole order.
class NotedHost : public ReskinHost {
public:
    explicit NotedHost(std::vector<std::string>& log) : log_(log) {}
    std::vector<SkinTarget*> windows;
    std::vector<const SkinTarget*> closed;
    std::optional<SettingsChecks> checks;

    std::vector<SkinTarget*> openWindows() override { return windows; }
    // A window counts as open until the test puts it on the closed list, which lets a test close
    // one during a tick.
    bool isOpen(const SkinTarget& window) override {
        return std::find(closed.begin(), closed.end(), &window) == closed.end();
    }
    void redrawWindows() override { log_.push_back("redraw"); }
    std::optional<SettingsChecks> settingsChecks() override { return checks; }
    void closeSettingsWindow() override { log_.push_back("close settings"); }
    void processEvents() override { log_.push_back("events"); }
    void openSettingsWindow() override { log_.push_back("open settings"); }
    void setSettingsChecks(const SettingsChecks& c) override {
        log_.push_back(std::string("checks ") + (c.autoApply ? "on" : "off") + "/" + (c.solidColours ? "on" : "off"));
    }

private:
    std::vector<std::string>& log_;
};

// A tick over three windows: the main window, a tree window with size name 850x510, and a progress
// window without a size name.
class ReskinTickTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    LogBook log{temp.path()};
    test::ScriptedUi ui;
    SkinState state;
    SkinsAndColors skins{state, temp / "Skins", log, ui};
    std::vector<std::string> noted;
    NotedWindow main{kMainWindowName, std::nullopt, noted};
    NotedWindow tree{"frm_Treeview", "850x510", noted};
    NotedWindow progress{"frmbackground", std::nullopt, noted};
    NotedHost host{noted};
    ReskinTick tick;

    // Writes the Copper scheme with LabelForeColor 255 and each picture file a skin change looks
    // for: the main background, the 850x510 background and every cache picture, each holding a
    // single character.
    void SetUp() override {
        host.windows = {&main, &tree, &progress};
        const std::string folder = "Skins/Copper/";
        temp.write(folder + "Copper.Ini", "[Colors]\nLabelForeColor=255\n");
        temp.write(folder + std::string(kMainBackgroundFile), "p");
        temp.write(folder + backgroundFileOf("850x510"), "p");
        for (int i = 0; i < kCacheSize; ++i) temp.write(folder + cachePictureFile(static_cast<CacheElement>(i)), "p");
    }
};

// With no request raised, run touches no window and calls no host action.
TEST_F(ReskinTickTest, WithoutARequestNothingHappens) {
    tick.run(skins, host);
    EXPECT_TRUE(noted.empty());
}

// A colour request alone colours the three windows in list order with Copper's 255 and clears the
// request; no picture, redraw or reopening follows.
TEST_F(ReskinTickTest, AColourChangeColoursEveryOpenWindowAndNothingElse) {
    state.UseSkins = true;
    state.SkinScheme = "Copper";
    state.ColorsChanged = true;
    tick.run(skins, host);
    EXPECT_THAT(noted, ElementsAre("mdiMainMenu colour 255", "frm_Treeview colour 255", "frmbackground colour 255"));
    EXPECT_FALSE(state.ColorsChanged);
}

// While the tree is coloured, onColour clears itself so it runs once, raises a skin change, calls
// run again and closes the progress window.
TEST_F(ReskinTickTest, ATickDuringATickDoesNothingAndTheWalkSkipsWindowsClosedMeanwhile) {
    state.UseSkins = true;
    state.SkinScheme = "Copper";
    state.ColorsChanged = true;
    // While the tree is coloured, the timer fires again and the progress window closes.
    tree.onColour = [&] {
        tree.onColour = nullptr;
        EXPECT_TRUE(tick.running());
        state.SkinChanged = true;
        // The nested run sees the tick running and returns at once; the skin change it would carry
        // out is left to the running tick.
        tick.run(skins, host);
        host.closed.push_back(&progress);
    };
    tick.run(skins, host);
    EXPECT_FALSE(tick.running());
    // The progress window, closed before its turn, is neither coloured nor reskinned; with no
    // checks from the host, "open settings" has no checks entry after it.
    EXPECT_THAT(noted, ElementsAre(
        "mdiMainMenu colour 255", "frm_Treeview colour 255",
        // the request raised meanwhile is carried out by the running tick, once
        "mdiMainMenu picture 800x600.Jpg", "mdiMainMenu colour 255", "frm_Treeview picture 850x510.Jpg",
        "frm_Treeview colour 255", "redraw", "close settings", "events", "open settings"));
    EXPECT_FALSE(state.ColorsChanged);
    EXPECT_FALSE(state.SkinChanged);
}

// Both requests at once: colours first, then the skin pass starting at the main window, then
// redraw, the settings window closed, events processed, the window opened again and given its
// saved checks.
TEST_F(ReskinTickTest, ASkinChangeReskinsInOrderAndReopensTheSettingsWindowAsItWas) {
    state.UseSkins = true;
    state.SkinScheme = "Copper";
    state.ColorsChanged = true;
    state.SkinChanged = true;
    // Auto Apply on and solid colours off, which the log must show back as "checks on/off".
    host.checks = SettingsChecks{true, false};
    tick.run(skins, host);
    EXPECT_THAT(noted, ElementsAre(
        // colours first
        "mdiMainMenu colour 255", "frm_Treeview colour 255", "frmbackground colour 255",
        // then pictures and colours again, the main window first; a window
        // without a size name keeps its pictures but takes the colours
        "mdiMainMenu picture 800x600.Jpg", "mdiMainMenu colour 255", "frm_Treeview picture 850x510.Jpg",
        "frm_Treeview colour 255", "frmbackground colour 255",
        "redraw", "close settings", "events", "open settings", "checks on/off"));
    // The main window loads every cache picture, one per element.
    EXPECT_EQ(main.cacheLoads, kCacheSize);
    EXPECT_FALSE(state.SkinChanged);
    EXPECT_FALSE(state.ColorsChanged);

    // A settings window that was closed is opened again as it loads.
    noted.clear();
    // Without saved checks the host still reopens the settings window but sets no checks, so "open
    // settings" ends the log.
    host.checks.reset();
    state.SkinChanged = true;
    tick.run(skins, host);
    EXPECT_EQ(noted.back(), "open settings");
}

}  // namespace
