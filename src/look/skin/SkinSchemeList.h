#pragma once
// The skins the settings window offers: the names in Skins.INI that have a
// folder under Skins, and which one is the current scheme.

#include "look/skin/SkinState.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm::look {

struct SkinSchemeList {
    std::vector<std::string> names;
    // The current scheme's entry, found without regard to case; none while
    // skins are off or no scheme is named.
    std::optional<std::size_t> selected;
};

// nullopt when Skins.INI is missing; throws std::runtime_error when it is
// there but cannot be read.
std::optional<SkinSchemeList> readSkinSchemeList(const std::filesystem::path& skinsFolder, const SkinState& state);

}  // namespace qm::look
