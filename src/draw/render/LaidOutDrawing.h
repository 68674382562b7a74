#pragma once
// A drawing file read and its text laid out with the installed fonts, ready
// to paint. Reading and laying out a large drawing take seconds, so they are
// done on another thread; once made, a laid-out drawing is never changed, and
// every view that shows it shares the one copy.

#include "draw/render/RenderedDrawing.h"

#include <memory>
#include <string>

namespace qm::draw {

using LaidOutDrawing = std::shared_ptr<const RenderedDrawing>;

// Lays out the text of `drawing` with a measurer of the calling thread's own
// (fonts are measured on the thread that uses them). Empty when the text
// cannot be laid out.
LaidOutDrawing layOutDrawing(RenderedDrawing drawing);

// The drawing file at path, read and laid out as above; empty when it cannot
// be read or laid out.
LaidOutDrawing readLaidOutDrawing(const std::string& path);

}  // namespace qm::draw
