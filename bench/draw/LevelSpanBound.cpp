#include "LevelSpanBound.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace qm::bench {

namespace {

double area(const drawcheck::Box& b) { return (b.right - b.left) * (b.top - b.bottom); }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2) return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// Each card's level, 0 at the top: cards go on one level while their heights
// overlap, whatever they are aligned by.
std::vector<int> levelsOf(const std::vector<drawcheck::Box>& cards, int& count) {
    std::vector<std::size_t> byTop(cards.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) { return cards[a].top > cards[b].top; });
    std::vector<int> level(cards.size(), 0);
    count = 0;
    double lowest = std::numeric_limits<double>::infinity();
    for (const std::size_t i : byTop) {
        if (cards[i].top <= lowest || count == 0) {
            ++count;
            lowest = cards[i].bottom;
        } else {
            lowest = std::min(lowest, cards[i].bottom);
        }
        level[i] = count - 1;
    }
    return level;
}

}  // namespace

LevelSpanBound levelSpanBound(const drawcheck::DrawnPage& page) {
    LevelSpanBound bound;
    if (page.cards.empty()) return bound;
    const std::vector<int> level = levelsOf(page.cards, bound.levels);

    double leastCard = std::numeric_limits<double>::infinity(), leastLabel = leastCard;
    for (const drawcheck::Box& card : page.cards) {
        leastCard = std::min(leastCard, card.top - card.bottom);
        bound.cardArea += area(card);
    }
    for (const drawcheck::DrawnConnector& c : page.connectors)
        if (c.label) {
            leastLabel = std::min(leastLabel, c.label->top - c.label->bottom);
            bound.labelArea += area(*c.label);
        }
    if (leastLabel == std::numeric_limits<double>::infinity()) leastLabel = 0;
    for (const drawcheck::DrawnCallout& callout : page.callouts) bound.calloutArea += area(callout.box);
    const double cards = static_cast<double>(page.cards.size());
    bound.cardArea /= cards;
    bound.calloutArea /= cards;
    bound.labelArea /= cards;
    bound.pitch = leastCard + leastLabel;

    // Levels a set crosses, and the gap it spans: from the lower edge of the
    // upper card to the upper edge of the lower one, at least the levels
    // between at their least and a label band below each level.
    std::vector<double> spans, gaps;
    for (const drawcheck::DrawnConnector& c : page.connectors) {
        if (c.from < 0 || c.to < 0) continue;
        const int apart = std::abs(level[static_cast<std::size_t>(c.from)] - level[static_cast<std::size_t>(c.to)]);
        spans.push_back(apart);
        gaps.push_back(apart == 0 ? 0 : apart * bound.pitch - leastCard);
    }
    bound.medianLevels = median(spans);
    bound.medianSpan = median(gaps);
    return bound;
}

}  // namespace qm::bench
