#pragma once
// A saved drawing read and laid out for the windows without freezing them: a
// large one takes seconds, so it is done aside (workAside) while `waiting`,
// the window's yield, keeps them painting and answering. The windows that
// show it share the result.

#include "core/ReportFileCheck.h"
#include "draw/render/LaidOutDrawing.h"

#include <functional>
#include <string>

namespace qm::browse {

// Gives the drawing file at a path, read and laid out; null when it cannot be
// read or is not to be read.
using DrawingReader = std::function<draw::LaidOutDrawing(const std::string& path)>;

// The drawing file at path; null when it cannot be read.
draw::LaidOutDrawing readDrawingAside(const std::string& path, const YieldHook& waiting);

// A drawing made in memory as the file at path reads back, laid out; the file
// is read instead when the drawing has no pages or cannot be laid out.
draw::LaidOutDrawing layOutDrawingAside(const std::string& path, draw::RenderedDrawing drawing,
                                        const YieldHook& waiting);

}  // namespace qm::browse
