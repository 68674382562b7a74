#pragma once
// Puts new content in place of a file as one step: the content is written to
// a temporary file beside it (same folder, so the rename cannot cross file
// systems) and renamed over it, so a failed write leaves any earlier file
// untouched. The temporary is named after the file and the writing process;
// one left behind by a process that was killed is removed at the next write
// of the same name.

#include <filesystem>
#include <string_view>

#include <sys/types.h>

namespace qm::draw {

// Throws DrawError naming `path` and the reason when the content cannot be put in place.
void replaceFileContent(const std::filesystem::path& path, std::string_view content);

// The temporary that process `pid` writes `path` through: the file's name,
// ".tmp" and the process id, the file's name shortened (at a character
// boundary) so that the whole stays within the folder's name limit.
std::filesystem::path temporaryFor(const std::filesystem::path& path, pid_t pid);

// Removes the temporaries of `path` that processes no longer running left
// behind, also those an earlier version made with a further "." and six
// characters. Failures are ignored: a leftover is only untidy.
void removeStaleTemporaries(const std::filesystem::path& path);

}  // namespace qm::draw
