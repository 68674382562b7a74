#include "browse/drawing/DrawingReadAside.h"

#include "draw/format/DrawingFileReader.h"
#include "draw/layout/LayoutAside.h"
#include "draw/model/DrawError.h"

namespace qm::browse {

draw::RenderedDrawing readDrawingAside(const std::string& path, const YieldHook& waiting) {
    draw::RenderedDrawing drawing;
    draw::workAside(
        [&] {
            try {
                drawing = draw::readDrawingFile(path);
            } catch (const draw::DrawError&) {
                drawing = {};
            }
        },
        waiting);
    return drawing;
}

}  // namespace qm::browse
