#include "draw/layout/CalloutLeaders.h"

#include "draw/model/Page.h"

namespace qm::draw {

namespace {

// Each callout glued to a shape, with the point its leader ends at there.
template <typename EndOn>
std::vector<Leader> leadersOf(Page& page, EndOn endOn) {
    std::vector<Leader> leaders;
    for (const auto& s : page.shapes()) {
        if (!s->hasLeader()) continue;
        if (const Connect* glued = page.connectOf(*s, true))
            leaders.push_back({leaderStart(s->box()), endOn(*s, page.itemFromID(glued->toShape))});
    }
    return leaders;
}

}  // namespace

std::vector<Leader> leadersAsDrawn(Page& page) {
    return leadersOf(page, [&](Shape& callout, Shape&) { return page.gluePoint(callout, true); });
}

std::vector<Leader> leadersBesideShapes(Page& page) {
    return leadersOf(page, [](Shape& callout, Shape& shape) { return leaderEndBeside(shape.box(), callout.box()); });
}

}  // namespace qm::draw
