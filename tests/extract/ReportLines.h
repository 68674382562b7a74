/*
 * Lays out fixed-column report lines by padding a string with spaces and overwriting text at each
 * column. The three builders each place the labels of one kind of report line (record name,
 * element, set control) at set columns, and reportOf joins the lines into one SchemaReport.
 */
#pragma once
// Builds report lines for the tests: texts placed at 1-based columns.

#include "extract/SchemaReport.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace qm::extract::test {

inline std::string at(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
    std::string line;
    for (const auto& [column, text] : fields) {
        // Padding to column - 1 keeps the replace below in range, e.g. {{1, "AB"}, {5, "C"}} gives
        // "AB", then "AB  " and "AB  C"; a later field overwrites any overlap.
        line.resize(std::max(line.size(), column - 1), ' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

inline std::string recordNameLine(const std::string& name, const std::string& id, const std::string& length) {
    return at({{1, " RECORD NAME........ " + name}, {41, "RECORD ID.......... " + id}, {80, "RLGTH=" + length}});
}

inline std::string elementLine(const std::string& level, const std::string& name, const std::string& picture = "X") {
    return at({{1, " " + level + " "}, {5, name}, {39, "DISPLAY"}, {87, picture}, {112, "    1"}, {127, "    1"}});
}

inline std::string controlLine(const std::string& set, const std::string& order) {
    return at({{25, "SET CONTROL ITEM FOR --------      " + set}, {80, order}});
}

inline SchemaReport reportOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return SchemaReport(std::move(text));
}

}  // namespace qm::extract::test
