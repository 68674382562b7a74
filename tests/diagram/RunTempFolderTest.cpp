// Drawing runs' temporary folders: a run's own folder goes with the run, and
// the folders of runs that were killed are removed by the next start, while
// those of runs still going are kept.

#include "diagram/RunTempFolder.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace qm::draw {
namespace {

namespace fs = std::filesystem;

// A run in a program of its own: a child process that makes its run folder
// with a preview in it and waits to be killed.
class RunInAnotherProgram {
public:
    explicit RunInAnotherProgram(const fs::path& temp) {
        int channel[2];
        if (pipe(channel) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(channel[0]);
            RunTempFolder run(temp);
            std::ofstream(run.path() / "7.055475.vsdx") << "preview";
            const std::string path = run.path().string();
            if (write(channel[1], path.data(), path.size()) < 0) _exit(1);
            close(channel[1]);
            for (;;) pause();
        }
        close(channel[1]);
        char buffer[4096];
        ssize_t n;
        std::string path;
        while ((n = read(channel[0], buffer, sizeof buffer)) > 0) path.append(buffer, static_cast<std::size_t>(n));
        close(channel[0]);
        folder_ = path;
    }
    ~RunInAnotherProgram() { kill9(); }

    const fs::path& folder() const { return folder_; }
    void kill9() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    fs::path folder_;
};

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(RunTempFolderTest, ARunsFolderGoesWithTheRunAndTempWhenNothingElseIsInIt) {
    test::TempFolder root;
    const fs::path temp = root / "Temp";
    fs::path made;
    {
        RunTempFolder run(temp);
        made = run.path();
        EXPECT_TRUE(fs::is_directory(made));
        EXPECT_EQ(made.parent_path(), temp);
        std::ofstream(made / "1.vsdx") << "preview";
    }
    EXPECT_FALSE(fs::exists(made));
    EXPECT_FALSE(fs::exists(temp));
}

TEST(RunTempFolderTest, AStartRemovesTheFoldersOfKilledRunsAndKeepsThoseOfRunsStillGoing) {
    test::TempFolder root;
    const fs::path temp = root / "Temp";
    RunInAnotherProgram killed(temp), going(temp);
    ASSERT_TRUE(fs::is_directory(killed.folder()));
    ASSERT_TRUE(fs::is_directory(going.folder()));
    killed.kill9();
    ASSERT_TRUE(fs::exists(killed.folder() / "7.055475.vsdx"));  // what a kill leaves
    const RunTempFolder here(temp);
    std::ofstream(temp / "notes.txt") << "not a run's";
    fs::create_directories(temp / "run-of-an-older-build");  // no run holds it

    RunTempFolder::removeLeftOvers(temp);
    EXPECT_EQ(namesIn(temp), (std::set<std::string>{going.folder().filename().string(),
                                                    here.path().filename().string(), "notes.txt"}));
    EXPECT_TRUE(fs::exists(going.folder() / "7.055475.vsdx"));

    going.kill9();
    fs::remove(temp / "notes.txt");
    RunTempFolder::removeLeftOvers(temp);
    EXPECT_EQ(namesIn(temp), std::set<std::string>{here.path().filename().string()});
}

TEST(RunTempFolderTest, NoTempFolderIsNothingToRemove) {
    test::TempFolder root;
    EXPECT_NO_THROW(RunTempFolder::removeLeftOvers(root / "Temp"));
    EXPECT_FALSE(fs::exists(root / "Temp"));
}

}  // namespace
}  // namespace qm::draw
