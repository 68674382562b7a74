#include "browse/model/SavedDrawing.h"

#include "core/TextUtil.h"
#include "core/DrawingPath.h"

#include <filesystem>

namespace qm::browse {

namespace {

namespace fs = std::filesystem;

// The entry of folder named name, letter case aside; the exact name first.
fs::path entryIgnoringCase(const fs::path& folder, const fs::path& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return folder / name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (equalsNoCase(it->path().filename().string(), name.string())) return it->path();
    return {};
}

}  // namespace

std::string findSavedDrawing(const std::string& drawingFolder, const std::string& schema, const std::string& stem) {
    // Without a folder the name would be looked for wherever the process
    // happens to run.
    if (drawingFolder.empty()) return {};
    const fs::path wanted = drawingFilePath(drawingFolder, schema, stem);
    fs::path found = fs::path(drawingFolder);
    if (!schema.empty()) found = entryIgnoringCase(found, safePathComponent(schema));
    if (found.empty()) return {};
    // Drawings of earlier versions were saved as .vsd; a .vsdx of the same
    // name is the newer one.
    for (const char* extension : {kDrawingExtension, ".vsd"}) {
        const fs::path file = entryIgnoringCase(found, fs::path(wanted.filename()).replace_extension(extension));
        std::error_code ec;
        if (!file.empty() && fs::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

}  // namespace qm::browse
