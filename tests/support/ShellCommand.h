#pragma once
// Runs a shell command for tests of the developer tools.

#include <filesystem>
#include <string>

namespace qm::test {

struct CommandResult {
    int status;          // the exit code; -1 when the command did not exit
    std::string output;  // standard output and standard error together
};

CommandResult runCommand(const std::string& command);

// The path in single quotes, for a shell command line.
std::string quoted(const std::filesystem::path& path);

}  // namespace qm::test
