#include "extract/RecordBlock.h"

#include "core/TextUtil.h"

namespace qm::extract {

namespace {

bool holds(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

// The record length of a line that names the record and gives its length.
std::optional<std::string_view> startLength(std::string_view line, std::string_view recordName) {
    if (namedMarkerColumn(line, marker::kRecordName, recordName) == 0) return std::nullopt;
    const std::size_t r = markerColumn(line, marker::kRecordLengthAfter);
    if (r == 0) return std::nullopt;
    return window(line, static_cast<long>(r + 6), 10);
}

// Tested before a line gives any value, so the next record's line never
// lends this record its values. Before the element list, only another
// record's name line ends the block; a repeat of this record's does not.
bool endsBlock(std::string_view line, bool elementListOpen, std::string_view recordName) {
    const bool nameLine = holds(line, marker::kRecordName);
    if (elementListOpen) return nameLine || holds(line, marker::kCalcSet);
    return nameLine && namedMarkerColumn(line, marker::kRecordName, recordName) == 0;
}

void readValues(std::string_view line, RecordBlock& block, std::string& blockLength, bool& elementListOpen) {
    const auto after = [line](std::string_view label, std::size_t offset, std::size_t width) {
        const std::size_t p = markerColumn(line, label);
        return p ? std::optional(window(line, static_cast<long>(p + offset), width)) : std::nullopt;
    };
    if (auto value = after(marker::kDataLengthAfter, 6, 10)) blockLength = *value;
    if (auto value = after(marker::kRecordId, 20, 15)) block.recordId = trimBlanks(*value);
    if (auto value = after(marker::kRecordLength, 20, 5)) block.recordLengthValue = trimBlanks(*value);
    if (const std::size_t p = markerColumn(line, marker::kLocationMode)) {
        block.modeWord = trimBlanks(window(line, static_cast<long>(p + 20), 4));
        block.locationKey = locationKey(line, p);
    }
    if (auto value = after(marker::kWithin, 20, 15)) block.area = trimBlanks(*value);
    if (holds(line, marker::kDataItem)) elementListOpen = true;
}

}  // namespace

std::optional<RecordBlock> readRecordBlock(const SchemaReport& report, std::string_view recordName) {
    if (recordName.empty()) return std::nullopt;
    std::size_t start = report.size();
    for (const std::size_t candidate : report.recordNameCandidates(recordName)) {
        const auto length = startLength(report.line(candidate), recordName);
        if (length && !trimBlanks(*length).empty()) {
            start = candidate;
            break;
        }
    }
    if (start == report.size()) return std::nullopt;

    RecordBlock block;
    std::string blockLength;
    bool elementListOpen = false;
    for (std::size_t i = start; i < report.size(); ++i) {
        const std::string_view line = report.line(i);
        // A blank length (a DLGTH= without a value) halts the block until the
        // record's own name line gives it a length again.
        const bool active = !trimBlanksView(blockLength).empty();
        if (i > start && active && endsBlock(line, elementListOpen, recordName)) break;
        if (auto length = startLength(line, recordName)) blockLength = *length;
        if (trimBlanksView(blockLength).empty()) continue;
        readValues(line, block, blockLength, elementListOpen);
        if (!elementListOpen) continue;
        if (auto element = readElementLine(line)) block.elements.push_back(std::move(*element));
    }
    block.blockLength = trimBlanks(blockLength);
    // Every break above leaves a length, so a blank one means the report ended the halt.
    block.halted = block.blockLength.empty();
    return block;
}

std::string recordInformation(std::string_view recordName, const RecordBlock& block, std::string_view dn) {
    const std::string rule(32, '_');
    const std::string crlf = "\r\n";
    std::string text;
    text.append(trimBlanks(recordName)).append(crlf).append(rule).append(crlf);
    text.append(block.recordId).append(" | ").append(block.recordLengthValue).append(" | ");
    text.append(block.blockLength).append(" | ").append(block.modeWord).append(crlf);
    text.append(rule).append(crlf);
    text.append(block.locationKey).append(" | ").append(dn).append(crlf);
    text.append(rule).append(crlf).append(block.area);
    return trimBlanks(text);
}

}  // namespace qm::extract
