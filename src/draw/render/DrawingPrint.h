#pragma once
// Prints a drawing read for showing: every page, each fitted to the
// printer's page and turned to the page's own orientation.

#include "draw/render/RenderedDrawing.h"

class QPrinter;

namespace qm::draw {

// False when there is nothing to print or the printer refuses the job
// (it cannot be opened, a page cannot be added, or it ends in error).
bool printDrawing(const RenderedDrawing& drawing, QPrinter& printer);

}  // namespace qm::draw
