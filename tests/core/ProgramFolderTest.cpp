#include "core/ProgramFolder.h"

#include "core/IniFile.h"
#include "core/SchemaDatabase.h"
#include "TestFolder.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

using namespace qm;
using qm::test::TempFolder;
namespace fs = std::filesystem;

TEST(ProgramFolderTest, WritableExecutableFolderIsTheRoot) {
    TempFolder temp;
    EXPECT_EQ(ProgramFolder::resolve(temp.path(), temp / "user"), temp.path());
    EXPECT_FALSE(fs::exists(temp / "user"));
}

TEST(ProgramFolderTest, ReadOnlyInstallIsCopiedToTheUserFolderOnce) {
    test::runWithoutPrivileges([] {
        TempFolder temp;
        temp.write("install/INI/Local.Ini", "[Skins]\nUseSkins=False\n");
        temp.write("install/INI/Database.Ini", "[Database]\nPassword=k\n");
        temp.write("install/Database/records.db", "db");
        fs::permissions(temp / "install", fs::perms::owner_read | fs::perms::owner_exec);

        const fs::path root = ProgramFolder::resolve(temp / "install", temp / "user");
        EXPECT_EQ(root, temp / "user");
        EXPECT_EQ(ReadINI("Skins", "UseSkins", ProgramFolder(root).localIni()), "False");
        EXPECT_TRUE(fs::is_directory(root / "visio files"));
        EXPECT_EQ(fs::status(ProgramFolder(root).databaseIni()).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);

        // The user's own changes survive the next start.
        WriteINI("Skins", "UseSkins", "True", ProgramFolder(root).localIni());
        ProgramFolder::resolve(temp / "install", temp / "user");
        EXPECT_EQ(ReadINI("Skins", "UseSkins", ProgramFolder(root).localIni()), "True");
    });
}

TEST(ProgramFolderTest, MissingKeySettingMeansTheDatabaseCannotBeOpened) {
    TempFolder temp;
    const ProgramFolder folder(temp.path());
    temp.write("INI/Database.Ini", "[Database]\n");
    EXPECT_THROW(openSchemaDatabase(folder), db::DbError);
}
