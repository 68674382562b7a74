#pragma once
// File modes do not bind the superuser, and CI runs as root. A test that
// needs them runs its body through this: as root, in a child process that
// has dropped to an unprivileged user; otherwise right here.

#include <functional>

namespace qm::test {

// The body's failures are reported as the test's own (the child prints
// them and its exit status fails the test).
void runWithoutPrivileges(const std::function<void()>& body);

}  // namespace qm::test
