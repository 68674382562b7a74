/*
 * Tests the store that reads and writes named values in the ApplicationSetting table and writes
 * trace lines to the LogBook's process log. The fixture members rely on declaration order: the
 * program folder first, then a connection and a log over it, then the store, which takes both.
 * rowsOf lets tests count rows per key after saves. The cases cover defaults when a row is missing
 * or NULL, trimming on read, updating an existing key of any case, a Visio folder that must exist
 * when read, and engine errors that pass through unchanged.
 */
#include "core/SettingsStore.h"

#include "core/LogBook.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace qm;
using qm::test::readFile;
using qm::test::TestProgramFolder;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    TestProgramFolder program;
    db::Connection db = program.open();
    LogBook log{program.folder().iniFolder()};
    SettingsStore settings{db, log};

    std::size_t rowsOf(const std::string& key) {
        return db.query("SELECT * FROM ApplicationSetting WHERE settingname = ?", {key}).size();
    }
};

// Each getter falls back to its own default when no row exists. The trace lines end in CRLF, and
// the Visio getter logs its entry and the value it read, here empty.
TEST_F(SettingsStoreTest, EmptyTableGivesTheDefaults) {
    EXPECT_EQ(settings.getreportlocation(), "");
    EXPECT_EQ(settings.getvisiolocation(), "");
    EXPECT_EQ(settings.getvisiobackground(), "Background none");
    EXPECT_EQ(settings.getdiagramcolor(), "False");
    EXPECT_EQ(settings.getstartupform(), "Treeview");
    const std::string trace = readFile(log.processLogPath());
    EXPECT_NE(trace.find("Common module ---- getvisiolocation ---- Now in the function.....getvisiolocation\r\n"),
              std::string::npos);
    EXPECT_NE(trace.find("Common module ---- getvisiolocation ---- visio location.....\r\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, SavedValuesAreStoredAsGivenAndReadTrimmedOneRowPerKey) {
    // The value is stored with its blanks and trimmed only when read back.
    settings.savereportlocation("  /data/empschm.txt  ");
    settings.savediagramcolor("True");
    settings.savestartupform("Scheduler");
    // The second save replaces the first, so the key keeps one row.
    settings.savestartupform("Listview");
    EXPECT_EQ(settings.getreportlocation(), "/data/empschm.txt");
    EXPECT_EQ(db.query("SELECT settingvalue FROM ApplicationSetting WHERE settingname = 'ReportLocation'")[0]
                  .text("settingvalue"),
              "  /data/empschm.txt  ");
    EXPECT_EQ(settings.getdiagramcolor(), "True");
    EXPECT_EQ(settings.getstartupform(), "Listview");
    EXPECT_EQ(rowsOf("startupform"), 1u);
    // A saver leaves the existing key's spelling alone and writes no second value.
    const auto row = db.query("SELECT * FROM ApplicationSetting WHERE settingname = 'startupform'")[0];
    EXPECT_EQ(row.text("settingname"), "startupform");
    // Savers write only settingvalue, and settingvalue2 stays NULL.
    EXPECT_TRUE(row.isNull("settingvalue2"));
    // An empty value is stored and read back as "", not as the "Treeview" default. A NULL value
    // (see the test below) does give the default.
    settings.savestartupform("");
    EXPECT_EQ(settings.getstartupform(), "");
}

TEST_F(SettingsStoreTest, ExistingRowIsChangedNotDuplicatedWhateverItsCase) {
    // The key is inserted in capitals to show that a save finds it without regard to case. The
    // save changes it in place and keeps that spelling.
    db.execute("INSERT INTO ApplicationSetting (settingname, settingvalue) VALUES ('REPORTLOCATION', 'old')");
    settings.savereportlocation("new");
    EXPECT_EQ(rowsOf("ReportLocation"), 1u);
    EXPECT_EQ(db.query("SELECT settingname FROM ApplicationSetting")[0].text("settingname"), "REPORTLOCATION");
    EXPECT_EQ(settings.getreportlocation(), "new");
}

TEST_F(SettingsStoreTest, VisioFolderMustExistAndEmptySaveIsIgnored) {
    // An empty Visio folder is ignored before any row is written.
    settings.savevisiolocation("");
    EXPECT_EQ(rowsOf("visiolocation"), 0u);

    const auto folder = program.root() / "drawings";
    std::filesystem::create_directories(folder);
    // The folder is stored exactly as given, trailing slash included.
    settings.savevisiolocation(folder.string() + "/");
    EXPECT_EQ(settings.getvisiolocation(), folder.string() + "/");
    settings.savevisiolocation("");
    EXPECT_EQ(settings.getvisiolocation(), folder.string() + "/");

    // The check is made on read: once the folder is gone the getter gives "", while the stored row
    // keeps the old path.
    std::filesystem::remove(folder);
    EXPECT_EQ(settings.getvisiolocation(), "");
    EXPECT_EQ(db.query("SELECT settingvalue FROM ApplicationSetting WHERE settingname = 'visiolocation'")[0]
                  .text("settingvalue"),
              folder.string() + "/");
}

TEST_F(SettingsStoreTest, BackgroundNameAndNullValues) {
    // The background name is read from the third column (settingvalue2), not from settingvalue,
    // which holds "5" here.
    db.execute("INSERT INTO ApplicationSetting VALUES ('visiobackground', '5', 'Background leaf')");
    EXPECT_EQ(settings.getvisiobackground(), "Background leaf");
    // A row without a value reads as if it were missing.
    db.execute("INSERT INTO ApplicationSetting (settingname) VALUES ('DiagramColor')");
    db.execute("INSERT INTO ApplicationSetting (settingname) VALUES ('startupform')");
    // Rows whose value is NULL give the same defaults as missing rows.
    EXPECT_EQ(settings.getdiagramcolor(), "False");
    EXPECT_EQ(settings.getstartupform(), "Treeview");
}

TEST_F(SettingsStoreTest, EngineErrorsReachTheCaller) {
    // With the table gone, both reads and saves throw DbError instead of falling back to defaults.
    db.execute("DROP TABLE ApplicationSetting");
    EXPECT_THROW(settings.getreportlocation(), db::DbError);
    EXPECT_THROW(settings.savediagramcolor("True"), db::DbError);
}

}  // namespace
