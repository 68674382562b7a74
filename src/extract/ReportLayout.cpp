/*
 * Column-level readers for the report's fixed layout, counting columns from 1 as the report does.
 * markerColumn and namedMarkerColumn locate markers and return 0 when absent, and window cuts a
 * span by column; the other functions build on them to read names, location modes, element lines
 * and key orders from fixed columns.
 */
#include "extract/ReportLayout.h"

#include "core/TextUtil.h"

#include <array>

namespace qm::extract {

namespace {

// A name matches only as a whole word: it must be followed by a blank or the line's end.
bool endsWord(std::string_view line, std::size_t after) { return after == line.size() || line[after] == ' '; }

std::optional<std::string> nameAfterColumnOne(std::string_view line, std::string_view lineMarker) {
    // Needs the marker's first occurrence at column 2 or later; the name comes from fixed columns
    // 11-27 wherever the marker stands.
    if (markerColumn(line, lineMarker) < 2) return std::nullopt;
    return trimBlanks(window(line, 11, 17));
}

}  // namespace

std::size_t markerColumn(std::string_view line, std::string_view marker) {
    const auto at = line.find(marker);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view window(std::string_view line, long start, std::size_t width) {
    // A start before column 1 shortens the window from the left: start -2 with width 9 ends at
    // column 6, giving columns 1-6.
    if (start < 1) {
        const long end = start + static_cast<long>(width) - 1;
        if (end < 1) return {};
        width = static_cast<std::size_t>(end);
        start = 1;
    }
    const auto from = static_cast<std::size_t>(start - 1);
    // A start past the line's end gives an empty view; substr clamps a width that runs past it.
    if (from >= line.size()) return {};
    return line.substr(from, width);
}

std::size_t namedMarkerColumn(std::string_view line, std::string_view marker, std::string_view name) {
    // Tries every occurrence, so a marker followed by a longer name does not hide a later exact
    // match.
    for (auto at = line.find(marker); at != std::string_view::npos; at = line.find(marker, at + 1)) {
        const std::string_view rest = line.substr(at + marker.size());
        if (rest.starts_with(name) && endsWord(rest, name.size())) return at + 1;
    }
    return 0;
}

bool startsWithNamedMarker(std::string_view line, std::string_view marker, std::string_view name) {
    if (!line.starts_with(marker)) return false;
    const std::string_view rest = line.substr(marker.size());
    return rest.starts_with(name) && endsWord(rest, name.size());
}

std::optional<std::string_view> recordNameOf(std::string_view line) {
    const std::size_t p = markerColumn(line, marker::kRecordName);
    if (p == 0) return std::nullopt;
    return window(line, static_cast<long>(p + 20), 17);
}

std::optional<std::string> columnOneRecordName(std::string_view line) {
    if (!line.starts_with(marker::kRecordNameAtColumn1)) return std::nullopt;
    return trimBlanks(window(line, 21, 17));
}

std::optional<LocationModeLine> readLocationMode(std::string_view line) {
    // The duplicates clause is spelled in mixed case on DIRECT and VIA lines.
    constexpr std::string_view upperClause = "DUPLICATES NOT ALLOWED";
    constexpr std::string_view mixedClause = "DUPLICATES Not ALLOWED";
    const auto holds = [line](std::string_view text) { return line.find(text) != std::string_view::npos; };
    // The first of the three mode phrases the line holds decides the mode.
    if (holds("LOCATION MODE...... DIRECT")) return LocationModeLine{LocationMode::Direct, holds(mixedClause)};
    if (holds("LOCATION MODE...... CALC USING")) return LocationModeLine{LocationMode::Calc, holds(upperClause)};
    if (holds("LOCATION MODE...... VIA SET")) return LocationModeLine{LocationMode::Via, holds(mixedClause)};
    return std::nullopt;
}

std::string_view modeText(LocationMode mode) {
    switch (mode) {
    case LocationMode::Direct: return "DIRECT";
    case LocationMode::Calc: return "CALC";
    case LocationMode::Via: return "VIA";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::string locationKey(std::string_view line, std::size_t modeColumn) {
    // The key starts 32 columns after the mode label: a label at column 5 gives columns 37-66.
    std::string_view key = window(line, static_cast<long>(modeColumn + 32), 30);
    // A displacement clause follows the key after a blank; a key that itself
    // begins with DISPL stays whole.
    const auto displacement = key.find(" DISPL");
    if (displacement != std::string_view::npos) key = key.substr(0, displacement);
    return trimBlanks(key);
}

std::optional<ElementLine> readElementLine(std::string_view line) {
    static constexpr std::array<std::string_view, 9> levels = {" 02 ", " 03 ", " 04 ", " 05 ", " 06 ",
                                                                " 07 ", " 08 ", " 09 ", " 10 "};
    const std::string_view head = line.substr(0, 4);
    bool isElement = false;
    // Only levels 02 to 10, each between blanks in the first four columns, make an element line;
    // level 01 does not.
    for (const auto level : levels) isElement = isElement || head == level;
    if (!isElement) return std::nullopt;
    return ElementLine{
        trimBlanksView(head),
        trimBlanksView(window(line, 5, 30)),
        trimBlanksView(window(line, 39, 35)),
        // The picture stops where the start position begins.
        trimBlanksView(window(line, 87, 25)),
        trimBlanksView(window(line, 112, 5)),
        trimBlanksView(window(line, 127, 5)),
    };
}

std::optional<std::string> setBlockName(std::string_view line) {
    if (!line.starts_with(marker::kSetBlock)) return std::nullopt;
    return trimBlanks(window(line, 11, 17));
}

std::optional<std::string> ownerLineName(std::string_view line) { return nameAfterColumnOne(line, marker::kOwner); }

std::optional<std::string> memberLineName(std::string_view line) { return nameAfterColumnOne(line, marker::kMember); }

std::optional<std::string> indexMembershipName(std::string_view line) {
    // The marker must first occur exactly at column 39; the set name is read from columns 21-37.
    if (markerColumn(line, marker::kIndexMember) != 39) return std::nullopt;
    return trimBlanks(window(line, 21, 17));
}

std::string_view keyOrder(std::string_view line) {
    std::string_view order;
    // The window starts at the blank before the word, giving " ASC " or " DSC "; when a line holds
    // both, DSC wins.
    if (const std::size_t a = markerColumn(line, " ASC")) order = window(line, static_cast<long>(a), 5);
    if (const std::size_t d = markerColumn(line, " DSC")) order = window(line, static_cast<long>(d), 5);
    return order;
}

bool hasTextInFirstColumns(std::string_view line) { return !trimBlanks(window(line, 1, 20)).empty(); }

}  // namespace qm::extract
