/*
 * Sorts a name from the file dialog into one of four verdicts, checked in order: empty, drawing
 * extension, then whether a regular file exists.
 */
#include "browse/model/ChosenDrawingFile.h"

#include "core/TextUtil.h"

#include <filesystem>

namespace qm::browse {

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

ChosenDrawingFile judgeChosenDrawingFile(const std::string& name) {
    if (name.empty()) return ChosenDrawingFile::NotSelected;
    const std::string upper = toUpperAscii(name);
    // Upper-casing first lets "plan.Vsdx" pass as well as "PLAN.VSD".
    if (!endsWith(upper, ".VSD") && !endsWith(upper, ".VSDX")) return ChosenDrawingFile::NotADrawing;
    std::error_code ec;
    // A failing check counts as Missing instead of throwing.
    if (!std::filesystem::is_regular_file(name, ec)) return ChosenDrawingFile::Missing;
    return ChosenDrawingFile::Accepted;
}

}  // namespace qm::browse
