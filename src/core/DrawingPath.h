#pragma once
// The one place that builds drawing file paths (schema, record, batch and
// preview drawings). Drawings are written as .vsdx.

#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

inline constexpr const char* kDrawingExtension = ".vsdx";

// A schema, record or job name used as one file or folder name: kept as it
// stands (blanks included) except that it can never step out of its folder.
std::string safePathComponent(std::string_view name);

// folder/subfolder/stem.vsdx; an empty subfolder puts the file in folder itself.
std::filesystem::path drawingFilePath(const std::filesystem::path& folder, std::string_view subfolder,
                                      std::string_view stem);

}  // namespace qm
