#include "draw/render/LaidOutDrawing.h"

#include "draw/format/DrawingFileReader.h"
#include "draw/model/DrawError.h"
#include "draw/render/QtTextMeasurer.h"
#include "draw/render/TextBoxLayout.h"

#include <malloc.h>

namespace qm::draw {

LaidOutDrawing layOutDrawing(RenderedDrawing drawing) {
    try {
        // Made and dropped here: its font caches belong to this thread.
        const QtTextMeasurer measurer;
        layoutText(drawing, measurer);
    } catch (const DrawError&) {
        return {};
    }
    return std::make_shared<const RenderedDrawing>(std::move(drawing));
}

LaidOutDrawing readLaidOutDrawing(const std::string& path) {
    RenderedDrawing drawing;
    try {
        drawing = readDrawingFile(path);
    } catch (const DrawError&) {
        return {};
    }
    LaidOutDrawing laidOut = layOutDrawing(std::move(drawing));
    // Reading a large file takes hundreds of megabytes that are all freed by
    // now; the allocator keeps them unless asked to give them back.
    malloc_trim(0);
    return laidOut;
}

}  // namespace qm::draw
