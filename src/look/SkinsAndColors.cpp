/*
 * Applies the colour scheme and skin pictures to a window through SkinTarget, which hands out the
 * window's controls with their tag, kind and colour setters. LoadColors overwrites the colour
 * fields of the shared SkinState with the built-in scheme. LoadSkins works only while UseSkins is
 * set and skips the main window; it swaps image controls to cache pictures chosen by tag.
 * SetColors walks the controls and picks colours by tag first, then by kind. LoadSkins throws
 * SkinError on a missing size name, while SetColors gathers its failures and logs only the last
 * one.
 */
#include "look/SkinsAndColors.h"

#include "core/LogBook.h"
#include "look/SkinTarget.h"

#include <cctype>
#include <string>

namespace qm::look {

namespace {

// Tag rules of the picture pass, first match wins; tags compare whole, case included.
std::optional<CacheElement> pictureForTag(const std::string& tag) {
    if (tag == "Button") return CacheElement::ButtonUp;
    if (tag == "Minimize") return CacheElement::MinimizeUp;
    // Maximize and Restore share one picture, so a maximise control shows the restore drawing.
    // Every rule gives the released or "on" element.
    if (tag == "Maximize" || tag == "Restore") return CacheElement::RestoreUp;
    if (tag == "Close") return CacheElement::CloseUp;
    if (tag == "Check") return CacheElement::CheckOn;
    if (tag == "Radio") return CacheElement::RadioOn;
    // Any other tag, such as "button" in lower case, keeps the control's current picture.
    return std::nullopt;
}

// Unlike the picture rules, this test ignores case and matches anywhere in the tag, so
// "lblNoColorChange" and "NOCOLORCHANGE_x" are both skipped by SetColors.
bool leftAlone(const std::string& tag) {
    std::string lower = tag;
    // Casting to unsigned char first keeps std::tolower defined for bytes above 127 where char is
    // signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("nocolorchange") != std::string::npos;
}

// The error number handed to the error log along with a SetColors failure.
constexpr std::int32_t kNoSuchColourNumber = 438;

}  // namespace

// Takes the state by value and returns the changed copy, so every field other than the seven set
// here keeps the caller's value. ButtonDownForeColor is stored as a raw number, not through
// colourValueOf.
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

// The scheme's folder is a subfolder of the skins folder named after SkinScheme. For scheme "Blue"
// the settings file is skinsFolder/Blue/Blue.Ini.
std::filesystem::path SkinsAndColors::skinFolder() const { return skinsFolder_ / state_.SkinScheme; }

std::filesystem::path SkinsAndColors::skinSettingsFile() const {
    return skinFolder() / (state_.SkinScheme + ".Ini");
}

// Writes through the reference, so every holder of the same SkinState sees the new colours.
void SkinsAndColors::LoadColors() { state_ = withBuiltInColours(state_); }

void SkinsAndColors::LoadSkins(SkinTarget& window, bool /*positionChrome*/) {
    if (!state_.UseSkins) return;
    // The main window is skipped by name before the size-name check, so it never throws here.
    if (window.name() == kMainWindowName) return;

    const auto sizeName = window.sizeName();
    // A missing or empty size name throws before any picture changes.
    if (!sizeName || sizeName->empty()) throw SkinError("The window " + window.name() + " has no size name");

    for (const auto& control : window.controls()) {
        // Only image controls take pictures.
        if (control->kind() != ControlKind::Image) continue;
        if (const auto element = pictureForTag(control->tag())) control->showPicture(*element);
    }
}

void SkinsAndColors::SetColors(SkinTarget& window) {
    // Holds only the most recent failure; each new one overwrites the last, so at most one log
    // entry is written however many controls fail.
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
            back(*control, state_.ListBoxBackColor);
            text(*control, state_.TextBoxForeColor);
        }
    }
    // Logging waits until after the walk, so a failing control never stops the colouring of the
    // controls after it.
    if (!lastFailure.empty())
        log_.WriteToErrorLog("SkinsAndColors", "SetColors", lastFailure, kNoSuchColourNumber, false, "", 0, ui_);
}

}  // namespace qm::look
