/*
 * Builds the formulas that keep glued ends on their shapes, and for one page the tables of where
 * callout leaders are glued. The constructor walks the page's shapes once. For each callout whose
 * leader start is glued to a card, it rounds the start to a fraction of the card's width and
 * height, appends it to that card's list of connection points, and records the row and the start
 * in the callout's own inches. The other methods only read the page's connects or these tables.
 * The Page is held by reference, so a PageGlue must not outlive its page.
 */
#include "draw/format/GlueCells.h"

#include "draw/model/Page.h"

#include <cmath>

namespace qm::draw {

std::string walkingGlueFormula(bool begin) {
    return begin ? "_WALKGLUE(BegTrigger,EndTrigger,WalkPreference)" : "_WALKGLUE(EndTrigger,BegTrigger,WalkPreference)";
}

std::string transformTriggerFormula(int shapeId) {
    return "_XFTRIGGER(Sheet." + std::to_string(shapeId) + "!EventXFMod)";
}

std::string connectionPointFormula(int shapeId, int oneBasedRow) {
    const std::string sheet = "Sheet." + std::to_string(shapeId) + "!Connections.";
    const std::string row = std::to_string(oneBasedRow);
    // The point is the card's, in the card's own coordinates; LOC turns it
    // into the callout's, where its control handles live.
    return "LOC(PNT(" + sheet + "X" + row + "," + sheet + "Y" + row + "))";
}

PageGlue::PageGlue(Page& page) : page_(page) {
    for (const auto& shape : page.shapes()) {
        if (!shape->hasLeader()) continue;
        // Only the leader's start end is looked up; a callout whose start is free gets no
        // connection point and no LeaderGlue.
        const Connect* connect = page.connectOf(*shape, true);
        if (!connect) continue;
        Shape& card = page.itemFromID(connect->toShape);
        const Point start = page.gluePoint(*shape, true);
        const double width = card.valueOf("Width").number, height = card.valueOf("Height").number;
        // Short fractions keep the formulas readable; the leader starts at the rounded point.
        const auto fraction = [](double offset, double size) {
            // Rounds to six decimals, e.g. offset 1.5 on width 2 gives 0.75. A card of zero size
            // gives 0.5, the middle, rather than dividing by zero.
            return size != 0 ? std::round(offset / size * 1e6) / 1e6 : 0.5;
        };
        const Point at{fraction(start.x - card.left(), width), fraction(start.y - card.bottom(), height)};
        // operator[] creates an empty list on a card's first glued leader, so each card in points_
        // has at least one point.
        auto& points = points_[card.id()];
        // The row is the list's size before the push, so it is the 0-based index the point is
        // about to get; a card's second leader gets row 1. The start is rebuilt from the rounded
        // fraction and made relative to the callout's left and bottom, so the leader starts
        // exactly where the connection point will be.
        leaders_[shape->id()] = {card.id(), static_cast<int>(points.size()),
                                 {card.left() + at.x * width - shape->left(), card.bottom() + at.y * height - shape->bottom()}};
        points.push_back(at);
    }
}

std::optional<std::string> PageGlue::endFormula(const Shape& connector, bool begin) const {
    // A 2-D shape, or an end with no connect, keeps its plain end-point cell.
    if (!connector.isOneD() || !page_.connectOf(connector, begin)) return std::nullopt;
    return walkingGlueFormula(begin);
}

std::optional<std::string> PageGlue::triggerFormula(const Shape& connector, bool begin) const {
    if (!connector.isOneD()) return std::nullopt;
    const Connect* connect = page_.connectOf(connector, begin);
    if (!connect) return std::nullopt;
    return transformTriggerFormula(connect->toShape);
}

const std::vector<Point>* PageGlue::connectionPointsOf(int cardId) const {
    auto it = points_.find(cardId);
    return it == points_.end() ? nullptr : &it->second;
}

const LeaderGlue* PageGlue::leaderOf(int calloutId) const {
    auto it = leaders_.find(calloutId);
    return it == leaders_.end() ? nullptr : &it->second;
}

}  // namespace qm::draw
