#pragma once
// Steps every drawing run shares: passing over a failing step, a new drawing
// from the flowchart template, the check that the templates and stencils
// load, the save of the finished drawing and the drawing it shows, and a
// schema's entry records.

#include "draw/model/Application.h"
#include "draw/render/RenderedDrawing.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qm::db {
class Connection;
}

namespace qm::draw {

class Page;

// A failing drawing step is passed over and the drawing goes on.
template <typename Step>
void attempt(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

// A new drawing from the flowchart template; its first page, or null.
Page* startDrawing(Application& app);

// True when the flowchart template and the stencils of the page routines load.
bool libraryLoads(const TextMeasurer& measurer, const DrawingLibrary& library);

// Writes the finished drawing at path, its folder made when missing. Throws
// when it cannot be saved. A large page takes seconds: it is written aside
// (workAside) while `waiting`, the window's yield, keeps the windows answering.
void saveDrawing(Page& page, const std::filesystem::path& path, const std::function<void()>& waiting = {});

// The saved drawing as reading its file back gives it, made from the page's
// document aside (as saveDrawing writes it) so that showing it needs no read
// of the file; no pages when it cannot be made, and the file is to be read.
RenderedDrawing savedDrawingAside(Page& page, const std::function<void()>& waiting = {});

// The schema's entry records in the table's order; rows without a name are left out.
std::vector<std::string> entryRecordsOf(const db::Connection& db, const std::string& schema);

}  // namespace qm::draw
