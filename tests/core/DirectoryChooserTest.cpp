/*
 * Tests DirectoryChooser, which turns folders opened and files double-clicked into stored
 * locations. In folder mode each folder opened is saved as the drawing location, with a trailing
 * slash. In report mode only a double-clicked file is saved, as the report location. Each save
 * that succeeds shows a confirmation text and updates the LocationLabels, while a save that fails
 * shows an error box instead. startFolder picks where browsing begins from the stored settings,
 * falling back to a sample folder.
 */
#include "core/DirectoryChooser.h"

#include "core/LogBook.h"
#include "core/SettingsStore.h"

#include "ScriptedUi.h"
#include "ProgramFixture.h"
#include "TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qm;
using ::testing::ElementsAre;

namespace {

// Labels records the last text it is given; "unset" shows it was never called.
struct Labels : LocationLabels {
    std::string report = "unset", visio = "unset";
    void setReportLocation(const std::string& t) override { report = t; }
    void setVisioLocation(const std::string& t) override { visio = t; }
};

class DirectoryChooserTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    Labels labels;
    // settings and ui come from the ProgramFixture base, which is built before this member, so the
    // chooser can take them by reference.
    DirectoryChooser chooser{settings, ui, labels};
};

TEST_F(DirectoryChooserTest, FolderModeStoresEveryFolderOpened) {
    const std::string root = program.root().string();
    std::filesystem::create_directories(program.root() / "a" / "b");
    // "/" is kept as it is and not turned into "//", while other folders get a trailing slash
    // added.
    chooser.folderChanged("/", false);
    chooser.folderChanged(root + "/a", false);
    chooser.folderChanged(root + "/a/b", false);
    EXPECT_THAT(ui.texts(), ElementsAre("Visio Floder has been set to:/", "Visio Floder has been set to:" + root + "/a/",
                                        "Visio Floder has been set to:" + root + "/a/b/"));
    // The last folder opened is the one stored.
    EXPECT_EQ(settings.getvisiolocation(), root + "/a/b/");
    EXPECT_EQ(labels.visio, root + "/a/b/");
}

TEST_F(DirectoryChooserTest, ReportModeStoresOnlyADoubleClickedFile) {
    // In report mode, opening a folder neither stores anything nor shows a box.
    chooser.folderChanged("/data", true);
    EXPECT_TRUE(ui.boxes().empty());
    // A file in "/" is joined without a doubled slash.
    EXPECT_TRUE(chooser.fileDoubleClicked("/", "empschm.txt"));
    EXPECT_TRUE(chooser.fileDoubleClicked("/data", "empschm.txt"));
    EXPECT_THAT(ui.texts(), ElementsAre("IDMS report file has been set to:/empschm.txt",
                                        "IDMS report file has been set to:/data/empschm.txt"));
    EXPECT_EQ(settings.getreportlocation(), "/data/empschm.txt");
    EXPECT_EQ(labels.report, "/data/empschm.txt");
}

TEST_F(DirectoryChooserTest, AFailedStoreIsReportedNotConfirmed) {
    // Without the settings table every store fails, which tests the failure path.
    db.execute("DROP TABLE ApplicationSetting");
    EXPECT_FALSE(chooser.fileDoubleClicked("/data", "r.txt"));
    chooser.folderChanged("/data", false);
    // There is one box for each failed store: the file double-click and the folder change.
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].icon, Icon::Critical);
    // A failed store shows an error box and no confirmation text, and it leaves the labels
    // untouched.
    EXPECT_EQ(ui.boxes()[0].text.find("IDMS report file has been set"), std::string::npos);
    EXPECT_EQ(labels.report, "unset");
    EXPECT_EQ(labels.visio, "unset");
}

TEST_F(DirectoryChooserTest, StartsWhereTheSettingPointsElseBesideTheSample) {
    namespace fs = std::filesystem;
    const fs::path sample = program.root() / "reportfiles";
    const fs::path reports = program.root() / "reports";
    const fs::path drawings = program.root() / "drawings";
    fs::create_directories(reports);
    fs::create_directories(drawings);
    struct Case {
        const char* what;
        std::string report, visio;
        fs::path reportStart, visioStart;
    };
    const Case cases[] = {
        {"nothing set", "", "", sample, sample},
        {"both set", (reports / "empschm.text").string(), drawings.string() + "/", reports, drawings.string() + "/"},
        // The file itself may be gone: its folder still serves.
        {"report file missing", (reports / "gone.txt").string(), "", reports, sample},
        {"folders gone", (program.root() / "gone" / "r.txt").string(), (program.root() / "gone").string() + "/",
         sample, sample},
        {"not a path", "empschm.text", "", sample, sample},
    };
    for (const Case& c : cases) {
        // Clearing the table first stops an earlier case's setting from leaking into this one.
        db.execute("DELETE FROM ApplicationSetting");
        settings.savereportlocation(c.report);
        settings.savevisiolocation(c.visio);
        EXPECT_EQ(chooser.startFolder(true, sample), c.reportStart) << c.what;
        EXPECT_EQ(chooser.startFolder(false, sample), c.visioStart) << c.what;
    }
    db.execute("DROP TABLE ApplicationSetting");
    // An unreadable setting falls back to the sample without showing any box.
    EXPECT_EQ(chooser.startFolder(true, sample), sample) << "an unreadable setting";
    EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
