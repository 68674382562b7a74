#pragma once
// Writes a set of named parts as a zip package. The package is written to a
// temporary file beside the target and renamed over it, so a failed write
// leaves any earlier file untouched.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qm::draw {

struct PackagePart {
    std::string name;     // "visio/document.xml"
    std::string content;
};

// Throws DrawError when the package cannot be written.
void writeZipPackage(const std::vector<PackagePart>& parts, const std::filesystem::path& path);

}  // namespace qm::draw
