#pragma once
// Measures a saved drawing for readability: reads the .vsdx package itself
// (not the engine's model) and counts what makes a diagram hard to follow:
// lines through cards, lines that share a stretch, labels away from their
// lines or over something, callouts over something, cards over each other,
// connectors not glued or with their arrow at the wrong end; and, apart
// from those, labels crossed by other lines, callouts struck by other
// leaders and lines that run too close beside each other.

#include <filesystem>
#include <string>

namespace qm::drawcheck {

struct DrawingFigures {
    double pageWidth = 0, pageHeight = 0;  // inches
    int cards = 0, connectors = 0, labels = 0, callouts = 0;
    // Connector segments that pass through a card other than the two they join.
    int segmentsThroughCards = 0;
    // Stretches of 0.25 in or more that two connectors share, and the connectors involved.
    int sharedStretches = 0;
    int connectorsSharing = 0;
    int labelLabelOverlaps = 0;
    int labelCardOverlaps = 0;
    // Labels farther than 0.1 in from every segment of their own connector.
    int labelsAway = 0;
    // Callouts over a card, a label or another callout (each pair once).
    int calloutOverlaps = 0;
    // Callout leaders that pass through a card other than their own, and the
    // longest leader (inches).
    int leadersThroughCards = 0;
    double longestLeader = 0;
    int cardOverlaps = 0;
    // Connectors without glue at both ends, and those whose arrowheads are
    // anywhere but at their end (the member) alone.
    int unglued = 0;
    int arrowsWrong = 0;
    // Points where two connectors cross; for information.
    int crossings = 0;
    // Labels whose text another connector's line runs through: a reader may
    // give them to the wrong line.
    int labelsCrossed = 0;
    // Callouts that the leader of another callout runs through.
    int calloutsStruck = 0;
    // Pairs of connectors that run side by side closer than 0.07 in over
    // 0.25 in or more: too close to follow one line by eye.
    int closeRuns = 0;

    double longSide() const { return pageWidth > pageHeight ? pageWidth : pageHeight; }
    double shortSide() const { return pageWidth > pageHeight ? pageHeight : pageWidth; }
    // Every count that a readable drawing keeps at zero is zero.
    bool readable() const;
};

// Throws std::runtime_error when the file is not a drawing package with a page.
DrawingFigures checkDrawing(const std::filesystem::path& vsdx);

// One line per figure, "name value", for people and scripts.
std::string describe(const DrawingFigures& figures);

}  // namespace qm::drawcheck
