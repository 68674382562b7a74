/*
 * Builds a schema report in memory as fixed-column text split into pages: a title block, one
 * section per record, then the set sections. Every line goes through ReportWriter, which places
 * fields at columns, ends lines with CR LF, counts them, and writes a page heading when a page
 * fills. Record i is owned by record (i-1)/3, and each fourth record joins index set i mod 200, so
 * the record and set sections describe the same tree.
 */
#include "GeneratedReport.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace qm::bench {

namespace {

// Lines per page, counting the two lines of its heading.
constexpr std::size_t kPageLines = 60;
constexpr std::size_t kIndexSets = 200;

class ReportWriter {
public:
    // Places each text at its 1-based column.
    void line(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
        std::string text;
        for (const auto& [column, value] : fields) {
            // Pads with spaces up to the column, and a later field overwrites what an earlier one
            // left there. For example, {1,"AB"},{5,"C"} gives "AB  C". Columns start at 1.
            text.resize(std::max(text.size(), column - 1), ' ');
            text.replace(column - 1, value.size(), value);
        }
        raw(text);
    }

    void raw(const std::string& text) {
        if (onPage_ == kPageLines) heading();
        report_.text.append(text).append("\r\n");
        ++report_.lines;
        ++onPage_;
    }

    GeneratedReport take() { return std::move(report_); }

private:
    void heading() {
        ++page_;
        onPage_ = 0;
        // Writes the heading line and a blank line, so the new page already holds two lines.
        report_.text.append("1IDMSRPTS RELEASE 18.5       BENCH INSTALLATION          12/01/26   PAGE " +
                            std::to_string(page_) + "\r\n\r\n");
        report_.lines += 2;
        onPage_ = 2;
    }

    GeneratedReport report_;
    std::size_t onPage_ = 0;
    // The title block is page 1, so the first heading written is numbered 2.
    std::size_t page_ = 1;
};

// A number longer than the width is left whole: padded(7, 3) is "007" and padded(12345, 4) is
// "12345".
std::string padded(std::size_t n, std::size_t width) {
    std::string digits = std::to_string(n);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

std::string recordName(std::size_t i) { return "REC-" + padded(i, 5); }
std::string indexName(std::size_t k) { return "NDX-" + padded(k, 4); }
// Each record below the first is owned by one before it: a broad tree.
std::size_t ownerOf(std::size_t i) { return (i - 1) / 3; }

void writeRecord(ReportWriter& out, std::size_t i, std::size_t records) {
    const std::string name = recordName(i);
    const std::string id = padded(1000 + i, 4);
    const bool calc = i % 3 == 0;
    // Real schemas have a few very wide records (the dictionary's widest has 356 elements).
    const std::size_t elements = i % 40 == 7 ? 356 : 50 + (i * 7) % 60;
    // Index sets sort on one to sixteen keys.
    const std::size_t keys = 1 + (i / 4) % 16;
    // Six bytes per element, so a 356-element record shows RLGTH=2136, right-aligned in ten
    // columns.
    const std::size_t length = elements * 6;
    out.raw("");
    out.line({{1, " RECORD NAME........ " + name}, {41, "RECORD ID.......... " + id},
              {80, "RLGTH=" + std::string(10 - std::to_string(length).size(), ' ') + std::to_string(length)}});
    if (calc)
        out.line({{2, "RECORD LENGTH...... FIXED"}, {41, "LOCATION MODE...... CALC USING"}, {73, name + "-KEY"},
                  {115, "DUPLICATES NOT ALLOWED"}});
    else
        out.line({{2, "RECORD LENGTH...... FIXED"}, {41, "LOCATION MODE...... VIA SET"},
                  {73, recordName(ownerOf(i)) + "-" + name + "  DISPLACEMENT 0 PAGES"}});
    out.line({{2, "WITHIN............. AREA-" + padded(i % 12, 2)}});
    const bool indexed = i % 4 == 0;
    if (indexed) out.line({{22, indexName(i % kIndexSets)}, {39, "INDEX MEMBER"}});
    // Record 0 has no owner. The OWNER lines that follow name children 3i+1 to 3i+3 that exist;
    // record 1 owns 4, 5 and 6.
    if (i > 0) out.line({{22, recordName(ownerOf(i)) + "-S"}, {39, "MEMBER"}});
    for (std::size_t m = 3 * i + 1; m <= 3 * i + 3 && m < records; ++m)
        out.line({{22, name + "-S"}, {39, "OWNER"}});
    out.raw("");
    out.line({{1, "0DATA ITEM"}, {39, "USAGE"}, {87, "PICTURE"}, {112, "START"}, {127, "END"}});
    // Start advances only after elementary items. Level-02 groups share the next item's start, so
    // e=0 and e=1 both span 1 to 6.
    std::size_t start = 1;
    for (std::size_t e = 0; e < elements; ++e) {
        const std::string element = name + "-FIELD-" + padded(e, 3);
        const bool group = e % 10 == 0;
        const std::string level = group ? " 02 " : " 03 ";
        const std::string first = std::to_string(start);
        const std::string last = std::to_string(start + 5);
        out.line({{1, level}, {5, element}, {39, e % 17 == 0 ? "DISPLAY OCCURS 4" : "DISPLAY"},
                  {87, group ? "" : "X(6)"}, {112, std::string(5 - first.size(), ' ') + first},
                  {127, std::string(5 - last.size(), ' ') + last}});
        if (e % 13 == 5) out.line({{1, " 88 "}, {5, element + "-ON"}, {39, "CONDITION-NAME"}});
        // Keys never exceed 16 and elements number at least 50, so every key gets its control
        // line.
        if (indexed && e < keys)
            out.line({{25, "SET CONTROL ITEM FOR --------      " + indexName(i % kIndexSets)},
                      {80, e % 2 ? " DSC" : " ASC"}});
        if (!group) start += 6;
    }
}

void writeSets(ReportWriter& out, std::size_t records) {
    out.line({{1, " SET...... CALC"}});
    for (std::size_t i = 0; i < records; i += 3) out.line({{2, "MEMBER... " + recordName(i)}});
    // The loop runs while the owner's first child exists, the same rule writeRecord uses.
    for (std::size_t owner = 0; 3 * owner + 1 < records; ++owner) {
        out.raw("");
        out.line({{1, " SET...... " + recordName(owner) + "-S"}, {30, "ORDER..... NEXT     MODE...... CHAIN"}});
        out.line({{2, "OWNER.... " + recordName(owner)}, {34, "NEXT 1  PRIOR 2"}});
        for (std::size_t m = 3 * owner + 1; m <= 3 * owner + 3 && m < records; ++m)
            out.line({{2, "MEMBER... " + recordName(m)}, {34, m % 2 ? "MANDATORY AUTO" : "OPTIONAL MANUAL"},
                      {52, "LINKED TO OWNER"}});
    }
    for (std::size_t k = 0; k < kIndexSets; ++k) {
        out.raw("");
        out.line({{1, " SET...... " + indexName(k)}, {30, "ORDER..... SORTED   MODE...... INDEX"}});
        out.line({{2, "OWNER.... SYSTEM"}});
        // Set k lists records k, k+200, and so on, and keeps only those divisible by four. Since
        // 200 is divisible by four, only sets with k divisible by four have members.
        for (std::size_t i = k; i < records; i += kIndexSets)
            if (i % 4 == 0) out.line({{2, "MEMBER... " + recordName(i)}, {34, "INDX"}, {52, "ASC DUP LAST"}});
    }
}

}  // namespace

GeneratedReport generateReport(std::size_t records) {
    ReportWriter out;
    out.line({{1, "1IDMSRPTS"}, {11, "RELEASE 18.5"}, {30, "BENCH INSTALLATION"}, {75, "12/01/26"}});
    out.line({{2, "SCHEMA=BENCHSCH VERSION=1"}});
    // The eight blank lines bring the title block to ten lines.
    for (int i = 0; i < 8; ++i) out.raw("");
    for (std::size_t i = 0; i < records; ++i) writeRecord(out, i, records);
    writeSets(out, records);
    GeneratedReport report = out.take();
    report.records = records;
    return report;
}

}  // namespace qm::bench
