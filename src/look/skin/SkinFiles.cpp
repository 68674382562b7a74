/*
 * Names the picture file and size of each cached element, and checks a skin folder against what
 * the windows load. missingSkinParts gathers every lack into one list rather than stopping at the
 * first. The two exceptions are a name that is not plain and a missing folder: both end the check
 * at once, because no file under them can be looked up.
 */
#include "look/skin/SkinFiles.h"

#include "core/IniFile.h"

namespace qm::look {

namespace fs = std::filesystem;

std::string cachePictureFile(CacheElement element) {
    // The order must match CacheElement, since the element's value indexes the table; at() throws
    // for a value past the last file.
    static constexpr std::array<const char*, kCacheSize> kFiles{
        "ButtonUP.Jpg", "ButtonDN.Jpg",   "CheckON.Jpg",    "CheckOFF.Jpg", "CloseUP.Jpg",   "CloseDN.Jpg",
        "MinimizeUP.Jpg", "MinimizeDN.Jpg", "RadioON.Jpg", "RadioOFF.Jpg", "RestoreUP.Jpg", "RestoreDN.Jpg"};
    return kFiles.at(static_cast<std::size_t>(element));
}

PictureSize cachePictureSize(CacheElement element) {
    switch (element) {
    case CacheElement::ButtonUp:
    case CacheElement::ButtonDown: return {95, 23};
    case CacheElement::CloseUp:
    case CacheElement::CloseDown: return {18, 13};
    case CacheElement::MinimizeUp:
    case CacheElement::MinimizeDown: return {18, 12};
    case CacheElement::RestoreUp:
    case CacheElement::RestoreDown: return {16, 12};
    // Covers the check and radio pictures, all 15 by 15.
    default: return {15, 15};
    }
}

// For example, "850x510" gives "850x510.Jpg".
std::string backgroundFileOf(std::string_view sizeName) { return std::string(sizeName) + ".Jpg"; }

std::vector<std::string> missingSkinParts(const fs::path& skinsFolder, const std::string& skinName) {
    std::vector<std::string> missing;
    // With an error_code, a filesystem error makes the tests below count the entry as missing
    // instead of throwing.
    std::error_code ec;
    if (!isPlainSkinName(skinName)) return {"a plain skin name (\"" + skinName + "\")"};
    const fs::path folder = findEntry(skinsFolder, skinName);
    if (!fs::is_directory(folder, ec)) return {"the folder " + folder.string()};

    const fs::path settings = findEntry(folder, skinName + ".Ini");
    if (!fs::is_regular_file(settings, ec)) missing.push_back("the settings file " + settings.string());

    // Checked in this order: the 800x600 main background, one background per size name (850x510,
    // then 500x300), then every cache picture.
    std::vector<std::string> pictures{std::string(kMainBackgroundFile)};
    for (const auto sizeName : kSkinnedSizeNames) pictures.push_back(backgroundFileOf(sizeName));
    for (int i = 0; i < kCacheSize; ++i) pictures.push_back(cachePictureFile(static_cast<CacheElement>(i)));
    for (const auto& picture : pictures)
        if (!fs::is_regular_file(findEntry(folder, picture), ec)) missing.push_back("the picture " + picture);

    auto needKey = [&](std::string_view section, std::string_view key) {
        if (ReadINI(std::string(section), std::string(key), settings).empty())
            missing.push_back("[" + std::string(section) + "] " + std::string(key));
    };
    // All seven colour keys are required, ButtonDownForeColor included.
    for (const auto key : kColourKeys) needKey(kColorsSection, key);
    for (const auto sizeName : kSkinnedSizeNames)
        for (const auto& group : kPositionGroups) {
            // Restore positions are never required, so each size name section needs six keys: the
            // left and top of the caption, close and minimise controls.
            if (group.control == "imgRestore") continue;  // no window has one
            needKey(sizeName, group.leftKey);
            needKey(sizeName, group.topKey);
        }
    return missing;
}

}  // namespace qm::look
