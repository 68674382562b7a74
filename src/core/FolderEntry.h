#pragma once
// Names from settings files that are joined into paths below one of the
// program folder's folders, and how entries of those folders are found.

#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

// A plain name of an entry directly in a folder: not empty, no "/" or "\",
// not "." or "..".
bool isPlainFolderName(std::string_view name);

// The entry of that name in the folder: the exact name when it exists, else
// the first entry equal to it without regard to case, else folder / name.
std::filesystem::path findEntry(const std::filesystem::path& folder, const std::string& name);

}  // namespace qm
