#pragma once
// A copy of a database file as one clean file, whatever state a program left
// the original in: a log or a hot journal beside it is copied with it into a
// private folder, where the engine plays it in, and the copy is then written
// out through the engine's backup. The original and its folder are only read.

#include <filesystem>
#include <functional>
#include <string>

namespace qm {

// Writes target from source (target must not exist; its folder must). The
// key is asked for only when source has a log or journal beside it. On
// failure nothing is left at target, and the exception names the file and
// the reason.
void copyDatabaseClean(const std::filesystem::path& source, const std::filesystem::path& target,
                       const std::function<std::string()>& key);

}  // namespace qm
