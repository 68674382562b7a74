#pragma once
// Places connector labels beside their own lines: each label slides along
// its route, on either side of it, back from the route's end (where the
// member's arrowhead is, and where a reader names the set) to the nearest
// spot where it overlaps no shape and no label placed before it, and where
// it can, where no other line runs close by.

#include "draw/layout/CalloutLeaders.h"
#include "draw/model/PageGeometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace qm::draw {

struct LabelSize {
    double width = 0, height = 0;  // inches; 0 when the connector shows no text
};

// Whether a label may lie where another connector's line runs close by
// (KeepClear: none may), or through it (Avoid: none may; Allow: any may).
enum class OtherLines { KeepClear, Avoid, Allow };

// Labels placed one after the other, each kept clear of the shapes and of the
// labels before it, and, while a spot without them is found, of the lines of
// the other connectors: a label crossed by another line reads as that line's.
class LabelPlacer {
public:
    explicit LabelPlacer(const std::vector<Box>& obstacles);
    ~LabelPlacer();
    LabelPlacer(const LabelPlacer&) = delete;
    LabelPlacer& operator=(const LabelPlacer&) = delete;

    // Label `key`'s free spot beside the route, now taken (placing a key
    // again first gives back its spot); none when there is none. Near the
    // route's end comes first: with no other line close by, a few inches
    // back with none close by, then near it with none through it; then
    // further back along the route, clear and then uncrossed. Where
    // other lines are allowed, the spot nearest the end free of shapes and labels.
    // The spots are looked for along `route`; `drawn`, when given, is the line
    // as drawn (corners rounded) that the label must stay near.
    std::optional<Box> place(int key, const std::vector<Point>& route, LabelSize size, const std::vector<Point>* drawn = nullptr);
    // As place, but when there is no free spot, takes one beside the line where
    // at most a few labels lie, if each of those finds another free spot beside
    // its own line. Labels moved so show their new place in boxOf.
    std::optional<Box> placeByMoving(int key, const std::vector<Point>& route, LabelSize size,
                                     const std::vector<Point>* drawn = nullptr);
    // Beside the route where no shape lies and the fewest labels, or else
    // beside its end whatever lies there, now taken: for a label that
    // found no free spot.
    Box placeAnyway(int key, const std::vector<Point>& route, LabelSize size);
    // The given spot, now taken whatever lies there: for a label another layout placed.
    void placeAt(int key, const std::vector<Point>& route, const Box& box, const std::vector<Point>* drawn = nullptr);
    // Where label `key` is now.
    std::optional<Box> boxOf(int key) const;
    // Callouts' leaders that no label may lie across, as it may lie across
    // no shape: a name a leader runs through reads as crossed out. A label
    // placed before across one of them moves off it when it moves to a better spot.
    void keepOffLeaders(const std::vector<Leader>& leaders);

    // The line connector `key` draws (replacing the one given before): spots
    // of other labels that it runs through are taken only when `lines` allows.
    void setLine(int key, const std::vector<Point>& drawn);
    void setOtherLines(OtherLines lines);
    // Whether every line is found. From then on a label further from its
    // line as drawn than it is placed from its route (beside a rounded
    // corner) keeps other lines clear by as much more, and a line that
    // passes a label's corner on the slant leaves it clear as far off as it
    // would past a side; until then the clearance is square round the label.
    // Moving labels while lines are still found would move the lines found
    // after them, and labels that sit nearer their arrowheads early send the
    // searches after them round. Off unless set.
    void setLinesAllFound(bool found);
    // Whether how far a label lies from its arrowhead is measured to the
    // point of its line nearest it, of several as near the one nearest the
    // arrowhead, as a reader of the finished drawing measures it; else to
    // the point beside its middle. Off unless set.
    void setDistanceFromNearestPoint(bool nearest);
    // Whether a line other than connector `key`'s runs through the box.
    bool crossedByOtherLine(int key, const Box& box) const;
    // The labels of other connectors that `line`, connector `key`'s, runs
    // through or close by.
    std::vector<int> labelsNear(int key, const std::vector<Point>& line) const;
    // Label `key` moves to a free spot of a better kind than the one it has,
    // in place's order, if there is one; from across a leader, to any free
    // spot. True when it moved.
    bool moveToBetterSpot(int key);
    // Label `key`, when not yet clear of other lines near its arrowhead,
    // takes such a spot where at most a few labels lie, if each of those
    // finds another free spot of a kind no worse than the one it had. True
    // when it moved.
    bool moveToClearSpotMakingRoom(int key);

private:
    struct Index;
    std::unique_ptr<Index> taken_;
};

// One box per route (none where the size is 0), in the routes' order, kept
// off the other routes where it can be. A label that finds no free spot
// moves others if they can go elsewhere, or else goes beside the middle of
// its route.
std::vector<std::optional<Box>> placeLabels(const std::vector<Box>& obstacles,
                                            const std::vector<std::vector<Point>>& routes,
                                            const std::vector<LabelSize>& sizes);

// Labels another layout placed (`labels`, by route), each moved to a free
// spot of a better kind beside its own line, as LabelPlacer::moveToBetterSpot
// does: near its arrowhead, off the other lines and off the leaders; then
// each still away from its arrowhead to a clear spot there that other labels
// give up, as LabelPlacer::moveToClearSpotMakingRoom does. `drawn` are the
// lines as drawn, by route.
void moveLabelsTowardTheirArrows(const std::vector<Box>& obstacles, const std::vector<std::vector<Point>>& routes,
                             const std::vector<std::vector<Point>>& drawn, std::vector<std::optional<Box>>& labels,
                             const std::vector<Leader>& leaders = {});

}  // namespace qm::draw
