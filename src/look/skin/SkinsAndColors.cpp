/*
 * Turns the current skin scheme into paths and applies it through the shared skin state:
 * LoadColors fills the seven scheme colours from the skin's settings file or the built-in scheme,
 * LoadSkins hands pictures from the skin folder to a window through SkinTarget, and SetColors
 * paints each control from the colours held in the state. All of them read state_.SkinScheme
 * through the same folder helpers, and SetColors only sees what the last LoadColors or
 * withBuiltInColours left in the state. LoadSkins reports a failed step as a thrown SkinError;
 * LoadSkinsOrLog and logSkippedStep turn such failures into one log line per window and step.
 */
#include "look/skin/SkinsAndColors.h"

#include "core/IniFile.h"
#include "core/LogBook.h"
#include "look/skin/SkinFiles.h"
#include "look/skin/SkinNumber.h"

#include <cctype>
#include <string>

namespace qm::look {

namespace fs = std::filesystem;

namespace {

// Tag rules of the picture pass, first match wins; tags compare whole, case included.
std::optional<CacheElement> pictureForTag(const std::string& tag) {
    // Maximize and Restore share the RestoreUp picture; a tag not listed here leaves the image
    // control as it is in LoadSkins.
    if (tag == "Button") return CacheElement::ButtonUp;
    if (tag == "Minimize") return CacheElement::MinimizeUp;
    if (tag == "Maximize" || tag == "Restore") return CacheElement::RestoreUp;
    if (tag == "Close") return CacheElement::CloseUp;
    if (tag == "Check") return CacheElement::CheckOn;
    if (tag == "Radio") return CacheElement::RadioOn;
    return std::nullopt;
}

// Lower-cases a copy and searches anywhere in the tag, so both "Panel_NoColorChange" and
// "nocolorchange" keep a control out of SetColors.
bool leftAlone(const std::string& tag) {
    std::string lower = tag;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nocolorchange") != std::string::npos;
}

// Error number sent with SetColors' single log entry.
constexpr std::int32_t kNoSuchColourNumber = 438;

}  // namespace

// Takes the state by value and overwrites only the seven scheme colours, so UseSkins, SkinScheme
// and the rest come back unchanged.
SkinState withBuiltInColours(SkinState state) {
    state.LabelForeColor = colourValueOf({32, 32, 64});
    state.TitleColor = colourValueOf({255, 255, 255});
    state.ButtonForeColor = colourValueOf({16, 48, 96});
    state.TextBoxBackColor = colourValueOf({255, 255, 255});
    state.TextBoxForeColor = colourValueOf({0, 0, 0});
    state.ListBoxBackColor = colourValueOf({255, 255, 255});
    state.ButtonDownForeColor = 9;
    return state;
}

SkinsAndColors::SkinsAndColors(SkinState& state, std::filesystem::path skinsFolder, const LogBook& log, UiPort& ui)
    : state_(state), skinsFolder_(std::move(skinsFolder)), log_(log), ui_(ui) {}

fs::path SkinsAndColors::skinFolder() const {
    // No skin named: the settings kept while skins are off lie in Skins itself.
    if (state_.SkinScheme.empty()) return skinsFolder_;
    if (!isPlainSkinName(state_.SkinScheme)) return {};
    return findEntry(skinsFolder_, state_.SkinScheme);
}

fs::path SkinsAndColors::skinSettingsFile() const {
    const fs::path folder = skinFolder();
    if (folder.empty()) return {};
    // The file is named after the scheme: scheme "Blue" gives the entry Blue.Ini inside the Blue
    // folder, both looked up through findEntry.
    return findEntry(folder, state_.SkinScheme + ".Ini");
}

fs::path SkinsAndColors::existingSkinFolder() const {
    if (!isPlainSkinName(state_.SkinScheme)) return {};
    std::error_code ec;
    const fs::path folder = skinFolder();
    // Any entry of that name counts, not only a folder; a check that fails with an error code
    // counts as missing.
    return fs::exists(folder, ec) ? folder : fs::path();
}

// Both failures throw SkinError, which LoadSkins lets through, so the window keeps whatever it was
// given before this picture.
fs::path SkinsAndColors::skinPicture(const std::string& file) const {
    if (!isPlainSkinName(state_.SkinScheme))
        throw SkinError("The skin \"" + state_.SkinScheme + "\" is not a folder under Skins");
    const fs::path picture = findEntry(skinFolder(), file);
    std::error_code ec;
    if (!fs::is_regular_file(picture, ec))
        throw SkinError("The skin \"" + state_.SkinScheme + "\" has no picture " + file);
    return picture;
}

void SkinsAndColors::LoadColors() {
    const fs::path settings = skinSettingsFile();
    std::error_code ec;
    // A missing file, a name that is not plain, or a file check that errors all fall back to the
    // built-in scheme, overwriting colours loaded earlier.
    if (settings.empty() || !fs::is_regular_file(settings, ec)) {
        state_ = withBuiltInColours(state_);
        return;
    }
    // Pointers in the same order as kColourKeys, so key i fills colour i; the static_assert below
    // guards the count, not the order.
    std::int32_t* const colours[] = {&state_.LabelForeColor,   &state_.TitleColor,       &state_.ButtonForeColor,
                                     &state_.TextBoxBackColor, &state_.TextBoxForeColor, &state_.ListBoxBackColor,
                                     &state_.ButtonDownForeColor};
    static_assert(std::size(colours) == kColourKeys.size());
    for (std::size_t i = 0; i < kColourKeys.size(); ++i) {
        const auto value =
            readWholeSkinNumber(ReadINI(std::string(kColorsSection), std::string(kColourKeys[i]), settings));
        // Only an out-of-range number gives nullopt and keeps the old colour; text with no number
        // at its start reads as 0 and sets the colour to 0.
        if (value) *colours[i] = *value;
    }
}

void SkinsAndColors::LoadSkins(SkinTarget& window, bool positionChrome) {
    if (!state_.UseSkins) return;
    if (window.name() == kMainWindowName) {
        const fs::path folder = existingSkinFolder();
        // A main window whose skin folder is missing is left as it is without an error, unlike
        // other windows, where skinPicture throws.
        if (folder.empty()) return;
        window.setBackgroundPicture(skinPicture(std::string(kMainBackgroundFile)));
        // Elements run from 0 to kCacheSize-1 cast to CacheElement; the first picture that cannot
        // be found or read stops the loop, with the earlier elements already replaced.
        for (int i = 0; i < kCacheSize; ++i) {
            const auto element = static_cast<CacheElement>(i);
            window.loadCachePicture(element, skinPicture(cachePictureFile(element)));
        }
        return;
    }

    const auto sizeName = window.sizeName();
    // A missing Tag2 and an empty one are both errors, thrown before anything on the window
    // changes.
    if (!sizeName || sizeName->empty()) throw SkinError("The window " + window.name() + " has no size name");
    window.setBackgroundPicture(skinPicture(backgroundFileOf(*sizeName)));

    // The list is taken once and reused by the position pass below, so both passes see the same
    // controls.
    auto controls = window.controls();
    for (const auto& control : controls) {
        if (control->kind() != ControlKind::Image) continue;
        if (const auto element = pictureForTag(control->tag())) control->showPicture(*element);
    }
    if (!positionChrome) return;

    // Positions come from the section named by the window's size name, e.g. [500x300] for a small
    // window.
    const fs::path settings = skinSettingsFile();
    // Unlike LoadColors, an out-of-range position throws instead of keeping the old place.
    auto twips = [&](std::string_view key) {
        const auto value = readWholeSkinNumber(ReadINI(*sizeName, std::string(key), settings));
        if (!value) throw SkinError("The position " + std::string(key) + " of the skin is out of range");
        return *value;
    };
    for (const auto& group : kPositionGroups) {
        const int left = twips(group.leftKey);
        // A left of 0, which includes a value with no number, skips the group without reading its
        // top, so that control stays where it is.
        if (left == 0) continue;
        const int top = twips(group.topKey);
        // Every control with a matching name is moved, not just the first.
        for (const auto& control : controls)
            if (control->name() == group.control) control->moveTo(left, top);
    }
}

// Catches any std::exception, not only SkinError, so a failure thrown by the window's own picture
// reading is logged too.
bool SkinsAndColors::LoadSkinsOrLog(SkinTarget& window, bool positionChrome) {
    try {
        LoadSkins(window, positionChrome);
        return true;
    } catch (const std::exception& error) {
        logSkippedStep(window.name(), "LoadSkins", error.what());
        return false;
    }
}

void SkinsAndColors::logSkippedStep(const std::string& window, const std::string& step, const std::string& reason) {
    // emplace reports false for a pair already in the set; the set lives as long as this object,
    // so the once-only rule holds per SkinsAndColors instance.
    if (!skippedSteps_.emplace(window, step).second) return;
    log_.WriteErrorLines(window, step, "Skin step skipped: " + reason, 0, "");
}

void SkinsAndColors::SetColors(SkinTarget& window) {
    // Only the last failing control's message is kept; earlier ones are overwritten.
    std::string lastFailure;
    auto text = [&](SkinControl& control, std::int32_t colour) {
        if (!control.setTextColour(rgbOfColourValue(colour)))
            lastFailure = "The control " + control.name() + " has no text colour";
    };
    auto back = [&](SkinControl& control, std::int32_t colour) {
        if (!control.setBackColour(rgbOfColourValue(colour)))
            lastFailure = "The control " + control.name() + " has no background colour";
    };

    for (const auto& control : window.controls()) {
        const std::string tag = control->tag();
        if (leftAlone(tag)) continue;
        // A tag rule goes before the kind: a text box tagged "Label" only takes a text colour.
        if (tag == "Label") {
            text(*control, state_.LabelForeColor);
        } else if (tag == "TitleColor") {
            text(*control, state_.TitleColor);
        } else if (tag == "ButtonLabel") {
            text(*control, state_.ButtonForeColor);
        } else if (control->kind() == ControlKind::TextBox) {
            text(*control, state_.TextBoxForeColor);
            back(*control, state_.TextBoxBackColor);
        } else if (control->kind() == ControlKind::ListBox || control->kind() == ControlKind::ComboBox) {
            // Lists and combo boxes take the text boxes' text colour; there is no separate list
            // text colour.
            back(*control, state_.ListBoxBackColor);
            text(*control, state_.TextBoxForeColor);
        }
    }
    // At most one log entry per call, written after every control has been tried.
    if (!lastFailure.empty())
        log_.WriteToErrorLog("SkinsAndColors", "SetColors", lastFailure, kNoSuchColourNumber, false, "", 0, ui_);
}

}  // namespace qm::look
