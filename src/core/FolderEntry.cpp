/*
 * Checks names taken from settings and finds folder entries, trying the exact name first and then
 * a scan without regard to case.
 */
#include "core/FolderEntry.h"

#include "core/TextUtil.h"

namespace qm {

namespace fs = std::filesystem;

bool isPlainFolderName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

fs::path findEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const fs::path exact = folder / name;
    if (fs::exists(exact, ec)) return exact;
    // A folder that cannot be read sets ec and ends the scan, which gives folder / name, the same
    // result as no match.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (equalsNoCase(it->path().filename().string(), name)) return it->path();
    return exact;
}

}  // namespace qm
