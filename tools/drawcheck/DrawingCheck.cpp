/*
 * Measures a drawn page: measureDrawing gathers counts of overlaps, crossings, shared stretches,
 * close runs, stray labels and struck arrowheads into a DrawingFigures, then passes the same page,
 * figures and segment set to measureRoutes, measureWindows, measureLabelPlaces and
 * measureCloseRuns. Spatial lookups go through Grid buckets, and each pair of segments or boxes is
 * counted once by taking only the higher index. readable() passes a page only when ten of the
 * counts are zero, and describe() prints the figures as one "name value" line each. checkDrawing
 * reads a vsdx file and measures it.
 */
#include "drawcheck/DrawingCheck.h"

#include "drawcheck/PageMeasures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace qm::drawcheck {

namespace {

// Also the least summed close run, per pair of connectors, that counts in closeRuns.
constexpr double kShareLength = 0.25;  // inches of common line that count as a shared stretch
constexpr double kSameLine = kSegmentReach;  // segments this close and parallel lie on one line
constexpr double kLabelReach = 0.1;    // a label this close to its line belongs to it
constexpr double kCloseRun = 0.07;     // lines nearer than this side by side are too close to follow
// About 11.5 degrees; measureCloseRuns counts its own figure with a wider angle and a card
// allowance.
constexpr double kNearlyParallel = 0.2;  // sine of the angle under which two lines run side by side
// A line meets its card square on, within this of it only for the last tenth
// of an inch or a rounded corner's turn; one that stays this near it for
// kAlongOwnCard runs round or along the card before it meets it.
constexpr double kBesideCard = 0.1;
// An arrowhead covers about this much of its line's end, and this far to either side.
constexpr double kArrowhead = 0.12;
constexpr double kArrowheadHalfWidth = 0.04;
constexpr double kAlongOwnCard = 0.5;

// Length of line two segments share when they are parallel and on one line.
double sharedLength(const Segment& s, const Segment& t) {
    // A segment of near zero length on either side shares nothing.
    double l = length(s.a, s.b);
    if (l < 1e-9 || length(t.a, t.b) < 1e-9) return 0;
    // Unit vector along s, used both for the distance off the line and for the position along it.
    double ux = (s.b.x - s.a.x) / l, uy = (s.b.y - s.a.y) / l;
    // Both ends of t within the line's reach.
    auto off = [&](Point p) { return std::abs((p.x - s.a.x) * uy - (p.y - s.a.y) * ux); };
    if (off(t.a) > kSameLine || off(t.b) > kSameLine) return 0;
    auto along = [&](Point p) { return (p.x - s.a.x) * ux + (p.y - s.a.y) * uy; };
    // Both ends of t are projected onto s and clamped to s's own length. Example: s from (0,0) to
    // (1,0) and t from (0.5,0) to (2,0) give lo 0.5 and hi 1, so 0.5 inches shared.
    double lo = std::max(0.0, std::min(along(t.a), along(t.b)));
    double hi = std::min(l, std::max(along(t.a), along(t.b)));
    return std::max(0.0, hi - lo);
}

// Length of the segment outside the box but within `by` of it.
double lengthBesideBox(Point a, Point b, const Box& box, double by) {
    double t0 = 0, t1 = 0, in0 = 0, in1 = 0;
    if (!clipToBox(a, b, box.grown(by), t0, t1)) return 0;
    // Example: a segment 1 inch long clipped to the grown box from 0.2 to 0.6 and to the box
    // itself from 0.3 to 0.5 lies 0.2 inches beside the box.
    const double inside = clipToBox(a, b, box, in0, in1) ? in1 - in0 : 0;
    return std::max(0.0, t1 - t0 - inside) * length(a, b);
}

// Boxes round the last stretch of each connector's line, as long and about
// as wide as its arrowhead; an empty box for a connector without one.
std::vector<Box> arrowheadBoxes(const std::vector<DrawnConnector>& connectors) {
    std::vector<Box> arrowheads;
    for (const DrawnConnector& c : connectors) {
        // One entry per connector, so box i belongs to connector i; arrowheadsStruckByLines relies
        // on this to skip the connector's own line.
        arrowheads.push_back({});
        if (c.path.size() < 2) continue;
        const Point tip = c.path.back(), before = c.path[c.path.size() - 2];
        const double l = length(before, tip);
        if (l < 1e-9) continue;
        // The fraction of the last segment the arrowhead covers, capped at 1. Example: a last
        // segment 0.6 inches long gives t 0.2, a point 0.12 inches back from the tip.
        const double t = std::min(1.0, kArrowhead / l);
        const Point back{tip.x + (before.x - tip.x) * t, tip.y + (before.y - tip.y) * t};
        // The axis-aligned box of that stretch, grown by kArrowheadHalfWidth on every side.
        const Box stretch{std::min(tip.x, back.x), std::min(tip.y, back.y), std::max(tip.x, back.x), std::max(tip.y, back.y)};
        arrowheads.back() = stretch.grown(kArrowheadHalfWidth);
    }
    return arrowheads;
}

// How many connectors have another connector's line through their arrowhead.
int arrowheadsStruckByLines(const std::vector<Box>& arrowheads, const PageSegments& lines) {
    int struck = 0;
    for (std::size_t i = 0; i < arrowheads.size(); ++i) {
        const Box& head = arrowheads[i];
        // Empty boxes stand for connectors without an arrowhead and are skipped.
        if (head.right <= head.left) continue;
        for (int j : lines.grid.near(head)) {
            const Segment& s = lines.segments[j];
            // One line through the arrowhead is enough; the break counts the connector once.
            if (s.owner != static_cast<int>(i) && crossesInterior(s.a, s.b, head)) {
                ++struck;
                break;
            }
        }
    }
    return struck;
}

// How many of the boxes a callout's leader runs through.
int boxesStruckByLeaders(const std::vector<DrawnCallout>& callouts, const std::vector<Box>& boxes) {
    Grid grid(2.0);
    for (std::size_t i = 0; i < boxes.size(); ++i) grid.insert(boxes[i], static_cast<int>(i));
    // A set, so a box struck by several leaders or leader segments counts once.
    std::set<int> struck;
    for (const DrawnCallout& callout : callouts)
        for (std::size_t k = 1; k < callout.leader.size(); ++k) {
            // Leaders belong to no connector, so their owner is -1.
            const Segment s{callout.leader[k - 1], callout.leader[k], -1};
            for (int box : grid.near(s, 0))
                if (crossesInterior(s.a, s.b, boxes[box])) struck.insert(box);
        }
    return static_cast<int>(struck.size());
}

// Pairs of boxes of one list that overlap.
int overlappingPairs(const std::vector<Box>& boxes) {
    Grid grid(2.0);
    for (std::size_t i = 0; i < boxes.size(); ++i) grid.insert(boxes[i], static_cast<int>(i));
    int pairs = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (int j : grid.near(boxes[i]))
            if (static_cast<std::size_t>(j) > i && boxes[i].overlaps(boxes[j])) ++pairs;
    return pairs;
}

// Pairs (a from the first list, b from the second) that overlap.
int overlappingPairs(const std::vector<Box>& first, const std::vector<Box>& second) {
    Grid grid(2.0);
    for (std::size_t i = 0; i < second.size(); ++i) grid.insert(second[i], static_cast<int>(i));
    int pairs = 0;
    // Every pair counts: a box from the first list over two boxes of the second adds 2.
    for (const Box& a : first)
        for (int j : grid.near(a))
            if (a.overlaps(second[j])) ++pairs;
    return pairs;
}

}  // namespace

// Crossings, close runs, lines through labels and the other soft figures do not fail a page.
bool DrawingFigures::readable() const {
    return segmentsThroughCards == 0 && sharedStretches == 0 && labelLabelOverlaps == 0 && labelCardOverlaps == 0 &&
           labelsAway == 0 && calloutOverlaps == 0 && leadersThroughCards == 0 && cardOverlaps == 0 && unglued == 0 && arrowsWrong == 0;
}

DrawingFigures measureDrawing(const DrawnPage& page) {
    DrawingFigures f;
    f.pageWidth = page.width;
    f.pageHeight = page.height;
    f.cards = static_cast<int>(page.cards.size());
    f.connectors = static_cast<int>(page.connectors.size());
    f.callouts = static_cast<int>(page.callouts.size());
    f.cardOverlaps = overlappingPairs(page.cards);

    Grid cardGrid(2.0);
    for (std::size_t i = 0; i < page.cards.size(); ++i) cardGrid.insert(page.cards[i], static_cast<int>(i));

    PageSegments lines;
    std::vector<Box> labelBoxes, calloutBoxes;
    for (std::size_t i = 0; i < page.connectors.size(); ++i) {
        const DrawnConnector& c = page.connectors[i];
        // A negative end index means that end is glued to no card.
        if (c.from < 0 || c.to < 0) ++f.unglued;
        for (int end = 0; end < 2; ++end) {
            const int card = end ? c.to : c.from;
            // An unglued end is skipped, and so is the second end of a line from a card to itself,
            // so that card is measured once.
            if (card < 0 || (end && c.to == c.from)) continue;
            double beside = 0;
            for (std::size_t k = 1; k < c.path.size(); ++k)
                beside += lengthBesideBox(c.path[k - 1], c.path[k], page.cards[card], kBesideCard);
            // Each end counts on its own: the path's length outside the card but within
            // kBesideCard of it, at kAlongOwnCard or more.
            if (beside >= kAlongOwnCard) ++f.linesAlongOwnCards;
        }
        // The arrow is right only with an end arrow and no begin arrow.
        if (c.beginArrow || !c.endArrow) ++f.arrowsWrong;
        for (std::size_t k = 1; k < c.path.size(); ++k) {
            Segment s{c.path[k - 1], c.path[k], static_cast<int>(i)};
            // Segments of near zero length are dropped, so indexes in lines.segments do not follow
            // path positions.
            if (length(s.a, s.b) < 1e-9) continue;
            lines.segments.push_back(s);
            for (int card : cardGrid.near(s, 0)) {
                // The line's own cards are skipped; other cards are shrunk by kTouch, so a line
                // along an edge does not count as through.
                if (card == c.from || card == c.to) continue;
                if (crossesInterior(s.a, s.b, page.cards[card].shrunk(kTouch))) ++f.segmentsThroughCards;
            }
        }
        if (c.label) {
            ++f.labels;
            labelBoxes.push_back(*c.label);
            // The large start makes a label on a path of fewer than two points always count as
            // away.
            double nearest = 1e300;
            for (std::size_t k = 1; k < c.path.size(); ++k)
                nearest = std::min(nearest, boxSegmentDistance(*c.label, c.path[k - 1], c.path[k]));
            // The small tolerance keeps a label placed exactly at kLabelReach from counting as
            // away.
            if (nearest > kLabelReach + 1e-6) ++f.labelsAway;
        }
    }

    for (const DrawnCallout& callout : page.callouts) {
        calloutBoxes.push_back(callout.box);
        for (std::size_t k = 1; k < callout.leader.size(); ++k) {
            const Segment s{callout.leader[k - 1], callout.leader[k], -1};
            // This is the longest single leader segment, not the length of the whole leader.
            f.longestLeader = std::max(f.longestLeader, length(s.a, s.b));
            for (int card : cardGrid.near(s, 0)) {
                if (card == callout.card) continue;
                if (crossesInterior(s.a, s.b, page.cards[card].shrunk(kTouch))) ++f.leadersThroughCards;
            }
        }
    }

    // Shared stretches and crossings between segments of different connectors.
    const std::vector<Segment>& segments = lines.segments;
    // The grid is filled only once all segments are collected, with reach kSameLine, and is used
    // again by the later measures.
    for (std::size_t i = 0; i < segments.size(); ++i) lines.grid.insert(segments[i], kSameLine, static_cast<int>(i));
    std::map<std::pair<int, int>, double> shared;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (int j : lines.grid.near(segments[i], kSameLine)) {
            if (static_cast<std::size_t>(j) <= i) continue;
            const Segment &s = segments[i], &t = segments[j];
            if (s.owner == t.owner) continue;
            double common = sharedLength(s, t);
            // A collinear overlap counts as shared and is never also tested as a crossing.
            if (common > 0) shared[std::minmax(s.owner, t.owner)] += common;
            else if (properCrossing(s.a, s.b, t.a, t.b)) ++f.crossings;
        }
    }
    // Close runs, by pair of connectors: each pair of segments measured once, along the longer.
    std::map<std::pair<int, int>, double> close;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (int j : lines.grid.near(segments[i], kCloseRun)) {
            if (static_cast<std::size_t>(j) <= i) continue;
            const Segment &s = segments[i], &t = segments[j];
            if (s.owner == t.owner) continue;
            // closeStretch gets the longer segment first, so lo and hi are measured along it.
            const bool sLonger = length(s.a, s.b) >= length(t.a, t.b);
            double lo = 0, hi = 0;
            if (sLonger ? closeStretch(s, t, kCloseRun, kNearlyParallel, lo, hi)
                        : closeStretch(t, s, kCloseRun, kNearlyParallel, lo, hi))
                close[std::minmax(s.owner, t.owner)] += hi - lo;
        }
    }
    // The threshold applies to the sum per pair of connectors, not to a single segment pair.
    for (const auto& [pair, run] : close)
        if (run >= kShareLength) ++f.closeRuns;

    // Labels with another connector's line through them, and those with their own.
    for (std::size_t i = 0; i < page.connectors.size(); ++i) {
        const DrawnConnector& c = page.connectors[i];
        if (!c.label) continue;
        // The label is shrunk by kTouch, so a line only grazing its edge does not count.
        const Box inner = c.label->shrunk(kTouch);
        bool crossed = false, struckByOwn = false;
        for (int j : lines.grid.near(*c.label)) {
            const Segment& s = segments[j];
            if (!crossesInterior(s.a, s.b, inner)) continue;
            (s.owner == static_cast<int>(i) ? struckByOwn : crossed) = true;
        }
        // The flags add 0 or 1, so each label counts at most once in each figure.
        f.labelsCrossed += crossed;
        f.labelsStruckByOwnLine += struckByOwn;
    }

    // Callouts struck by another callout's leader.
    Grid calloutGrid(2.0);
    for (std::size_t i = 0; i < calloutBoxes.size(); ++i) calloutGrid.insert(calloutBoxes[i], static_cast<int>(i));
    std::set<int> struck;
    // A leader through its own callout is skipped; the set counts a struck callout once.
    for (std::size_t i = 0; i < page.callouts.size(); ++i) {
        const std::vector<Point>& leader = page.callouts[i].leader;
        for (std::size_t k = 1; k < leader.size(); ++k) {
            const Segment s{leader[k - 1], leader[k], -1};
            for (int other : calloutGrid.near(s, 0))
                if (other != static_cast<int>(i) && crossesInterior(s.a, s.b, calloutBoxes[other].shrunk(kTouch)))
                    struck.insert(other);
        }
    }
    f.calloutsStruck = static_cast<int>(struck.size());

    // Labels and arrowheads struck by a callout's leader.
    std::vector<Box> labelInsides;
    for (const Box& label : labelBoxes) labelInsides.push_back(label.shrunk(kTouch));
    // Labels are shrunk by kTouch as above; arrowhead boxes are tested at full size.
    f.labelsStruck = boxesStruckByLeaders(page.callouts, labelInsides);
    const std::vector<Box> arrowheads = arrowheadBoxes(page.connectors);
    f.arrowheadsStruck = boxesStruckByLeaders(page.callouts, arrowheads);
    f.arrowheadsStruckByLines = arrowheadsStruckByLines(arrowheads, lines);

    std::set<int> sharing;
    for (const auto& [pair, common] : shared) {
        // Pairs sharing less than kShareLength are ignored; connectorsSharing counts each
        // connector in any pair that passes once.
        if (common < kShareLength) continue;
        ++f.sharedStretches;
        sharing.insert(pair.first);
        sharing.insert(pair.second);
    }
    f.connectorsSharing = static_cast<int>(sharing.size());

    f.labelLabelOverlaps = overlappingPairs(labelBoxes);
    f.labelCardOverlaps = overlappingPairs(labelBoxes, page.cards);
    // Callout overlaps add three kinds: callout with callout, with card and with label.
    f.calloutOverlaps = overlappingPairs(calloutBoxes) + overlappingPairs(calloutBoxes, page.cards) +
                        overlappingPairs(calloutBoxes, labelBoxes);

    // These measures use the figures and the filled segment grid built above, so they run last.
    measureRoutes(page, f);
    measureWindows(page, f);
    measureLabelPlaces(page, lines, f);
    measureCloseRuns(page, lines, f);
    return f;
}

DrawingFigures checkDrawing(const std::filesystem::path& vsdx) { return measureDrawing(readDrawing(vsdx)); }

std::string describe(const DrawingFigures& f) {
    std::ostringstream out;
    // Lengths are in inches; each figure is printed on its own line as its name and value.
    out << "page " << f.pageWidth << " x " << f.pageHeight << " in\n"
        << "cards " << f.cards << "\nconnectors " << f.connectors << "\nlabels " << f.labels << "\ncallouts "
        << f.callouts << "\nsegments-through-cards " << f.segmentsThroughCards << "\nshared-stretches "
        << f.sharedStretches << "\nconnectors-sharing " << f.connectorsSharing << "\nlabel-label-overlaps "
        << f.labelLabelOverlaps << "\nlabel-card-overlaps " << f.labelCardOverlaps << "\nlabels-away "
        << f.labelsAway << "\ncallout-overlaps " << f.calloutOverlaps << "\nleaders-through-cards " << f.leadersThroughCards
        << "\nlongest-leader " << f.longestLeader << "\ncard-overlaps " << f.cardOverlaps
        << "\nunglued " << f.unglued << "\narrows-wrong " << f.arrowsWrong << "\ncrossings " << f.crossings
        << "\nlabels-crossed " << f.labelsCrossed << "\ncallouts-struck " << f.calloutsStruck
        << "\nlabels-struck-by-leaders " << f.labelsStruck << "\narrowheads-struck-by-leaders " << f.arrowheadsStruck
        << "\narrowheads-struck-by-lines " << f.arrowheadsStruckByLines << "\nlabels-struck-by-own-line " << f.labelsStruckByOwnLine
        << "\nlines-along-own-cards " << f.linesAlongOwnCards << "\nclose-runs "
        << f.closeRuns << "\n";
    // The second block prints the figures of the route, window, label-place and close-run
    // measures, with the area per card and aspect worked out from the figures.
    out << "route-median " << f.medianRoute << " in\nroute-longest " << f.longestRoute << " in\ncentre-distance-median "
        << f.medianCentreDistance << " in\ncentre-across-median " << f.medianCentreAcross << " in\ndetours " << f.detours << "\nmembers-above " << f.membersAbove
        << "\nmembers-left " << f.membersLeft << "\narea-per-card "
        << f.areaPerCard() << " sq in\naspect " << f.aspect() << "\nwindows " << f.windows << "\nwindows-lines-only "
        << f.windowsLinesOnly << " (" << f.windowsLinesOnlyPercent() << " %)\nlabels-near-arrow " << f.labelsNearArrow
        << " (" << f.labelsNearArrowPercent() << " %)\nlabel-to-arrow-median " << f.medianLabelToArrow
        << " in\nlabel-to-arrow-farthest " << f.farthestLabelToArrow << " in\nlabels-ambiguous " << f.labelsAmbiguous
        << " (" << f.labelsAmbiguousPercent() << " %)\nlabels-at-another-arrowhead " << f.labelsAtAnotherArrowhead
        << "\nclose-runs-any-angle " << f.closeRunsAnyAngle
        << "\nlongest-close-run " << f.longestCloseRun << " in\n";
    return out.str();
}

}  // namespace qm::drawcheck
