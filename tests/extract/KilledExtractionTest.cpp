// An extraction killed at any moment leaves the schema database with the
// content it had before or with the whole new content, never a mix, and the
// next program that opens it recovers it to one sound file.

#include "GeneratedReport.h"

#include "ShellCommand.h"
#include "TableDump.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace qm;
using qm::test::quoted;
using qm::test::runCommand;
using qm::test::TestProgramFolder;
namespace fs = std::filesystem;

namespace {

// Starts `qm-tool extract ROOT REPORT --wipe` with its output discarded.
pid_t startExtraction(const fs::path& root, const fs::path& report) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string tool = QM_TOOL_PATH, command = "extract", rootText = root.string(), reportText = report.string(),
                wipe = "--wipe";
    char* argv[] = {tool.data(), command.data(), rootText.data(), reportText.data(), wipe.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

TEST(KilledExtractionTest, AKillAtAnyMomentLeavesTheOldOrTheWholeNewContent) {
    TestProgramFolder program;
    const fs::path database = program.folder().database();
    const fs::path report = program.root() / "large.text";
    std::ofstream(report, std::ios::binary) << bench::generateReport(400).text;

    ASSERT_EQ(runCommand(std::string(QM_TOOL_PATH) + " extract " + quoted(program.root()) + " " +
                         quoted(QM_TEST_DATA "/ordschm.text"))
                  .status,
              0);
    const std::string before = tools::dumpSchemaTables(program.open());
    const fs::path start = program.root() / "start.db";
    fs::copy_file(database, start);

    // One whole run gives the new content and the length of a run.
    const auto began = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(startExtraction(program.root(), report), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto length = std::chrono::steady_clock::now() - began;
    const std::string after = tools::dumpSchemaTables(program.open());
    ASSERT_NE(before, after);

    // Kills spread over the run, from its start to its commit.
    int killedWithALog = 0;
    constexpr int kKills = 8;
    for (int i = 0; i < kKills; ++i) {
        fs::copy_file(start, database, fs::copy_options::overwrite_existing);
        const pid_t child = startExtraction(program.root(), report);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(length * (2 * i + 1) / (2 * kKills));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && fs::exists(database.string() + "-wal")) ++killedWithALog;

        db::Connection db = program.open();
        EXPECT_EQ(db.query("PRAGMA integrity_check").front().at(0), db::Value("ok")) << "kill " << i;
        const std::string content = tools::dumpSchemaTables(db);
        EXPECT_TRUE(content == before || content == after) << "kill " << i;
        db.close();
        EXPECT_FALSE(fs::exists(database.string() + "-wal")) << "kill " << i;
        EXPECT_FALSE(fs::exists(database.string() + "-shm")) << "kill " << i;
    }
    // The kills did land in runs that were writing through their log.
    EXPECT_GT(killedWithALog, 0);
}

}  // namespace
