// Programs sharing the schema database: a reader never holds up a writer,
// and a database no program holds is one plain file that a user who cannot
// write it can still read.

#include "core/Database.h"
#include "core/SchemaDatabase.h"

#include "ShellCommand.h"
#include "TableDump.h"
#include "TestFolder.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

using namespace qm;
using qm::test::quoted;
using qm::test::runCommand;
using qm::test::filesIn;
using qm::test::TestProgramFolder;
namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(QM_TOOL_PATH) + " ";

// The journal mode the file itself records, read by the engine's own shell
// with nothing of ours in between.
std::string recordedJournalMode(const fs::path& file) {
    const test::CommandResult r = runCommand("printf \"PRAGMA key='%s';\\nPRAGMA journal_mode;\\n\" " +
                                             std::string(test::kTestKey) + " | sqlcipher " + quoted(file));
    return r.output;
}

std::int64_t parentRows(const db::Connection& db) {
    return std::stoll(db.query("SELECT count(*) FROM Parents").front().at(0).value_or("0"));
}

TEST(DatabaseSharingTest, AReaderHoldingItsSnapshotNeverMakesAnExtractionFail) {
    TestProgramFolder program;
    const db::Connection reader = program.open();
    reader.execute("BEGIN");
    ASSERT_EQ(parentRows(reader), 0);

    // The extraction runs and commits in another program while the reader
    // holds its read for the whole of it, past the writer's wait for locks.
    const test::CommandResult extracted =
        runCommand(kTool + "extract " + quoted(program.root()) + " " + quoted(QM_TEST_DATA "/ordschm.text"));
    EXPECT_EQ(extracted.status, 0) << extracted.output;

    // The reader kept the state it began with, and sees the rows once it
    // starts again.
    EXPECT_EQ(parentRows(reader), 0);
    reader.execute("COMMIT");
    EXPECT_GT(parentRows(reader), 0);
}

TEST(DatabaseSharingTest, AJobCopyTakenWhileAnotherProgramWritesIsOneConsistentFile) {
    TestProgramFolder program;
    const db::Connection source = program.open();
    const db::Connection writer = program.open();
    writer.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'COMMITTED')");
    db::Transaction pending(writer);
    writer.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'PENDING')");

    const fs::path job = program.root() / "batchjobs" / "Nightly" / "Nightly.db";
    fs::create_directories(job.parent_path());
    source.copyTo(job);
    pending.commit();

    EXPECT_EQ(filesIn(job.parent_path()), std::set<std::string>{"Nightly.db"});
    EXPECT_NE(recordedJournalMode(job).find("delete"), std::string::npos);
    const db::Connection copy = db::Connection::open(job, test::kTestKey);
    const db::Result rows = copy.query("SELECT Recordname FROM Parents");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("Recordname"), "COMMITTED");
    EXPECT_EQ(parentRows(source), 2);
}

TEST(DatabaseSharingTest, WhileOpenTheDatabaseKeepsALogAndTheLastToCloseLeavesOneFile) {
    TestProgramFolder program;
    const fs::path folder = program.folder().database().parent_path();
    {
        db::Connection first = program.open();
        db::Connection second = program.open();
        first.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'R')");
        EXPECT_TRUE(filesIn(folder).count("records.db-wal"));
        first.close();
        // The other connection still has it open: the log stays.
        EXPECT_TRUE(filesIn(folder).count("records.db-wal"));
        EXPECT_EQ(parentRows(second), 1);
    }
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"records.db"});
    EXPECT_NE(recordedJournalMode(program.folder().database()).find("delete"), std::string::npos);

    // The same after whole programs that wrote and read it.
    ASSERT_EQ(runCommand(kTool + "extract " + quoted(program.root()) + " " + quoted(QM_TEST_DATA "/ordschm.text"))
                  .status,
              0);
    ASSERT_EQ(runCommand(kTool + "dump " + quoted(program.root())).status, 0);
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"records.db"});
    EXPECT_NE(recordedJournalMode(program.folder().database()).find("delete"), std::string::npos);
}

TEST(DatabaseSharingTest, ProgramsClosingAtTheSameMomentStillLeaveOneFile) {
    TestProgramFolder program;
    const fs::path file = program.folder().database();
    // Each round: several programs open the database, wait until all have
    // it open, and close together.
    for (int round = 0; round < 5; ++round) {
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 4; ++i) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(ready[0]);
                close(go[1]);
                db::Connection connection = db::Connection::open(file, test::kTestKey);
                connection.execute("INSERT INTO Parents (schemaname, Recordname) VALUES ('S', 'R')");
                char c = 'r';
                if (write(ready[1], &c, 1) != 1) _exit(2);
                if (read(go[0], &c, 1) < 0) _exit(2);
                connection.close();
                _exit(0);
            }
            children.push_back(child);
        }
        close(ready[1]);
        close(go[0]);
        char c;
        for (std::size_t i = 0; i < children.size(); ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(go[1]);  // every child's read returns at once
        close(ready[0]);
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(filesIn(file.parent_path()), std::set<std::string>{"records.db"}) << "round " << round;
        EXPECT_NE(recordedJournalMode(file).find("delete"), std::string::npos) << "round " << round;
    }
    EXPECT_EQ(parentRows(program.open()), 20);
}

// Sets the modes of a folder and everything in it: folders get the file
// mode with search added wherever reading is allowed.
void setModesUnder(const fs::path& root, fs::perms files) {
    const fs::perms folders = files | ((files & fs::perms::owner_read) != fs::perms::none ? fs::perms::owner_exec : fs::perms::none) |
                              ((files & fs::perms::group_read) != fs::perms::none ? fs::perms::group_exec : fs::perms::none) |
                              ((files & fs::perms::others_read) != fs::perms::none ? fs::perms::others_exec : fs::perms::none);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        fs::permissions(entry.path(), entry.is_directory() ? folders : files);
    fs::permissions(root, folders);
}

TEST(DatabaseSharingTest, AReadOnlyCopyIsReadByAUserWhoCannotWriteIt) {
    TestProgramFolder program;
    ASSERT_EQ(runCommand(kTool + "extract " + quoted(program.root()) + " " + quoted(QM_TEST_DATA "/ordschm.text"))
                  .status,
              0);
    const std::string expected = tools::dumpSchemaTables(program.open());

    // An installed copy: every folder and file read-only for everyone, the
    // key setting included; and the tool where any user can run it.
    test::TempFolder installed;
    fs::copy(program.root(), installed / "program", fs::copy_options::recursive);
    fs::copy_file(QM_TOOL_PATH, installed / "qm-tool");
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    setModesUnder(installed.path(), readable);
    fs::permissions(installed / "qm-tool", readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);

    const fs::path root = installed / "program";
    test::runWithoutPrivileges([&] {
        ASSERT_NE(access((root / "Database").c_str(), W_OK), 0);
        ASSERT_NE(access((root / "Database" / "records.db").c_str(), W_OK), 0);
        const test::CommandResult dump = runCommand(quoted(installed / "qm-tool") + " dump " + quoted(root));
        EXPECT_EQ(dump.status, 0) << dump.output;
        EXPECT_EQ(dump.output, expected);
    });
    EXPECT_EQ(filesIn(root / "Database"), std::set<std::string>{"records.db"});
    setModesUnder(installed.path(), fs::perms::owner_all);
}

}  // namespace
