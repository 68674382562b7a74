#pragma once
// The commands of qm-tool, one function each, grouped by subsystem.

#include <string>
#include <vector>

namespace qm::tools {

using Args = std::vector<std::string>;

// Prints the usage lines; returns the exit code for a wrong call.
int usage();

int initDbCommand(const Args& args);
int dumpCommand(const Args& args);
int extractCommand(const Args& args);
int sqlCommand(const Args& args);
int dsnsCommand(const Args& args);
int nextRunsCommand(const Args& args);
int drawCommand(const Args& args);
int runDueCommand(const Args& args);

}  // namespace qm::tools
