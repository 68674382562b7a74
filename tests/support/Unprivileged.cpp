/*
 * Runs test code without root's powers. As root, runWithoutPrivileges forks a child that drops to
 * the 65534 account and runs the body, and the parent fails the test unless the child exits with
 * 0. Otherwise the body runs directly. handToUnprivilegedUser chowns a fixture tree to that
 * account so the child can use it.
 */
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <system_error>

namespace qm::test {

namespace {
// The conventional unprivileged account.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
}  // namespace

void runWithoutPrivileges(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    // Buffers are flushed before the fork so their pending output is not written twice, once by
    // each process.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        // Supplementary groups and the group must be dropped while still root, since after setuid
        // the process can no longer change them. Any failure ends the child with 2.
        if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0) _exit(2);
        // The child never returns into the test program: an exception ends it too.
        try {
            body();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected exception: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "unexpected exception";
        }
        std::cout.flush();
        std::fflush(nullptr);
        // _exit leaves at once without running exit handlers, and the code is 1 when any failure
        // was recorded.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged run failed (status " << status << ")";
}

void handToUnprivilegedUser(const std::filesystem::path& folder) {
    if (geteuid() != 0) return;
    // lchown changes a symbolic link itself, not the file it points to.
    ASSERT_EQ(lchown(folder.c_str(), kNobody, kNoGroup), 0) << folder;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNoGroup), 0) << entry.path();
    ASSERT_FALSE(ec) << ec.message();
}

}  // namespace qm::test
