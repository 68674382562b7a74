// A database and the files the engine keeps beside it (its log, the log's
// index, its journal) are one thing: a log never meets another database, a
// committed change reaches the file itself, a close that cannot fold the log
// back says so, and a file that cannot be read is named with the reason.

#include "core/Database.h"
#include "core/LogBook.h"
#include "core/SchemaDatabase.h"

#include "SchemaScript.h"
#include "ShellCommand.h"
#include "TableDump.h"
#include "TestFolder.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <string>

using namespace qm;
using qm::test::quoted;
using qm::test::runCommand;
using qm::test::filesIn;
using qm::test::TempFolder;
using qm::test::TestProgramFolder;
namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(QM_TOOL_PATH) + " ";

// Runs body in a child process and gives its exit status; the child ends
// without closing anything, as a program that is killed does.
int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program that wrote rows of its own and was killed: the database is left
// with its log and the log's index beside it.
void leaveLogAsAKilledProgram(const fs::path& file, const std::string& schema) {
    ASSERT_EQ(inChild([&] {
                  db::Connection db = db::Connection::open(file, test::kTestKey);
                  for (int i = 0; i < 50; ++i)
                      db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)",
                                 {schema, "R" + std::to_string(i)});
                  _exit(0);  // with the connection open
                  return 0;
              }),
              0);
    ASSERT_TRUE(fs::exists(file.string() + "-wal"));
}

std::int64_t parentRows(const db::Connection& db) {
    return std::stoll(db.query("SELECT count(*) FROM Parents").front().at(0).value_or("0"));
}

std::string integrity(const db::Connection& db) { return db.query("PRAGMA integrity_check").front().at(0).value_or(""); }

// Sets a folder and everything in it read-only for everyone (or back).
void setReadOnlyUnder(const fs::path& root, bool readOnly) {
    const fs::perms files = readOnly ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                                     : fs::perms::owner_all;
    const fs::perms folders = readOnly ? files | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec
                                       : fs::perms::owner_all;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        fs::permissions(entry.path(), entry.is_directory() ? folders : files);
    fs::permissions(root, folders);
}

}  // namespace

// The old file is deleted and a new one made where it was, in each of the
// three ways a database is made: the old log is never read into the new one.
TEST(DatabaseSideFilesTest, ANewDatabaseNeverReadsTheLogOfTheFileItReplaces) {
    struct Way {
        const char* name;
        std::function<void(const TestProgramFolder&)> make;
    };
    const Way ways[] = {
        {"create", [](const TestProgramFolder& p) { tools::createSchemaDatabase(p.folder().database(), test::kTestKey); }},
        {"init-db",
         [](const TestProgramFolder& p) {
             const test::CommandResult r = runCommand(kTool + "init-db " + quoted(p.folder().database()));
             ASSERT_EQ(r.status, 0) << r.output;
         }},
        {"job copy",
         [](const TestProgramFolder& p) {
             TestProgramFolder source;
             source.open().copyTo(p.folder().database());
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        TestProgramFolder program;
        const fs::path file = program.folder().database();
        leaveLogAsAKilledProgram(file, "OLD");
        fs::remove(file);
        way.make(program);
        const db::Connection db = program.open();
        EXPECT_EQ(integrity(db), "ok");
        EXPECT_EQ(parentRows(db), 0);
    }
}

TEST(DatabaseSideFilesTest, InitDbOverAnExistingFileTakesItsLogAway) {
    TestProgramFolder program;
    const fs::path file = program.folder().database();
    leaveLogAsAKilledProgram(file, "OLD");
    const test::CommandResult r = runCommand(kTool + "init-db " + quoted(file));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(filesIn(file.parent_path()), std::set<std::string>{"records.db"});
    EXPECT_EQ(parentRows(program.open()), 0);
}

TEST(DatabaseSideFilesTest, EveryCommitReachesTheFileItself) {
    TestProgramFolder program;
    const db::Connection db = program.open();
    db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'ONE')");
    {
        db::Transaction t(db);
        db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'TWO')");
        t.commit();
    }
    // The file alone, taken while the program still has it open.
    TempFolder copy;
    fs::copy_file(program.folder().database(), copy / "records.db");
    EXPECT_EQ(parentRows(db::Connection::open(copy / "records.db", test::kTestKey)), 2);
}

// A close that cannot fold the log back (the disk is full) says so in the
// error log, naming the file, the reason and the log that belongs to it;
// what was committed is still there at the next open.
TEST(DatabaseSideFilesTest, AFoldThatFailsAtTheCloseIsLoggedAndLosesNothing) {
    TestProgramFolder program;
    const fs::path file = program.folder().database();
    const LogBook log(program.folder().iniFolder());
    const std::string rowText(400, 'x');
    const int status = inChild([&] {
        db::Connection db = program.open();
        const auto fill = [&](const std::string& schema, int count) {
            db::Transaction t(db);
            for (int i = 0; i < count; ++i)
                db.execute("INSERT INTO Parents (schemaname, Recordname) VALUES (?, ?)", {schema, rowText});
            t.commit();
        };
        // The log grows to a size it keeps; the file then stops growing,
        // as on a disk that is full: the log is rewritten within its size,
        // the file cannot take the pages the log holds.
        fill("FIRST", 600);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(fs::file_size(file)), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        try {
            fill("SECOND", 200);
        } catch (const db::DbError&) {
            return 4;
        }
        const std::string failure = closeDatabase(db, log, "Test", "Close");
        return failure.empty() ? 5 : 0;
    });
    ASSERT_EQ(status, 0);
    const std::string errors = test::readFile(log.errorLogPath());
    EXPECT_NE(errors.find("The database " + file.string() + " could not be made one file again"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("File too large"), std::string::npos) << errors;
    EXPECT_NE(errors.find(file.string() + "-wal belongs to the database"), std::string::npos) << errors;
    const db::Connection db = program.open();
    EXPECT_EQ(parentRows(db), 800);
    EXPECT_EQ(integrity(db), "ok");
}

TEST(DatabaseSideFilesTest, AnEmptyFileIsRefusedAndStaysAsItWas) {
    TestProgramFolder program;
    const fs::path file = program.folder().database();
    std::ofstream(file, std::ios::trunc).close();
    try {
        program.open();
        FAIL() << "an empty file is no database";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.description(),
                  "Cannot read the database " + file.string() + ": the file is empty (0 bytes) and holds no database");
    }
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(filesIn(file.parent_path()), std::set<std::string>{"records.db"});
}

TEST(DatabaseSideFilesTest, ADamagedFileIsNamedWithTheReason) {
    TestProgramFolder program;
    ASSERT_EQ(runCommand(kTool + "extract " + quoted(program.root()) + " " + quoted(QM_TEST_DATA "/ordschm.text")).status,
              0);
    const fs::path file = program.folder().database();
    // Pages past the first are overwritten, as a disk fault would.
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
        f << std::string(8192, '\x5a');
    }
    const test::CommandResult dump = runCommand(kTool + "dump " + quoted(program.root()));
    EXPECT_NE(dump.status, 0);
    EXPECT_NE(dump.output.find(file.string()), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("malformed"), std::string::npos) << dump.output;
}

// A copy of a folder that a killed program left, put where nobody may write:
// the engine cannot read the log there, and the message says why.
TEST(DatabaseSideFilesTest, AReadOnlyCopyOfAFolderLeftByAKilledProgramSaysWhyItCannotBeOpened) {
    TestProgramFolder program;
    leaveLogAsAKilledProgram(program.folder().database(), "LEFT");
    TempFolder copy;
    fs::copy(program.root(), copy / "program", fs::copy_options::recursive);
    fs::copy_file(QM_TOOL_PATH, copy / "qm-tool");
    setReadOnlyUnder(copy.path(), true);
    fs::permissions(copy / "qm-tool", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    const fs::path file = copy / "program" / "Database" / "records.db";
    test::runWithoutPrivileges([&] {
        const test::CommandResult dump = runCommand(quoted(copy / "qm-tool") + " dump " + quoted(copy / "program"));
        EXPECT_NE(dump.status, 0);
        for (const std::string& part : {"Cannot open the database " + file.string() + ": unable to open database file",
                                        "left with its log " + file.string() + "-wal",
                                        file.string() + "-shm"})
            EXPECT_NE(dump.output.find(part), std::string::npos) << part << "\n" << dump.output;
    });
    setReadOnlyUnder(copy.path(), false);
}

TEST(DatabaseSideFilesTest, AKeyFileThatCannotBeReadIsNotTakenForAMissingSetting) {
    TestProgramFolder program;
    const fs::path keyFile = program.folder().databaseIni();
    fs::permissions(keyFile, fs::perms::none);
    test::handToUnprivilegedUser(program.root());
    test::runWithoutPrivileges([&] {
        try {
            databaseKey(program.folder());
            FAIL() << "the key cannot be read";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(),
                      "The database password file " + keyFile.string() + " cannot be read: Permission denied");
        }
    });
    fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
}
