#include "core/ProgramFolder.h"

#include "core/IniFile.h"
#include "core/SchemaDatabase.h"
#include "SchemaScript.h"
#include "ShellCommand.h"
#include "TableDump.h"
#include "TestFolder.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

using namespace qm;
using qm::test::filesIn;
using qm::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Sets the modes of everything under root (root included) to read-only for
// everyone, or gives the owner everything back.
void setReadOnlyUnder(const fs::path& root, bool readOnly) {
    const fs::perms file = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms folder = file | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    std::vector<fs::path> paths{root};
    for (const auto& entry : fs::recursive_directory_iterator(root)) paths.push_back(entry.path());
    for (const fs::path& path : paths) {
        if (!readOnly) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        else fs::permissions(path, fs::is_directory(path) ? folder : file);
    }
}

// An installed program folder: the key setting and a delivered database
// holding one schema of the administrator's.
void install(const TempFolder& temp) {
    temp.write("install/INI/Database.Ini", std::string("[Database]\r\nPassword=") + test::kTestKey + "\r\n");
    fs::create_directories(temp / "install/Database");
    const db::Connection db = tools::createSchemaDatabase(temp / "install/Database/records.db", test::kTestKey);
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('DELIVERED', 'R')");
}

// Someone ran a program on the installed folder itself and it was killed:
// the installed database has a log of other content beside it.
void leaveLogInTheInstall(const TempFolder& temp) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        db::Connection db = db::Connection::open(temp / "install/Database/records.db", test::kTestKey);
        db.execute("DELETE FROM Parents");
        for (int i = 0; i < 40; ++i)
            db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('ADMIN', ?)", {"R" + std::to_string(i)});
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(temp / "install/Database/records.db-wal"));
}

}  // namespace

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
        fs::create_directories(temp / "install/Database");
        tools::createSchemaDatabase(temp / "install/Database/records.db", "k").close();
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

// The user's own database came from the installed one; the installed one was
// left with a log. The log is never copied beside the user's database.
TEST(ProgramFolderTest, TheInstalledLogNeverReachesTheUsersOwnDatabase) {
    TempFolder temp;
    install(temp);
    fs::create_directories(temp / "user");
    fs::copy(temp / "install", temp / "user", fs::copy_options::recursive);
    {
        const db::Connection own = openSchemaDatabase(ProgramFolder(temp / "user"));
        own.execute("DELETE FROM Parents");
        own.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('MINE', 'R')");
    }
    const std::string before = tools::dumpSchemaTables(openSchemaDatabase(ProgramFolder(temp / "user")));
    leaveLogInTheInstall(temp);
    setReadOnlyUnder(temp / "install", true);
    test::handToUnprivilegedUser(temp.path());
    test::runWithoutPrivileges([&] {
        const fs::path root = ProgramFolder::resolve(temp / "install", temp / "user");
        EXPECT_EQ(filesIn(root / "Database"), std::set<std::string>{"records.db"});
        db::Connection db = openSchemaDatabase(ProgramFolder(root));
        EXPECT_EQ(tools::dumpSchemaTables(db), before);
        EXPECT_EQ(db.close(), "");
    });
    setReadOnlyUnder(temp / "install", false);
}

// A first run on an install left with a log: the user's copy is one clean
// file with everything the log held.
TEST(ProgramFolderTest, TheFirstCopyOfADatabaseLeftWithALogIsOneCleanFile) {
    TempFolder temp;
    install(temp);
    leaveLogInTheInstall(temp);
    setReadOnlyUnder(temp / "install", true);
    const fs::path home = temp / "home";
    fs::create_directories(home);
    test::handToUnprivilegedUser(temp.path());
    test::runWithoutPrivileges([&] {
        const fs::path root = ProgramFolder::resolve(temp / "install", home / "Quillmap");
        EXPECT_EQ(filesIn(root / "Database"), std::set<std::string>{"records.db"});
        const db::Connection db = openSchemaDatabase(ProgramFolder(root));
        EXPECT_EQ(db.query("SELECT count(*) FROM Parents WHERE schemaname = 'ADMIN'").front().at(0), "40");
        EXPECT_EQ(db.query("PRAGMA integrity_check").front().at(0), "ok");
        EXPECT_EQ(filesIn(home), std::set<std::string>{"Quillmap"});
    });
    setReadOnlyUnder(temp / "install", false);
}

// A first copy that fails (a key file the user may not read) leaves no half
// folder behind, and says which file and why.
TEST(ProgramFolderTest, AFirstCopyThatFailsLeavesNothingAndNamesTheFile) {
    TempFolder temp;
    install(temp);
    temp.write("install/Skins/Blue Steel/Skins.INI", "[Skin]\n");
    setReadOnlyUnder(temp / "install", true);
    fs::permissions(temp / "install/INI/Database.Ini", fs::perms::none);
    const fs::path home = temp / "home";
    fs::create_directories(home);
    test::handToUnprivilegedUser(temp.path());
    test::runWithoutPrivileges([&] {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                ProgramFolder::resolve(temp / "install", home / "Quillmap");
                FAIL() << "the key file cannot be read";
            } catch (const std::exception& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find("Cannot copy " + (temp / "install/INI/Database.Ini").string()),
                          std::string::npos)
                    << message;
                EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
            }
            EXPECT_TRUE(fs::is_empty(home)) << "attempt " << attempt;
        }
    });
    setReadOnlyUnder(temp / "install", false);
}
