/*
 * Builds drawing paths from names made safe: each "/" or NUL becomes "_", so a name can never add
 * a level to the path.
 */
#include "core/DrawingPath.h"

namespace qm {

std::string safePathComponent(std::string_view name) {
    std::string safe;
    for (char c : name) safe += (c == '/' || c == '\0') ? '_' : c;
    // A bare "." or ".." would name the folder itself or its parent, so it becomes "_" or "__".
    if (safe == "." || safe == "..") safe.assign(safe.size(), '_');
    return safe;
}

std::filesystem::path drawingFilePath(const std::filesystem::path& folder, std::string_view subfolder,
                                      std::string_view stem) {
    std::filesystem::path path = folder;
    if (!subfolder.empty()) path /= safePathComponent(subfolder);
    return path / (safePathComponent(stem) + kDrawingExtension);
}

}  // namespace qm
