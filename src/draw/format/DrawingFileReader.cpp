/*
 * Turns a drawing file on disk into a RenderedDrawing by streaming it through libvisio into a
 * DrawingRecorder. Each failed step becomes a DrawError naming the path: no regular file, a stream
 * libvisio does not support, a failed parse, or a result without pages.
 */
#include "draw/format/DrawingFileReader.h"

#include "draw/model/CNumberLocale.h"
#include "draw/model/DrawError.h"
#include "draw/format/DrawingRecorder.h"

#include <libvisio/libvisio.h>
#include <librevenge-stream/librevenge-stream.h>

#include <system_error>

namespace qm::draw {

RenderedDrawing readDrawingFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload keeps is_regular_file from throwing, so any filesystem error is
    // reported as a missing file.
    if (!std::filesystem::is_regular_file(path, error))
        throw DrawError("The drawing file does not exist: " + path.string());
    CNumberLocale numbers;  // the file's numbers are in the C form
    librevenge::RVNGFileStream input(path.c_str());
    if (!libvisio::VisioDocument::isSupported(&input)) throw DrawError("Not a drawing file: " + path.string());
    DrawingRecorder recorder;
    if (!libvisio::VisioDocument::parse(&input, &recorder))
        throw DrawError("The drawing file could not be read: " + path.string());
    RenderedDrawing drawing = recorder.take();
    if (drawing.pages.empty()) throw DrawError("The drawing file has no pages: " + path.string());
    return drawing;
}

}  // namespace qm::draw
