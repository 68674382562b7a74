#pragma once
// Finds the saved drawing of a schema or record: the file that
// drawingFilePath names under the drawing folder, or a legacy .vsd of that
// name, the schema's folder and the file name matched without regard to
// letter case (names reach the browser upper-cased while the drawings keep
// the names' own spelling).

#include <string>

namespace qm::browse {

// The path of the existing drawing, or "" when there is none or no drawing
// folder is set.
std::string findSavedDrawing(const std::string& drawingFolder, const std::string& schema, const std::string& stem);

}  // namespace qm::browse
