// How far a reader's eye travels along a set: each connector's line measured
// along its path, and the distance between its two cards' centres, across
// plus down (the least a line that runs across and down can take), and the
// sets whose member stands above or left of its owner, and the lines that
// go far out of their way.

#include "drawcheck/PageMeasures.h"

namespace qm::drawcheck {

namespace {

// A line longer than this many times the way across plus down between its
// ends, and longer by kDetourExtra or more, goes out of its way and back.
constexpr double kDetourTimes = 2.0;
constexpr double kDetourExtra = 10.0;  // inches

}  // namespace

void measureRoutes(const DrawnPage& page, DrawingFigures& f) {
    std::vector<double> routes, distances, across;
    for (const DrawnConnector& c : page.connectors) {
        if (c.path.size() >= 2) {
            double route = 0;
            for (std::size_t k = 1; k < c.path.size(); ++k) route += length(c.path[k - 1], c.path[k]);
            routes.push_back(route);
            f.longestRoute = std::max(f.longestRoute, route);
            const Point a = c.path.front(), b = c.path.back();
            const double direct = std::abs(b.x - a.x) + std::abs(b.y - a.y);
            if (route > kDetourTimes * direct && route - direct >= kDetourExtra) ++f.detours;
        }
        if (c.from < 0 || c.to < 0) continue;
        const Box &ownerCard = page.cards[c.from], &memberCard = page.cards[c.to];
        if (memberCard.bottom > ownerCard.top) ++f.membersAbove;
        if (memberCard.right < ownerCard.left) ++f.membersLeft;
        const Point owner = ownerCard.centre(), member = memberCard.centre();
        distances.push_back(std::abs(member.x - owner.x) + std::abs(member.y - owner.y));
        across.push_back(std::abs(member.x - owner.x));
    }
    f.medianRoute = median(std::move(routes));
    f.medianCentreDistance = median(std::move(distances));
    f.medianCentreAcross = median(std::move(across));
}

}  // namespace qm::drawcheck
