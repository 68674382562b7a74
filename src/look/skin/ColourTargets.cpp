/*
 * Maps each colour target of the settings window to the sample controls that a picked colour
 * repaints, and to the control whose colour the colour dialog starts from. targetOfMark turns an
 * image mark into a target, and targetName reads kNames by the enum's value. changesOf gives a
 * different answer for two targets depending on how the colour was picked. SkinSchemes is a target
 * that repaints nothing and has no dialog start.
 */
#include "look/skin/ColourTargets.h"

#include <array>

namespace qm::look {

namespace {

// Indexed by the enum's value, so this order must match ColourTarget; at() throws
// std::out_of_range for any value past 6.
constexpr std::array<std::string_view, kColourTargetMarks> kNames{
    "Label", "ButtonLabel", "TextboxBackgroundColor", "TextboxForegroundColor", "ListboxBackgroundColor",
    "SkinSchemes", "TitleColor"};

constexpr std::string_view kLabel = "lblLabelColor";
constexpr std::string_view kButtonLabel = "lblButtonLabelColor";
constexpr std::string_view kTextBack = "txtTextBoxBackGroundColor";
constexpr std::string_view kTextFore = "txtTextBoxForeGroundColor";
constexpr std::string_view kList = "lstListBoxBackGroundColor";
constexpr std::string_view kSkinList = "cboSkinSchemes";
constexpr std::string_view kTitle = "lblTitleColor";
constexpr std::string_view kWindowTitle = "lblCaption";

}  // namespace

std::string_view targetName(ColourTarget target) { return kNames.at(static_cast<std::size_t>(target)); }

std::optional<ColourTarget> targetOfMark(int mark) {
    // Marks arrive as plain ints: mark 5 gives SkinSchemes, while -1 or 7 gives nullopt.
    if (mark < 0 || mark >= kColourTargetMarks) return std::nullopt;
    return static_cast<ColourTarget>(mark);
}

std::vector<ColourChange> changesOf(ColourTarget target, PickSource source) {
    const bool palette = source == PickSource::PaletteOrSquare;
    using P = ColourPart;
    switch (target) {
    case ColourTarget::Label:
        return {{kLabel, P::Text}};
    case ColourTarget::ButtonLabel:
        return {{kButtonLabel, P::Text}};
    case ColourTarget::TextboxBackgroundColor:
        // Both sample text boxes take the picked colour as their background, the background box
        // first.
        return {{kTextBack, P::Back}, {kTextFore, P::Back}};
    case ColourTarget::TextboxForegroundColor:
        // The palette also recolours the sample list's text; the dialog does not.
        if (palette) return {{kTextFore, P::Text}, {kTextBack, P::Text}, {kList, P::Text}};
        return {{kTextFore, P::Text}, {kTextBack, P::Text}};
    case ColourTarget::ListboxBackgroundColor:
        // The sample list and the skin list share the picked background colour.
        return {{kList, P::Back}, {kSkinList, P::Back}};
    case ColourTarget::TitleColor:
        // The palette also recolours the window's own title; the dialog does not.
        if (palette) return {{kTitle, P::Text}, {kWindowTitle, P::Text}};
        return {{kTitle, P::Text}};
    // An empty list, so a pick made while this target is selected sets no control.
    case ColourTarget::SkinSchemes:
        break;
    }
    return {};
}

std::optional<ColourChange> dialogStartOf(ColourTarget target) {
    switch (target) {
    case ColourTarget::Label:
        return ColourChange{kLabel, ColourPart::Text};
    case ColourTarget::ButtonLabel:
        return ColourChange{kButtonLabel, ColourPart::Text};
    case ColourTarget::TextboxBackgroundColor:
        return ColourChange{kTextBack, ColourPart::Back};
    case ColourTarget::TextboxForegroundColor:
        return ColourChange{kTextFore, ColourPart::Text};
    case ColourTarget::TitleColor:
        return ColourChange{kTitle, ColourPart::Text};
    // These two give nullopt, so the dialog opens on its own starting colour.
    case ColourTarget::ListboxBackgroundColor:
    case ColourTarget::SkinSchemes:
        break;
    }
    return std::nullopt;
}

}  // namespace qm::look
