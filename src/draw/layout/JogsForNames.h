#pragma once
// Names by their arrowheads on a crowded card side. A name that stands far
// up its line's last stretch, where its line turns off along the channel,
// could stand near its arrowhead but for the last stretches of the side's
// other lines, which run from their own turns far up the channel straight
// down past that spot. Such a line jogs: it leaves its track beyond the
// name's spot, runs down there, and turns in to its card along a short
// stretch between the card and the name. Its length stays the same (it
// still only goes one way across the channel), and the name moves down
// its own line to the spot.

#include "draw/model/PageGeometry.h"

#include <optional>
#include <vector>

namespace qm::draw::levelled {

// `routes` are right-angle lines, each from its owner's card to its
// member's, the arrowhead at the last point; `labels` their names, by
// route. `boxes` are every card and callout on the page: lines and names
// keep clear of them. A name farther along its line from its arrowhead
// than a reader would look for it moves to the nearest spot beside its last
// stretch where no other line passes it, if there is one, or one that the
// lines which pass it only with their stretches at a card can leave by a
// jog, each clear of every other line, name and box.
void jogLinesForNames(std::vector<std::vector<Point>>& routes, std::vector<std::optional<Box>>& labels, const std::vector<Box>& boxes);

}  // namespace qm::draw::levelled
