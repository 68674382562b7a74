#pragma once
// The skin operations every window calls: load the scheme colours, give a
// window its skin pictures, colour a window's controls by tag and kind.
// Until skin files are read, the colours are the built-in scheme and the
// pictures the built-in ones of the picture cache.

#include "look/SkinState.h"

#include <filesystem>
#include <stdexcept>

namespace qm {
class LogBook;
class UiPort;
}  // namespace qm

namespace qm::look {

class SkinTarget;

// A skin step that failed; LoadSkins passes it to its caller.
class SkinError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SkinsAndColors {
public:
    SkinsAndColors(SkinState& state, std::filesystem::path skinsFolder, const LogBook& log, UiPort& ui);

    // Reads the seven scheme colours into the skin state.
    void LoadColors();
    // Gives the window its skin pictures; does nothing while skins are off.
    // Throws SkinError at the first step that fails.
    void LoadSkins(SkinTarget& window, bool positionChrome);
    // Colours the window's controls; failed steps are skipped and the last
    // one is reported once, after the walk.
    void SetColors(SkinTarget& window);

    // The current skin's folder and settings file.
    std::filesystem::path skinFolder() const;
    std::filesystem::path skinSettingsFile() const;

    SkinState& state() { return state_; }
    const SkinState& state() const { return state_; }

private:
    SkinState& state_;
    std::filesystem::path skinsFolder_;
    const LogBook& log_;
    UiPort& ui_;
};

// The built-in scheme: dark labels and captions, white titles on the title
// band, blue pressed captions, white boxes.
SkinState withBuiltInColours(SkinState state);

}  // namespace qm::look
