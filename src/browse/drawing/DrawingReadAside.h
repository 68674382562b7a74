#pragma once
// A saved drawing read for the windows without freezing them: a large one
// takes seconds to read, so it is read aside (workAside) while `waiting`,
// the window's yield, keeps them painting and answering.

#include "core/ReportFileCheck.h"
#include "draw/render/RenderedDrawing.h"

#include <string>

namespace qm::browse {

// The drawing file at path; empty when it cannot be read.
draw::RenderedDrawing readDrawingAside(const std::string& path, const YieldHook& waiting);

}  // namespace qm::browse
