#include "look/SkinsAndColors.h"
#include "look/SkinTarget.h"

#include "ScriptedUi.h"
#include "TestFolder.h"
#include "core/LogBook.h"

#include <gtest/gtest.h>

using namespace qm::look;
using qm::test::ScriptedUi;
using qm::test::TempFolder;

namespace {

// A control as a plain record of what the skin operations did to it.
struct ControlRecord {
    ControlRecord(std::string n, std::string t, ControlKind k) : name(std::move(n)), tag(std::move(t)), kind(k) {}
    std::string name, tag;
    ControlKind kind;
    std::optional<CacheElement> picture;
    std::optional<Rgb> text, back;
    std::vector<std::string> order;  // which colour was set first
    std::optional<std::pair<int, int>> place;
};

class RecordedControl : public SkinControl {
public:
    explicit RecordedControl(ControlRecord& record) : r_(record) {}
    std::string name() const override { return r_.name; }
    std::string tag() const override { return r_.tag; }
    ControlKind kind() const override { return r_.kind; }
    void showPicture(CacheElement element) override { r_.picture = element; }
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
    RecordedWindow(std::string name, std::optional<std::string> sizeName, std::vector<ControlRecord> controls)
        : name_(std::move(name)), sizeName_(std::move(sizeName)), records(std::move(controls)) {}
    std::string name() const override { return name_; }
    std::optional<std::string> sizeName() const override { return sizeName_; }
    std::vector<std::unique_ptr<SkinControl>> controls() override {
        std::vector<std::unique_ptr<SkinControl>> result;
        for (auto& record : records) result.push_back(std::make_unique<RecordedControl>(record));
        return result;
    }
    ControlRecord& operator[](const std::string& name) {
        for (auto& record : records)
            if (record.name == name) return record;
        throw std::out_of_range(name);
    }

private:
    std::string name_;
    std::optional<std::string> sizeName_;

public:
    std::vector<ControlRecord> records;
};

class SkinsAndColorsTest : public ::testing::Test {
protected:
    TempFolder temp;
    qm::LogBook log{temp.path()};
    ScriptedUi ui;
    SkinState state;
    SkinsAndColors skins{state, temp / "Skins", log, ui};
};

}  // namespace

TEST_F(SkinsAndColorsTest, LoadColorsGivesTheBuiltInScheme) {
    skins.LoadColors();
    EXPECT_EQ(state.TitleColor, colourValueOf({255, 255, 255}));
    EXPECT_EQ(state.TextBoxBackColor, colourValueOf({255, 255, 255}));
    EXPECT_EQ(state.TextBoxForeColor, 0);
    EXPECT_EQ(state.ButtonDownForeColor, 9);
    EXPECT_FALSE(state.UseSkins);
}

TEST_F(SkinsAndColorsTest, SkinFilesLieInTheSkinsFolderUnderTheSkinName) {
    state.SkinScheme = "Blue Steel";
    EXPECT_EQ(skins.skinSettingsFile(), temp / "Skins" / "Blue Steel" / "Blue Steel.Ini");
}

TEST_F(SkinsAndColorsTest, ImagesTakeTheCachePictureOfTheirExactTag) {
    RecordedWindow window("frmAbout", "500x300",
                          {{"a", "Button", ControlKind::Image},   {"b", "button", ControlKind::Image},
                           {"c", "Button ", ControlKind::Image},  {"d", "Minimize", ControlKind::Image},
                           {"e", "Restore", ControlKind::Image},  {"f", "Maximize", ControlKind::Image},
                           {"g", "Close", ControlKind::Image},    {"h", "Check", ControlKind::Image},
                           {"i", "Radio", ControlKind::Image},    {"j", "Button", ControlKind::Label},
                           {"k", "", ControlKind::Image}});
    skins.LoadSkins(window, true);
    for (const auto& record : window.records) EXPECT_FALSE(record.picture) << "skins off: " << record.name;

    state.UseSkins = true;
    skins.LoadSkins(window, true);
    const std::pair<const char*, std::optional<CacheElement>> expected[] = {
        {"a", CacheElement::ButtonUp}, {"b", std::nullopt},          {"c", std::nullopt},
        {"d", CacheElement::MinimizeUp}, {"e", CacheElement::RestoreUp}, {"f", CacheElement::RestoreUp},
        {"g", CacheElement::CloseUp},  {"h", CacheElement::CheckOn},  {"i", CacheElement::RadioOn},
        {"j", std::nullopt},           {"k", std::nullopt},
    };
    for (const auto& [name, picture] : expected) EXPECT_EQ(window[name].picture, picture) << name;
}

TEST_F(SkinsAndColorsTest, LoadSkinsNeedsASizeNameAndLeavesTheMainWindowToItsOwnStep) {
    state.UseSkins = true;
    RecordedWindow main("mdiMainMenu", std::nullopt, {{"x", "Button", ControlKind::Image}});
    skins.LoadSkins(main, true);
    EXPECT_FALSE(main["x"].picture);

    RecordedWindow noSize("frmbackground", std::nullopt, {});
    RecordedWindow emptySize("frm_Listview", "", {});
    EXPECT_THROW(skins.LoadSkins(noSize, true), SkinError);
    EXPECT_THROW(skins.LoadSkins(emptySize, true), SkinError);

    state.UseSkins = false;
    EXPECT_NO_THROW(skins.LoadSkins(noSize, true));
}

TEST_F(SkinsAndColorsTest, SetColorsGoesByTagBeforeKind) {
    state = withBuiltInColours(state);
    state.LabelForeColor = colourValueOf({1, 0, 0});
    state.TitleColor = colourValueOf({2, 0, 0});
    state.ButtonForeColor = colourValueOf({3, 0, 0});
    state.TextBoxForeColor = colourValueOf({4, 0, 0});
    state.TextBoxBackColor = colourValueOf({5, 0, 0});
    state.ListBoxBackColor = colourValueOf({6, 0, 0});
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
