#pragma once
// A drawing document as reading its saved file back gives it, made from the
// document itself: the same paths, text boxes and styles, page by page,
// without writing and parsing the file. It covers what the document model
// holds (the shapes this program's drawings are made of); files from
// elsewhere are still read through the file reader.

#include "draw/render/RenderedDrawing.h"

namespace qm::draw {

class Document;

// Reads the document's cells (evaluating formulas), so nothing else may use
// the document meanwhile. Throws DrawError for a document without pages or
// with a shape drawn in a way not made here (turned, mirrored, dashed).
RenderedDrawing drawingAsSaved(Document& document);

}  // namespace qm::draw
