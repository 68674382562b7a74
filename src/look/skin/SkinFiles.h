#pragma once
// The files of a skin and where they are: the skin folder under Skins, its
// settings file, its pictures and their sizes, the keys of the settings
// file, and the check that a skin folder holds all the windows need.

#include "core/FolderEntry.h"
#include "look/controls/ButtonLook.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::look {

// A skin name is joined into paths, so only a plain folder name directly
// under Skins counts; anything else is treated as a missing skin.
inline bool isPlainSkinName(std::string_view name) { return isPlainFolderName(name); }

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The picture file of each cache element ("ButtonUP.Jpg", ...) and its size.
std::string cachePictureFile(CacheElement element);
PictureSize cachePictureSize(CacheElement element);

// The main window's background picture, and a window's by its size name.
inline constexpr std::string_view kMainBackgroundFile = "800x600.Jpg";
inline constexpr PictureSize kMainBackgroundSize{800, 600};
std::string backgroundFileOf(std::string_view sizeName);

// Section and keys of the scheme colours, in the order they are read.
inline constexpr std::string_view kColorsSection = "Colors";
inline constexpr std::array<std::string_view, 7> kColourKeys{
    "LabelForeColor", "TitleColor", "ButtonForeColor", "TextBoxBackColor",
    "TextBoxForeColor", "ListBoxBackColor", "ButtonDownForeColor"};

// The chrome placed from the section named after a window's size name: the
// left and top keys and the control they move, in the order they are applied.
struct PositionGroup {
    std::string_view leftKey, topKey, control;
};
inline constexpr std::array<PositionGroup, 4> kPositionGroups{{
    {"CaptionLeft", "CaptionTop", "lblCaption"},
    {"CloseLeft", "CloseTop", "imgClose"},
    {"RestoreLeft", "RestoreTop", "imgRestore"},
    {"MinimizeLeft", "MinimizeTop", "imgMinimize"},
}};

// The size names of the skinned windows, whose backgrounds and sections a
// skin must hold.
inline constexpr std::array<std::string_view, 2> kSkinnedSizeNames{"850x510", "500x300"};

// The list of skins and the settings used while skins are off.
inline constexpr std::string_view kSkinListFile = "Skins.INI";

// What the skin folder lacks for the windows: its folder, settings file,
// pictures, colour keys and the caption, close and minimise positions of
// each size name; empty when it is complete.
std::vector<std::string> missingSkinParts(const std::filesystem::path& skinsFolder, const std::string& skinName);

}  // namespace qm::look
