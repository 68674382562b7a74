#pragma once
// File modes do not bind the superuser, and CI runs as root. A test that
// needs them runs its body through this: as root, in a child process that
// has dropped to an unprivileged user; otherwise right here.

#include <filesystem>
#include <functional>

namespace qm::test {

// The body's failures are reported as the test's own (the child prints
// them and its exit status fails the test).
void runWithoutPrivileges(const std::function<void()>& body);

// As root, gives the folder and everything in it to that unprivileged user,
// so that a body can work on a fixture made before it; otherwise nothing.
void handToUnprivilegedUser(const std::filesystem::path& folder);

}  // namespace qm::test
