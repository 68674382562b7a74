#pragma once
// The fixed layout of an IDMS schema report print image: the marker texts,
// column windows and the small readers of each line kind. Columns count
// from 1; a window that runs past the end of a line gives what is there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qm::extract {

namespace marker {
inline constexpr std::string_view kRecordName = "RECORD NAME........ ";
inline constexpr std::string_view kRecordNameAtColumn1 = " RECORD NAME........ ";
inline constexpr std::string_view kRecordLengthAfter = "RLGTH=";
inline constexpr std::string_view kDataLengthAfter = "DLGTH=";
inline constexpr std::string_view kRecordId = "RECORD ID.......... ";
inline constexpr std::string_view kRecordLength = "RECORD LENGTH...... ";
inline constexpr std::string_view kLocationMode = "LOCATION MODE...... ";
inline constexpr std::string_view kWithin = "WITHIN............. ";
inline constexpr std::string_view kDataItem = "0DATA ITEM";
inline constexpr std::string_view kCalcSet = "SET...... CALC";
inline constexpr std::string_view kSetBlock = " SET...... ";
inline constexpr std::string_view kOwner = "OWNER.... ";
inline constexpr std::string_view kMember = "MEMBER... ";
inline constexpr std::string_view kIndexMember = "INDEX MEMBER";
inline constexpr std::string_view kSetControl = "SET CONTROL ITEM FOR --------      ";
}  // namespace marker

// Column of the first occurrence of marker in line, or 0.
std::size_t markerColumn(std::string_view line, std::string_view marker);

// The width characters from column start; shorter or empty at the line's
// end. A start before column 1 is cut at column 1 and keeps its end column.
std::string_view window(std::string_view line, long start, std::size_t width);

// Column where marker directly followed by name stands as a whole word (the
// name followed by a blank or the end of the line), first such place; or 0.
// A longer name that only begins with the given one does not count.
std::size_t namedMarkerColumn(std::string_view line, std::string_view marker, std::string_view name);

// True when line begins with marker directly followed by name as a whole word.
bool startsWithNamedMarker(std::string_view line, std::string_view marker, std::string_view name);

// The record name after the record-name marker: 17 columns, blanks kept.
std::optional<std::string_view> recordNameOf(std::string_view line);

// The name of a record-name line that stands at column 1 (columns 22-37),
// trimmed; nullopt for any other line.
std::optional<std::string> columnOneRecordName(std::string_view line);

// The location modes a record can have, and what its mode line says.
enum class LocationMode { Direct, Calc, Via };
struct LocationModeLine {
    LocationMode mode;
    bool duplicatesNotAllowed;
};
std::optional<LocationModeLine> readLocationMode(std::string_view line);
std::string_view modeText(LocationMode mode);

// The location key of a record block's mode line: 30 columns twelve after the
// marker, cut where " DISPL" begins inside them, trimmed.
std::string locationKey(std::string_view line, std::size_t modeColumn);

// One element of a record's element list: parts of its report line, which
// must outlive it (a report holds its text for its whole life).
struct ElementLine {
    std::string_view level;
    std::string_view name;
    std::string_view usage;
    std::string_view picture;
    std::string_view start;
    std::string_view end;
};
// The element of a line whose columns 1-4 hold a level 02 to 10 between
// blanks, every field trimmed; nullopt for any other line.
std::optional<ElementLine> readElementLine(std::string_view line);

// The set name of a set-block line (one that begins with " SET...... "),
// trimmed; nullopt for any other line.
std::optional<std::string> setBlockName(std::string_view line);

// Owner or member name of a line holding its marker after column 1: the
// fixed columns 12-27, trimmed. nullopt when the marker is not there.
std::optional<std::string> ownerLineName(std::string_view line);
std::optional<std::string> memberLineName(std::string_view line);

// The index set of an index-membership line ("INDEX MEMBER" first found at
// column 39): columns 22-37 trimmed.
std::optional<std::string> indexMembershipName(std::string_view line);

// The key order of a set-control line: 5 columns from " ASC", replaced by
// those from " DSC" when the line holds both; empty with neither.
std::string_view keyOrder(std::string_view line);

// True when columns 1-20 hold something other than blanks.
bool hasTextInFirstColumns(std::string_view line);

}  // namespace qm::extract
