#pragma once
// The saved drawing of a tree node: the drawing named after the node's text
// in the schema's folder under the drawing folder, when that file exists.

#include <string>

namespace qm::browse {

// "" when the drawing folder is not set or no such file exists.
std::string existingNodeDrawing(const std::string& drawingFolder, const std::string& schema,
                                const std::string& nodeText);

}  // namespace qm::browse
