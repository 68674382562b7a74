#pragma once
// The skin operations every window calls: load the scheme colours from the
// current skin's settings file, give a window its skin pictures and chrome
// positions, colour a window's controls by tag and kind.

#include "look/skin/SkinState.h"
#include "look/skin/SkinTarget.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace qm {
class LogBook;
class UiPort;
}  // namespace qm

namespace qm::look {

class SkinsAndColors {
public:
    SkinsAndColors(SkinState& state, std::filesystem::path skinsFolder, const LogBook& log, UiPort& ui);

    // Reads the seven scheme colours into the skin state. Without a settings
    // file the built-in scheme stands; a number too large for a colour
    // leaves that colour as it was.
    void LoadColors();
    // Gives the window its skin pictures and, with positionChrome, places its
    // title and caption pictures; does nothing while skins are off. Throws
    // SkinError at the first step that fails, keeping what was set before.
    void LoadSkins(SkinTarget& window, bool positionChrome);
    // LoadSkins for callers that go on after a failure (the main window's
    // load): the failure is a skipped step (see logSkippedStep); false then.
    bool LoadSkinsOrLog(SkinTarget& window, bool positionChrome);
    // A load step a window goes on without: one error-log line (window,
    // step, reason) the first time that window skips that step, none after,
    // so a skin that fails on every re-skin does not fill the log.
    void logSkippedStep(const std::string& window, const std::string& step, const std::string& reason);
    // Colours the window's controls; failed steps are skipped and the last
    // one is reported once, after the walk.
    void SetColors(SkinTarget& window);

    // The current skin's folder and settings file (Skins/.Ini while no skin
    // is named). Empty for a skin name that is not a plain folder name, so
    // that nothing is read or written through it.
    std::filesystem::path skinFolder() const;
    std::filesystem::path skinSettingsFile() const;
    const std::filesystem::path& skinsFolder() const { return skinsFolder_; }

    SkinState& state() { return state_; }
    const SkinState& state() const { return state_; }

private:
    // The skin folder when the current skin is a plain name with an entry
    // under Skins; empty otherwise.
    std::filesystem::path existingSkinFolder() const;
    std::filesystem::path skinPicture(const std::string& file) const;

    SkinState& state_;
    std::filesystem::path skinsFolder_;
    const LogBook& log_;
    UiPort& ui_;
    std::set<std::pair<std::string, std::string>> skippedSteps_;  // window, step
};

// The built-in scheme: dark labels and captions, white titles on the title
// band, blue pressed captions, white boxes.
SkinState withBuiltInColours(SkinState state);

}  // namespace qm::look
