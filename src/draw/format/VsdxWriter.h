#pragma once
// Writes a drawing document as a .vsdx package: content types,
// relationships, the document with its colours, fonts and style sheet,
// pages with shapes (cells, full geometry, text runs) and connects, masters,
// windows and document properties.

#include "draw/format/ZipPackage.h"

#include <filesystem>
#include <vector>

namespace qm::draw {

class Document;

// The package's parts: the dearest step of a save, so one state of a
// drawing written to two files makes them once. Throws DrawError for a
// document that is not a drawing.
std::vector<PackagePart> vsdxParts(Document& document);

// Throws DrawError when the file cannot be written; an earlier file at the
// path then stays as it was.
void writeVsdx(Document& document, const std::filesystem::path& path,
               PackageCompression compression = PackageCompression::Packed);

}  // namespace qm::draw
