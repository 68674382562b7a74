#pragma once
// Writes a drawing document as a .vsdx package: content types,
// relationships, the document with its colours, fonts and style sheet,
// pages with shapes (cells, full geometry, text runs) and connects, masters,
// windows and document properties.

#include "draw/format/ZipPackage.h"

#include <filesystem>

namespace qm::draw {

class Document;

// Throws DrawError when the file cannot be written; an earlier file at the
// path then stays as it was.
void writeVsdx(Document& document, const std::filesystem::path& path,
               PackageCompression compression = PackageCompression::Packed);

}  // namespace qm::draw
