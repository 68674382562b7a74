// How far a reader's eye travels along a set: each connector's line measured
// along its path, and the distance between its two cards' centres, across
// plus down (the least a line that runs across and down can take), and the
// sets whose member stands above or left of its owner, and the lines that
// go far out of their way or hook round their cards.

#include "drawcheck/PageMeasures.h"

namespace qm::drawcheck {

namespace {

// A line longer than this many times the way across plus down between its
// ends, and longer by kDetourExtra or more, goes out of its way and back.
constexpr double kDetourTimes = 2.0;
constexpr double kDetourExtra = 10.0;  // inches
constexpr double kNearCard = 1.0;  // inches: a line farther than this from a card has yet to come to it

// Distance from the point to the box, 0 inside it.
double distanceToBox(Point p, const Box& box) {
    return std::hypot(std::max({box.left - p.x, 0.0, p.x - box.right}), std::max({box.bottom - p.y, 0.0, p.y - box.top}));
}

// Where the path, followed back from its last point on the card's edge,
// first lies farther than kNearCard from the card (its first point, where
// it never does): the place it comes to the card from.
Point comesFrom(const std::vector<Point>& path, const Box& card) {
    for (std::size_t k = path.size() - 1; k > 0; --k) {
        const Point a = path[k], b = path[k - 1];
        if (distanceToBox(b, card) <= kNearCard) continue;
        // Along a straight piece the distance to a box is convex: one crossing lies between a (near) and b (far).
        double lo = 0, hi = 1;
        for (int step = 0; step < 30; ++step) {
            const double mid = (lo + hi) / 2;
            if (distanceToBox({a.x + (b.x - a.x) * mid, a.y + (b.y - a.y) * mid}, card) > kNearCard) hi = mid;
            else lo = mid;
        }
        return {a.x + (b.x - a.x) * hi, a.y + (b.y - a.y) * hi};
    }
    return path.front();
}

// Whether the path, which ends on the card's edge, comes from beyond the side opposite the one it ends on.
bool hooksInto(const std::vector<Point>& path, const Box& card) {
    const Point end = path.back(), from = comesFrom(path, card);
    const double toLeft = std::abs(end.x - card.left), toRight = std::abs(end.x - card.right);
    const double toBottom = std::abs(end.y - card.bottom), toTop = std::abs(end.y - card.top);
    const double nearest = std::min({toLeft, toRight, toBottom, toTop});
    if (nearest == toLeft) return from.x > card.right;
    if (nearest == toRight) return from.x < card.left;
    if (nearest == toBottom) return from.y > card.top;
    return from.y < card.bottom;
}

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
        if (c.path.size() >= 2) {
            f.hooks += hooksInto(c.path, page.cards[c.to]);
            if (c.from != c.to) f.hooks += hooksInto({c.path.rbegin(), c.path.rend()}, page.cards[c.from]);
        }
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
