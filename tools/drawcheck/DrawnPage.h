#pragma once
// What the checker measures: one page of a drawing as a reader sees it,
// record cards, set connectors with their lines and labels, and index
// callouts with their leaders. Read from a saved drawing package, or made
// by a bench from another program's layout of the same graph.

#include "drawcheck/PageGeometry.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace qm::drawcheck {

struct DrawnConnector {
    std::vector<Point> path;  // from the owner's end to the member's
    int from = -1, to = -1;   // the cards glued to (index into the cards); -1 when not glued
    bool beginArrow = false, endArrow = false;
    std::optional<Box> label;  // the label's text box
};

struct DrawnCallout {
    Box box;
    std::vector<Point> leader;
    int card = -1;  // the card its leader is glued to; -1 when none
};

struct DrawnPage {
    double width = 0, height = 0;  // inches
    std::vector<Box> cards;
    std::vector<DrawnConnector> connectors;
    std::vector<DrawnCallout> callouts;
};

// Throws std::runtime_error when the file is not a drawing package with a page.
DrawnPage readDrawing(const std::filesystem::path& vsdx);

}  // namespace qm::drawcheck
