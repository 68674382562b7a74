#include "browse/model/NodeDrawingFile.h"

#include "core/DrawingPath.h"

#include <filesystem>

namespace qm::browse {

std::string existingNodeDrawing(const std::string& drawingFolder, const std::string& schema,
                                const std::string& nodeText) {
    // Without a folder the name would be taken relative to the working folder.
    if (drawingFolder.empty()) return "";
    const std::filesystem::path path = drawingFilePath(drawingFolder, schema, nodeText);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path.string() : "";
}

}  // namespace qm::browse
