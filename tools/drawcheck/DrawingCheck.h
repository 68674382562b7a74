#pragma once
// Measures a saved drawing for readability: reads the .vsdx package itself
// (not the engine's model) and counts what makes a diagram hard to follow:
// lines through cards, lines that share a stretch, labels away from their
// lines or over something, callouts over something, cards over each other,
// connectors not glued or with their arrow at the wrong end; and, apart
// from those, labels crossed by other lines or by their own, callouts,
// labels and arrowheads struck by leaders, arrowheads struck by other sets'
// lines, lines that run too close beside each other and lines that run along
// the cards they start or end at. And it measures what following a set
// costs a reader: how long the lines are, how much page there is a card, how
// much of the page shows lines far from any card, how far a label sits from
// its arrowhead, whether another line or another set's arrowhead is as near
// to a label as its own, and which lines go far out of their way.

#include "drawcheck/DrawnPage.h"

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
    // Set labels that a callout's leader runs through: the leader strikes
    // out the name a reader looks for.
    int labelsStruck = 0;
    // Arrowheads that a callout's leader runs through: the set's line seems
    // to arrive along the leader.
    int arrowheadsStruck = 0;
    // Arrowheads that another set's line runs through, as one running along
    // the member's side or leaving it right beside the arrow: the arrow seems
    // to end that line, or the line to start at it.
    int arrowheadsStruckByLines = 0;
    // Set labels that their own connector's line runs through: the name is
    // struck out by the line it names, as when it sits over the line or
    // where the line turns.
    int labelsStruckByOwnLine = 0;
    // Ends of connectors whose line runs beside the card of that end, outside
    // it and within 0.1 in, over 0.5 in or more: it goes round or along its
    // card before it meets it, and reads as meeting it where it first comes
    // near. (A set of a record to itself is counted once.)
    int linesAlongOwnCards = 0;
    // Pairs of connectors that run side by side closer than 0.07 in over
    // 0.25 in or more: too close to follow one line by eye.
    int closeRuns = 0;

    // Connector lines measured along their path, middle and longest (inches).
    double medianRoute = 0, longestRoute = 0;
    // Distance between the centres of a connector's owner and member cards,
    // across plus down, and its part across; middle values (inches).
    double medianCentreDistance = 0, medianCentreAcross = 0;
    // Connectors whose line is more than twice as long as the way across
    // plus down between its ends, and 10 in or more longer: out of its way
    // and back, which a reader follows the whole way.
    int detours = 0;
    // Connectors whose member card lies wholly above (left of) its owner's:
    // sets that run against a drawing whose owners stand above (left of)
    // their members.
    int membersAbove = 0, membersLeft = 0;
    // Windows of 16 x 10 in tiling the page from its top left corner (those at
    // the right and bottom edges cut short), and those of them that show part
    // of a connector's line but no part of any card.
    int windows = 0, windowsLinesOnly = 0;
    // Labels whose nearest point of their own line lies within 3 in of the
    // arrowhead along the line; the middle and the largest of that distance.
    int labelsNearArrow = 0;
    double medianLabelToArrow = 0, farthestLabelToArrow = 0;
    // Labels that another connector's line passes as near as their own line
    // (no more than 0.1 in farther from the text box): a reader cannot tell
    // which line they name.
    int labelsAmbiguous = 0;
    // Labels that another set's arrowhead, within 1 in of the text box, is
    // as near as their own (no more than 0.1 in farther): a reader who reads
    // the names at the arrows cannot tell which arrow they name, as when two
    // names stand stacked midway between two arrows into one card.
    int labelsAtAnotherArrowhead = 0;
    // Pairs of connectors with segments within 15 degrees of each other closer
    // than 0.07 in over 0.25 in or more, not counting the 0.25 in round each
    // card where lines gather; and the longest such run (inches).
    int closeRunsAnyAngle = 0;
    double longestCloseRun = 0;

    double longSide() const { return pageWidth > pageHeight ? pageWidth : pageHeight; }
    double shortSide() const { return pageWidth > pageHeight ? pageHeight : pageWidth; }
    double areaPerCard() const { return cards ? pageWidth * pageHeight / cards : 0; }
    double aspect() const { return shortSide() > 0 ? longSide() / shortSide() : 0; }
    // Shares of all windows and of all labels, in per cent.
    double windowsLinesOnlyPercent() const { return windows ? 100.0 * windowsLinesOnly / windows : 0; }
    double labelsNearArrowPercent() const { return labels ? 100.0 * labelsNearArrow / labels : 0; }
    double labelsAmbiguousPercent() const { return labels ? 100.0 * labelsAmbiguous / labels : 0; }
    // Every count that a readable drawing keeps at zero is zero.
    bool readable() const;
};

DrawingFigures measureDrawing(const DrawnPage& page);

// The figures of a saved drawing: readDrawing, then measureDrawing.
DrawingFigures checkDrawing(const std::filesystem::path& vsdx);

// One line per figure, "name value", for people and scripts.
std::string describe(const DrawingFigures& figures);

}  // namespace qm::drawcheck
