#pragma once
// The settings window's stores: the six scheme colours go to the current
// skin's settings file, the skin choice and the window's own keys to
// Local.Ini, the drawing background, random diagram colours and the
// start-up window to the settings table.

#include "look/skin/Colour.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {
enum class Answer;
class LogBook;
class SettingsStore;
class UiPort;
namespace db {
class Connection;
}
}  // namespace qm

namespace qm::look {

class SkinsAndColors;

// The six colours the sample controls hold, as the skin settings keep
// them, in the order of the first six colour keys (LabelForeColor first).
using SchemeColours = std::array<std::int32_t, 6>;

// The values to store for the colours the sample controls show: where a
// control still shows the colour its loaded value gives, that value as it
// was (a system colour stays a system colour); otherwise the colour shown.
SchemeColours coloursToStore(const std::array<Rgb, 6>& shown, const SchemeColours& loaded);

// Everything SaveChanges stores, read from the window at that moment.
struct SettingsToSave {
    SchemeColours colours{};
    std::int32_t BackgroundIndex = 0;
    std::string startUpForm;  // empty when the list has no selection
};

// The background's name; "Background none" for an index outside 0 to 17.
std::string_view backgroundNameOf(std::int64_t index);

// The rows the window shows when it loads. A location without a stored
// value leaves its label as designed.
struct StoredSettings {
    std::optional<std::string> ReportLocation;
    std::optional<std::string> VisioLocation;
    bool DiagramColor = false;
    std::int32_t BackgroundIndex = 0;
};
StoredSettings readStoredSettings(const db::Connection& db);

inline constexpr const char* kSettingsWindowName = "frmColors";

class ColorSettings {
public:
    ColorSettings(SkinsAndColors& skins, const SettingsStore& settings, std::filesystem::path localIni,
                  const LogBook& log, UiPort& ui);

    bool SettingsChanged() const { return changed_; }
    void markChanged() { changed_ = true; }

    // Stores everything, clears SettingsChanged and asks for every open
    // window to be coloured again. When the skin settings file or the
    // settings table cannot be written the error is logged and shown,
    // SettingsChanged stays set and false is returned.
    bool SaveChanges(const SettingsToSave& values);

    // The window's closing: with unsaved changes asks whether to save them.
    // False when the window must stay open (Cancel, or a save that failed).
    bool mayClose(const std::function<SettingsToSave()>& current);

    // A skin chosen from the list: skins on, stored in Local.Ini, and both
    // re-skin requests raised.
    void switchSkin(const std::string& name);
    // The user's choice of a skin. Unsaved changes are asked about first,
    // while the old skin is still current: Yes stores them in the old skin,
    // No drops them, Cancel keeps the old skin and the changes. True when
    // the skin was switched.
    bool chooseSkin(const std::string& name, const std::function<SettingsToSave()>& current);

    // The user's choice of a start-up window: stored at once and counted as
    // a change, so Apply and OK store it again with the rest. False after
    // the error box when it could not be stored.
    bool storeStartUpForm(const std::string& name);

    // Random diagram colours, stored at once; false after the error box
    // when they could not be stored.
    bool storeDiagramColour(bool on);

    // The window's AutoApply key: "True" or "False" in any case; anything
    // else counts as off.
    bool readAutoApply() const;
    // Left, Top and AutoApply of the window's section.
    void SaveINISettings(int leftTwips, int topTwips, bool autoApply) const;

private:
    Answer askToSave() const;
    void reportFailure(const char* procedure, const std::exception& error) const;
    // The six colours into the current skin's settings file; throws when a
    // key could not be stored.
    void writeColours(const SchemeColours& colours) const;

    SkinsAndColors& skins_;
    const SettingsStore& settings_;
    std::filesystem::path localIni_;
    const LogBook& log_;
    UiPort& ui_;
    bool changed_ = false;
};

}  // namespace qm::look
