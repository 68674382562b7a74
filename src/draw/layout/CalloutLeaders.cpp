/*
 * Finds each callout that has a leader and is glued to a shape, using the connection the page
 * reports for it. It either turns that callout's bracket to face its leader or lists the leader's
 * ends. The two leader lists share one walk over the page and differ only in where each leader
 * ends at the shape.
 */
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
        const Connect* glued = page.connectOf(*s, true);
        if (!glued) continue;
        Shape& shape = page.itemFromID(glued->toShape);
        leaders.push_back({leaderStart(s->box(), shape.box()), endOn(*s, shape)});
    }
    return leaders;
}

}  // namespace

void turnBracketsToLeaders(Page& page) {
    for (const auto& s : page.shapes()) {
        if (!s->hasLeader()) continue;
        const Connect* glued = page.connectOf(*s, true);
        if (!glued) continue;
        const Box callout = s->box();
        // The leader leaves from the callout's right edge exactly when the start point's x equals
        // that edge.
        const bool right = leaderStart(callout, page.itemFromID(glued->toShape).box()).x == callout.right;
        // The bracket stands on the side most of its points are on; mirrored, it goes to the other.
        double across = 0;
        std::size_t points = 0;
        for (const GeometryPath& path : s->geometry())
            for (const GeometryRow& row : path.rows) across += row.x, ++points;
        // For example, rows at x 0.9 and 0.8 average 0.85, so the bracket is on the right; a
        // right-leaving leader then needs no flip. A callout without points is skipped rather than
        // dividing by zero.
        if (points == 0 || (across / static_cast<double>(points) > 0.5) == right) continue;
        for (GeometryPath& path : s->geometry())
            for (GeometryRow& row : path.rows) {
                // Mirroring treats x as a fraction of the width, so 0.2 becomes 0.8.
                row.x = 1 - row.x;
                if (row.kind == GeometryRow::Kind::ArcTo) row.a = -row.a;
                if (row.kind == GeometryRow::Kind::Ellipse) row.a = 1 - row.a, row.c = 1 - row.c;
            }
    }
}

std::vector<Leader> leadersAsDrawn(Page& page) {
    return leadersOf(page, [&](Shape& callout, Shape&) { return page.gluePoint(callout, true); });
}

std::vector<Leader> leadersBesideShapes(Page& page) {
    return leadersOf(page, [](Shape& callout, Shape& shape) { return leaderEndBeside(shape.box(), callout.box()); });
}

}  // namespace qm::draw
