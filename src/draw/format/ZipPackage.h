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

// Packed parts are deflated; stored parts are written as they are, which is
// quicker for a file that is read back once and deleted.
enum class PackageCompression { Packed, Stored };

// Throws DrawError when the package cannot be written.
void writeZipPackage(const std::vector<PackagePart>& parts, const std::filesystem::path& path,
                     PackageCompression compression = PackageCompression::Packed);

}  // namespace qm::draw
