#pragma once
// Reads a drawing file for showing and printing: our .vsdx files and the
// older binary and XML drawing formats, whatever the file's extension says.

#include "draw/render/RenderedDrawing.h"

#include <filesystem>

namespace qm::draw {

// Throws DrawError when the file is missing, not a drawing, or cannot be read.
RenderedDrawing readDrawingFile(const std::filesystem::path& path);

}  // namespace qm::draw
