#include "look/skin/SkinSchemeList.h"

#include "core/FolderEntry.h"
#include "core/TextUtil.h"
#include "look/skin/SkinFiles.h"

#include <stdexcept>

namespace qm::look {

namespace fs = std::filesystem;

std::optional<SkinSchemeList> readSkinSchemeList(const fs::path& skinsFolder, const SkinState& state) {
    const fs::path listFile = findEntry(skinsFolder, std::string(kSkinListFile));
    std::error_code ec;
    if (!fs::exists(listFile, ec)) return std::nullopt;
    std::string content;
    if (!readWholeFile(listFile, content)) throw std::runtime_error("The skin list " + listFile.string() + " cannot be read");

    SkinSchemeList list;
    for (const std::string& line : splitLines(content)) {
        const std::string name = trimBlanks(line);
        if (name.empty()) continue;
        // The folder is the one the listed name names: blanks around the
        // name do not count, and only plain names are looked up.
        if (!isPlainSkinName(name) || !fs::is_directory(findEntry(skinsFolder, name), ec)) continue;
        list.names.push_back(name);
    }
    if (state.UseSkins && !state.SkinScheme.empty()) {
        for (std::size_t i = 0; i < list.names.size(); ++i) {
            if (equalsNoCase(list.names[i], state.SkinScheme)) {
                list.selected = i;
                break;
            }
        }
    }
    return list;
}

}  // namespace qm::look
