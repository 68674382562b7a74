#pragma once
// A saved drawing read and laid out for the windows without freezing them: a
// large one takes seconds, so it is done aside (workAside) while `waiting`,
// the window's yield, keeps them painting and answering. The windows that
// show it share the result.

#include "core/ReportFileCheck.h"
#include "draw/render/LaidOutDrawing.h"

#include <string>

namespace qm::browse {

// The drawing file at path; null when it cannot be read.
draw::LaidOutDrawing readDrawingAside(const std::string& path, const YieldHook& waiting);

}  // namespace qm::browse
