#include "diagram/DrawingPreview.h"

#include "diagram/RandomColors.h"
#include "draw/format/VsdxWriter.h"
#include "draw/model/Page.h"
#include "core/DrawingPath.h"

#include <charconv>

namespace qm::draw {

std::string previewFileName(double randomFraction) {
    const float number = static_cast<float>(randomFraction * 10);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 7).ptr;
    return std::string(text, end) + kDrawingExtension;
}

std::filesystem::path DrawingPreview::ShowDrawingPreview(Page& page) {
    if (!show_) return {};
    std::vector<PackagePart> parts;
    try {
        parts = vsdxParts(page.document());
    } catch (...) {
        return {};
    }
    return showCopy(parts);
}

void DrawingPreview::ShowPreviewAndSave(Page& page, const std::filesystem::path& path) {
    const std::vector<PackagePart> parts = vsdxParts(page.document());
    if (show_) showCopy(parts);
    // A bare file name lies in the working folder, which is there.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    writeZipPackage(parts, path);
}

std::filesystem::path DrawingPreview::showCopy(const std::vector<PackagePart>& parts) {
    random_.seedFromClock();
    const std::filesystem::path path = folder_ / previewFileName(random_.next());
    try {
        std::filesystem::create_directories(folder_);
        // A copy: the drawing keeps its own path. Stored unpacked, as it is
        // read back once and deleted with the run.
        writeZipPackage(parts, path, PackageCompression::Stored);
    } catch (...) {
        return {};
    }
    show_(path.string());
    return path;
}

}  // namespace qm::draw
