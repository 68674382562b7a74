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

struct Labels : LocationLabels {
    std::string report = "unset", visio = "unset";
    void setReportLocation(const std::string& t) override { report = t; }
    void setVisioLocation(const std::string& t) override { visio = t; }
};

class DirectoryChooserTest : public ::testing::Test, protected test::ProgramFixture {
protected:
    Labels labels;
    DirectoryChooser chooser{settings, ui, labels};
};

TEST_F(DirectoryChooserTest, FolderModeStoresEveryFolderOpened) {
    const std::string root = program.root().string();
    std::filesystem::create_directories(program.root() / "a" / "b");
    chooser.folderChanged("/", false);
    chooser.folderChanged(root + "/a", false);
    chooser.folderChanged(root + "/a/b", false);
    EXPECT_THAT(ui.texts(), ElementsAre("Visio Floder has been set to:/", "Visio Floder has been set to:" + root + "/a/",
                                        "Visio Floder has been set to:" + root + "/a/b/"));
    EXPECT_EQ(settings.getvisiolocation(), root + "/a/b/");
    EXPECT_EQ(labels.visio, root + "/a/b/");
}

TEST_F(DirectoryChooserTest, ReportModeStoresOnlyADoubleClickedFile) {
    chooser.folderChanged("/data", true);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_TRUE(chooser.fileDoubleClicked("/", "empschm.txt"));
    EXPECT_TRUE(chooser.fileDoubleClicked("/data", "empschm.txt"));
    EXPECT_THAT(ui.texts(), ElementsAre("IDMS report file has been set to:/empschm.txt",
                                        "IDMS report file has been set to:/data/empschm.txt"));
    EXPECT_EQ(settings.getreportlocation(), "/data/empschm.txt");
    EXPECT_EQ(labels.report, "/data/empschm.txt");
}

TEST_F(DirectoryChooserTest, AFailedStoreIsReportedNotConfirmed) {
    db.execute("DROP TABLE ApplicationSetting");
    EXPECT_FALSE(chooser.fileDoubleClicked("/data", "r.txt"));
    chooser.folderChanged("/data", false);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].icon, Icon::Critical);
    EXPECT_EQ(ui.boxes()[0].text.find("IDMS report file has been set"), std::string::npos);
    EXPECT_EQ(labels.report, "unset");
    EXPECT_EQ(labels.visio, "unset");
}

}  // namespace
