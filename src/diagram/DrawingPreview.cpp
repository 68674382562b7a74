#include "diagram/DrawingPreview.h"

#include "diagram/RandomColors.h"
#include "draw/format/VsdxWriter.h"
#include "draw/format/ZipPackage.h"
#include "draw/layout/LayoutAside.h"
#include "draw/model/Page.h"
#include "core/DrawingPath.h"

#include <vector>

#include <charconv>

namespace qm::draw {

std::string previewFileName(double randomFraction) {
    const float number = static_cast<float>(randomFraction * 10);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 7).ptr;
    return std::string(text, end) + kDrawingExtension;
}

std::filesystem::path DrawingPreview::ShowDrawingPreview(Page& page) {
    if (!wanted()) return {};
    random_.seedFromClock();
    const std::filesystem::path path = folder_ / previewFileName(random_.next());
    try {
        // A copy of a large page takes a while to write: it is written aside,
        // the page handed over as for its save, while the windows answer.
        workAside(
            [&] {
                const std::vector<PackagePart> parts = vsdxParts(page.document());
                std::filesystem::create_directories(folder_);
                // A copy: the drawing keeps its own path. Packed as the drawing
                // is, so that two previews never take more room than two drawings.
                writeZipPackage(parts, path);
            },
            waiting_);
    } catch (...) {
        return {};
    }
    show_(path.string());
    // The one it replaces has been read (none is made before), so its file
    // can go, also when an earlier drawing of the run showed it.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->path() != path) std::filesystem::remove(it->path(), ignored);
    }
    return path;
}

}  // namespace qm::draw
