#include "diagram/DrawingSteps.h"

#include "core/Database.h"
#include "draw/format/DrawingAsSaved.h"
#include "draw/format/VsdxWriter.h"
#include "draw/layout/LayoutAside.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/DrawError.h"
#include "draw/model/Page.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qm::draw {

Page* startDrawing(Application& app) {
    app.setAlertResponse(1);
    Page* page = nullptr;
    attempt([&] {
        app.documents().add(kFlowchartTemplate);
        page = &app.documents().item(1).page(1);
    });
    return page;
}

bool libraryLoads(const TextMeasurer& measurer, const DrawingLibrary& library) {
    Application app(measurer, false, library);
    try {
        app.documents().add(kFlowchartTemplate);
        for (const char* stencil : {kFlowchartStencil, kBackgroundsStencil, kBordersStencil})
            app.documents().openEx(stencil, 6);
        return true;
    } catch (...) {
        return false;
    }
}

void saveDrawing(Page& page, const std::filesystem::path& path, const std::function<void()>& waiting) {
#if defined(__GLIBC__)
    // The layout of a large page freed hundreds of megabytes in many small
    // pieces, which the allocator keeps; the page's text, as large again,
    // would come on top of them.
    malloc_trim(0);
#endif
    workAside(
        [&] {
            // A bare file name lies in the working folder, which is there.
            if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
            writeVsdx(page.document(), path);
        },
        waiting);
}

RenderedDrawing savedDrawingAside(Page& page, const std::function<void()>& waiting) {
    RenderedDrawing drawing;
    workAside(
        [&] {
            try {
                drawing = drawingAsSaved(page.document());
            } catch (const DrawError&) {
                drawing = {};
            }
        },
        waiting);
    return drawing;
}

std::vector<std::string> entryRecordsOf(const db::Connection& db, const std::string& schema) {
    std::vector<std::string> names;
    for (const auto& row : db.query("SELECT Recordname FROM Parents WHERE schemaname = ? ORDER BY rowid", {schema}))
        if (const db::Value& name = row["Recordname"]) names.push_back(*name);
    return names;
}

}  // namespace qm::draw
