#pragma once
// What the drawing viewer's OPEN FILE makes of the name the file dialog gave.

#include <string>

namespace qm::browse {

enum class ChosenDrawingFile {
    NotSelected,  // the dialog was cancelled or gave no name
    NotADrawing,  // the name does not end in .vsd or .vsdx (any letter case)
    Missing,      // a drawing's name, but no file of that name exists
    Accepted,
};

ChosenDrawingFile judgeChosenDrawingFile(const std::string& name);

}  // namespace qm::browse
