#include "browse/drawing/DrawingReadAside.h"

#include "draw/layout/LayoutAside.h"

namespace qm::browse {

draw::LaidOutDrawing readDrawingAside(const std::string& path, const YieldHook& waiting) {
    draw::LaidOutDrawing drawing;
    draw::workAside([&] { drawing = draw::readLaidOutDrawing(path); }, waiting);
    return drawing;
}

}  // namespace qm::browse
