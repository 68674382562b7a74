#include "draw/render/LaidOutDrawing.h"

#include "draw/format/DrawingFileReader.h"
#include "draw/model/DrawError.h"
#include "draw/render/QtTextMeasurer.h"
#include "draw/render/TextBoxLayout.h"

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
    return layOutDrawing(std::move(drawing));
}

}  // namespace qm::draw
