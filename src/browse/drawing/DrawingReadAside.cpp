/*
 * Reads and lays out a saved drawing inside workAside, handing on the waiting hook. The lambdas
 * write into locals captured by reference, which are returned once workAside has returned.
 */
#include "browse/drawing/DrawingReadAside.h"

#include "draw/layout/LayoutAside.h"

namespace qm::browse {

draw::LaidOutDrawing readDrawingAside(const std::string& path, const YieldHook& waiting) {
    draw::LaidOutDrawing drawing;
    draw::workAside([&] { drawing = draw::readLaidOutDrawing(path); }, waiting);
    return drawing;
}

draw::LaidOutDrawing layOutDrawingAside(const std::string& path, draw::RenderedDrawing drawing,
                                        const YieldHook& waiting) {
    draw::LaidOutDrawing laidOut;
    draw::workAside(
        [&] {
            // A drawing with no pages skips the layout. If the layout was skipped or gave null,
            // the file at path is read instead.
            if (!drawing.pages.empty()) laidOut = draw::layOutDrawing(std::move(drawing));
            if (!laidOut) laidOut = draw::readLaidOutDrawing(path);
        },
        waiting);
    return laidOut;
}

}  // namespace qm::browse
