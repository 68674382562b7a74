#include "core/ProgramFolder.h"

#include "core/IniFile.h"
#include "core/SchemaDatabase.h"
#include "TestFolder.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

using namespace qm;
using qm::test::TempFolder;
namespace fs = std::filesystem;

TEST(ProgramFolderTest, WritableExecutableFolderIsTheRoot) {
    TempFolder temp;
    EXPECT_EQ(ProgramFolder::resolve(temp.path(), temp / "user"), temp.path());
    EXPECT_FALSE(fs::exists(temp / "user"));
}

TEST(ProgramFolderTest, ReadOnlyInstallIsCopiedToTheUserFolderOnceAndTheCopyIsTheUsersToWrite) {
    test::runWithoutPrivileges([] {
        TempFolder temp;
        temp.write("install/INI/Local.Ini", "[Skins]\nUseSkins=False\n");
        temp.write("install/INI/Database.Ini", "[Database]\nPassword=k\n");
        temp.write("install/INI/ProcessLog.Txt", "a line\r\n");
        temp.write("install/Database/records.db", "db");
        temp.write("install/Skins/Blue Steel/Skins.INI", "[Skin]\n");
        temp.write("install/Skins/Blue Steel/Bitmaps/top.bmp", "BM");
        // Installed read-only throughout: no write permission on any file or folder.
        const fs::perms file = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const fs::perms folder = file | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        std::vector<fs::path> installed;
        for (const auto& entry : fs::recursive_directory_iterator(temp / "install")) installed.push_back(entry.path());
        for (const fs::path& path : installed) fs::permissions(path, fs::is_directory(path) ? folder : file);
        fs::permissions(temp / "install", folder);

        const fs::path root = ProgramFolder::resolve(temp / "install", temp / "user");
        EXPECT_EQ(root, temp / "user");
        EXPECT_EQ(ReadINI("Skins", "UseSkins", ProgramFolder(root).localIni()), "False");
        EXPECT_TRUE(fs::is_directory(root / "visio files"));
        EXPECT_EQ(fs::status(ProgramFolder(root).databaseIni()).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        // Every file and folder copied can be written by the user.
        for (const fs::path& path : installed) {
            const fs::path copy = root / path.lexically_relative(temp / "install");
            EXPECT_TRUE(fs::exists(copy)) << copy;
            EXPECT_EQ(access(copy.c_str(), W_OK), 0) << copy;
        }

        // The user's own changes survive the next start.
        WriteINI("Skins", "UseSkins", "True", ProgramFolder(root).localIni());
        ProgramFolder::resolve(temp / "install", temp / "user");
        EXPECT_EQ(ReadINI("Skins", "UseSkins", ProgramFolder(root).localIni()), "True");

        fs::permissions(temp / "install", fs::perms::owner_all, fs::perm_options::add);
        for (const fs::path& path : installed) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    });
}

TEST(ProgramFolderTest, MissingKeySettingMeansTheDatabaseCannotBeOpened) {
    TempFolder temp;
    const ProgramFolder folder(temp.path());
    temp.write("INI/Database.Ini", "[Database]\n");
    EXPECT_THROW(openSchemaDatabase(folder), db::DbError);
}
