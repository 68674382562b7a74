/*
 * Runs a command through popen with standard error joined to standard output and reads all of it.
 * It then turns pclose's wait status into the exit code, or -1 when popen fails or the command did
 * not exit normally.
 */
#include "ShellCommand.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace qm::test {

CommandResult runCommand(const std::string& command) {
    CommandResult r{0, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, {}};
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace qm::test
