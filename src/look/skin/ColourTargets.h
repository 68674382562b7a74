#pragma once
// The colour targets of the settings window: which sample control a colour
// pick recolours, by target and by the way the colour was picked, and which
// colour the colour dialog starts from.

#include <optional>
#include <string_view>
#include <vector>

namespace qm::look {

// In mark order: mark i of imgSelected chooses target i.
enum class ColourTarget {
    Label,
    ButtonLabel,
    TextboxBackgroundColor,
    TextboxForegroundColor,
    ListboxBackgroundColor,
    SkinSchemes,
    TitleColor,
};
inline constexpr int kColourTargetMarks = 7;

std::string_view targetName(ColourTarget target);
// The target of mark i; nullopt outside 0 to 6.
std::optional<ColourTarget> targetOfMark(int mark);
inline int markOf(ColourTarget target) { return static_cast<int>(target); }

enum class ColourPart { Text, Back };
struct ColourChange {
    std::string_view control;  // the control's name
    ColourPart part;
    bool operator==(const ColourChange&) const = default;
};

enum class PickSource { PaletteOrSquare, ColourDialog };

// The controls a picked colour goes to, in the order they are set.
std::vector<ColourChange> changesOf(ColourTarget target, PickSource source);

// The colour the colour dialog starts from; nullopt keeps the dialog's own.
std::optional<ColourChange> dialogStartOf(ColourTarget target);

}  // namespace qm::look
