#pragma once
// A record's block in the report: its detail values and its element list.

#include "extract/ReportLayout.h"
#include "extract/SchemaReport.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::extract {

struct RecordBlock {
    std::string blockLength;        // RLGTH=, or the last DLGTH= of the block
    std::string recordId;
    std::string recordLengthValue;  // the five characters after the record-length label
    std::string modeWord;           // the first four characters of the location mode
    std::string locationKey;
    std::string area;
    std::vector<ElementLine> elements;
    // A DLGTH= without a value emptied the block length and no later name
    // line of the record gave it one again: the report ended with the block
    // halted, and its detail values are not to be written.
    bool halted = false;
};

// Reads the block of the record named recordName (trimmed): it begins at the
// first line holding the record's name line with a record length and ends
// before the next record's name line (or the CALC set line once the element
// list has opened), or with the report. nullopt when no line begins it.
std::optional<RecordBlock> readRecordBlock(const SchemaReport& report, std::string_view recordName);

// The record's summary text: the name, then three blocks each opened by a
// rule of underscores, joined by CR LF.
std::string recordInformation(std::string_view recordName, const RecordBlock& block, std::string_view dn);

}  // namespace qm::extract
